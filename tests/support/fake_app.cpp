/*
 * Plays the desktop framework in memory: operations change maps and lists instead of real windows,
 * and tests read the results back or act as the user. Most operations go through record(), which
 * logs the call and returns a failure if the test arranged one, before any state is looked at or
 * changed. One recursive mutex guards the state, because public methods call each other while
 * holding it. Handlers and jobs are taken out under the lock and called after it is released, so
 * they can call back into the fake. Posted jobs wait until run_posted() is called, and end_loop()
 * makes the fake refuse further ones.
 */
#include "support/fake_app.h"

#include <utility>

#include "desktop/framework/hotkey_refusals.h"

namespace tovima::test_support {

using desktop::Status;
using Lock = std::lock_guard<std::recursive_mutex>;

// Stores a window without logging or consulting arranged failures, and replaces one that already
// has the label; create_window() does its own duplicate check first. The reference points into the
// map, so it lasts only while that window exists.
FakeApp::Window& FakeApp::add_window(const desktop::WindowDeclaration& declaration) {
  Lock lock(mutex_);
  Window window;
  window.declaration = declaration;
  window.visible = declaration.visible;
  // Taken over as physical pixels without applying the scale factor: a declared 400 by 300 reads
  // back from inner_size() as 400 by 300.
  window.size = {static_cast<std::uint32_t>(declaration.width),
                 static_cast<std::uint32_t>(declaration.height)};
  window.handle = next_handle_;
  // The counter only moves forward, so a window created again under an old label gets a different
  // handle.
  next_handle_ += 0x10000;
  auto [it, inserted] = windows_.insert_or_assign(declaration.label, std::move(window));
  return it->second;
}

// Returns null for an unknown label. The lock here covers only the lookup; the operations below
// already hold it when they call this, which keeps the pointer valid while they use it.
FakeApp::Window* FakeApp::window(std::string_view label) {
  Lock lock(mutex_);
  const auto it = windows_.find(label);
  return it == windows_.end() ? nullptr : &it->second;
}

void FakeApp::set_monitors(std::vector<desktop::Monitor> monitors) {
  Lock lock(mutex_);
  monitors_ = std::move(monitors);
}

void FakeApp::set_cursor(std::optional<desktop::CursorPoint> cursor) {
  Lock lock(mutex_);
  cursor_ = cursor;
}

// Arranges a failure for an operation by its name alone, such as "show", whatever the label. It
// stays in force for later calls, and a second text for the same operation replaces the first.
// Operations that never look at failures_, such as post() and request_exit(), are unaffected.
void FakeApp::fail(std::string operation, std::string text) {
  Lock lock(mutex_);
  failures_.insert_or_assign(std::move(operation), std::move(text));
}

// Marks the combination as held by another program. It is kept apart from shortcuts_, so
// unregistering does not free it.
void FakeApp::take_shortcut(const desktop::Shortcut& shortcut) {
  Lock lock(mutex_);
  taken_.push_back(shortcut);
}

void FakeApp::set_window_event_handler(
    std::function<void(desktop::App&, const std::string&, desktop::WindowEvent&)> handler) {
  Lock lock(mutex_);
  on_window_event_ = std::move(handler);
}

// Jobs still queued are dropped without running, so a caller that wants them done has to call
// run_posted() first. From here on post(), run_on_main_thread() and request_exit() return false.
void FakeApp::end_loop() {
  Lock lock(mutex_);
  loop_ended_ = true;
  posted_.clear();
}

// Adds a caller's own line to the same log as the operations, so that their relative order can be
// checked.
void FakeApp::note(std::string line) {
  Lock lock(mutex_);
  calls_.push_back(std::move(line));
}

std::vector<std::string> FakeApp::calls() const {
  Lock lock(mutex_);
  return calls_;
}

void FakeApp::clear_calls() {
  Lock lock(mutex_);
  calls_.clear();
}

std::vector<FakeApp::Emitted> FakeApp::emitted() const {
  Lock lock(mutex_);
  return emitted_;
}

std::vector<FakeApp::RegisteredShortcut> FakeApp::shortcuts() const {
  Lock lock(mutex_);
  return shortcuts_;
}

std::optional<desktop::TrayIconDeclaration> FakeApp::tray_icon(std::string_view id) const {
  Lock lock(mutex_);
  const auto it = tray_icons_.find(id);
  if (it == tray_icons_.end()) return std::nullopt;
  return it->second;
}

std::optional<int> FakeApp::exit_code() const {
  Lock lock(mutex_);
  return exit_code_;
}

bool FakeApp::autostart() const {
  Lock lock(mutex_);
  return autostart_;
}

std::size_t FakeApp::posted_count() const {
  Lock lock(mutex_);
  return posted_.size();
}

// Runs queued jobs oldest first and returns how many ran. Jobs posted by a running job are picked
// up in the same call: one job that posts a second gives 2. A job that keeps posting itself would
// therefore keep this from returning.
std::size_t FakeApp::run_posted() {
  std::size_t ran = 0;
  while (true) {
    desktop::Job job;
    {
      Lock lock(mutex_);
      if (posted_.empty()) return ran;
      // Taken off the queue before it runs, so a job that calls run_posted() or end_loop() itself
      // neither repeats nor disturbs the one in progress.
      job = std::move(posted_.front());
      posted_.erase(posted_.begin());
    }
    job();
    ++ran;
  }
}

// Does nothing when the shortcut is not registered. The handler is copied out, so it may
// unregister its own shortcut while it is running.
void FakeApp::press_shortcut(const desktop::Shortcut& shortcut, desktop::ShortcutState state) {
  desktop::ShortcutHandler handler;
  {
    Lock lock(mutex_);
    for (const RegisteredShortcut& registered : shortcuts_) {
      if (registered.shortcut == shortcut) handler = registered.handler;
    }
  }
  if (handler) handler(*this, shortcut, state);
}

void FakeApp::click_tray_icon(std::string_view id, const desktop::TrayIconEvent& event) {
  desktop::TrayIconHandler handler;
  {
    Lock lock(mutex_);
    if (const auto it = tray_icons_.find(id); it != tray_icons_.end()) {
      handler = it->second.on_icon_event;
    }
  }
  if (handler) handler(*this, event);
}

// Passes `item_id` straight to the menu handler without checking that the current menu contains
// it; an unknown tray icon is ignored.
void FakeApp::choose_menu_item(std::string_view tray_id, const std::string& item_id) {
  desktop::MenuHandler handler;
  {
    Lock lock(mutex_);
    if (const auto it = tray_icons_.find(tray_id); it != tray_icons_.end()) {
      handler = it->second.on_menu;
    }
  }
  if (handler) handler(*this, item_id);
}

// Delivers one event in three steps: update the fake's state, call the handler, then carry out a
// close that was not prevented. The event is returned so the caller can see what the handler did
// to it. With no such window the handler is not called.
desktop::WindowEvent FakeApp::fire_window_event(std::string_view label,
                                                desktop::WindowEventKind kind) {
  desktop::WindowEvent event;
  event.kind = kind;
  std::function<void(desktop::App&, const std::string&, desktop::WindowEvent&)> handler;
  {
    Lock lock(mutex_);
    Window* target = window(label);
    if (target == nullptr) return event;
    // Focus moves before the handler runs, so a handler that looks at the state sees it as already
    // changed.
    if (kind == desktop::WindowEventKind::Focused) target->focused = true;
    if (kind == desktop::WindowEventKind::Unfocused) target->focused = false;
    if (kind == desktop::WindowEventKind::ScaleChanged) event.scale_factor = target->scale_factor;
    handler = on_window_event_;
  }
  if (handler) handler(*this, std::string(label), event);
  if (kind == desktop::WindowEventKind::CloseRequested && !event.close_prevented()) {
    Lock lock(mutex_);
    // Looked up again, because the handler ran without the lock and may have removed the window
    // itself.
    if (const auto it = windows_.find(label); it != windows_.end()) windows_.erase(it);
  }
  return event;
}

// Logs the call as "operation detail", for example "show main", and returns the arranged failure
// if there is one; an empty result means carry on. Callers use it before their own checks, so
// calls on missing windows are logged too. It must run before any change of state, so that an
// arranged failure leaves everything as it was.
std::optional<Status> FakeApp::record(std::string operation, std::string_view detail) {
  Lock lock(mutex_);
  std::string line = operation;
  if (!detail.empty()) {
    line += ' ';
    line += detail;
  }
  calls_.push_back(std::move(line));
  if (const auto it = failures_.find(operation); it != failures_.end()) {
    return Status::failure(it->second);
  }
  return std::nullopt;
}

Status FakeApp::missing_window(std::string_view label) const {
  return Status::failure("window not found: " + std::string(label));
}

// Takes no lock itself; callers hold it. Where monitors overlap, the first in the list wins.
std::optional<desktop::Monitor> FakeApp::monitor_containing(desktop::PhysicalPosition point) const {
  for (const desktop::Monitor& monitor : monitors_) {
    // Widened to 64 bits so that position plus size cannot overflow. The far edges are exclusive:
    // a monitor at x 0 with width 1920 contains 1919, while 1920 belongs to a neighbour starting
    // there.
    const std::int64_t right = std::int64_t{monitor.position.x} + monitor.size.width;
    const std::int64_t bottom = std::int64_t{monitor.position.y} + monitor.size.height;
    if (point.x >= monitor.position.x && point.x < right && point.y >= monitor.position.y &&
        point.y < bottom) {
      return monitor;
    }
  }
  return std::nullopt;
}

// Every thread counts as the main one, which fits run_on_main_thread() running its job on the
// caller's thread.
bool FakeApp::is_main_thread() const { return true; }

bool FakeApp::post(desktop::Job job) {
  Lock lock(mutex_);
  // Logged even when the loop has ended and the job is refused.
  calls_.push_back("post");
  if (loop_ended_) return false;
  posted_.push_back(std::move(job));
  return true;
}

bool FakeApp::run_on_main_thread(desktop::Job job) {
  {
    Lock lock(mutex_);
    if (loop_ended_) return false;
  }
  // Run immediately on the calling thread, ahead of anything waiting in posted_, and outside the
  // lock so the job does not block other threads that use the fake.
  job();
  return true;
}

bool FakeApp::request_exit(int code) {
  Lock lock(mutex_);
  calls_.push_back("request_exit " + std::to_string(code));
  if (loop_ended_) return false;
  // Only remembers the code, with a later request overwriting an earlier one. The loop counts as
  // ended only when end_loop() is called.
  exit_code_ = code;
  return true;
}

Status FakeApp::create_window(const desktop::WindowDeclaration& declaration) {
  Lock lock(mutex_);
  if (auto failure = record("create_window", declaration.label)) return *failure;
  if (windows_.count(declaration.label) != 0) {
    return Status::failure("a window labelled " + declaration.label + " already exists");
  }
  Window& created = add_window(declaration);
  // A window created hidden never starts focused. The flag is set directly, so no Focused event is
  // fired for it.
  created.focused = declaration.visible && declaration.focused;
  return {};
}

bool FakeApp::window_exists(std::string_view label) {
  Lock lock(mutex_);
  return windows_.count(label) != 0;
}

Status FakeApp::show(std::string_view label) {
  Lock lock(mutex_);
  if (auto failure = record("show", label)) return *failure;
  Window* target = window(label);
  if (target == nullptr) return missing_window(label);
  target->visible = true;
  return {};
}

Status FakeApp::hide(std::string_view label) {
  Lock lock(mutex_);
  if (auto failure = record("hide", label)) return *failure;
  Window* target = window(label);
  if (target == nullptr) return missing_window(label);
  target->visible = false;
  // A hidden window cannot keep the focus; this too changes the flag without firing an event.
  target->focused = false;
  return {};
}

std::optional<bool> FakeApp::is_visible(std::string_view label) {
  Lock lock(mutex_);
  // Questions are not logged, but this one can be made to have no answer by arranging a failure
  // under "is_visible".
  if (failures_.count("is_visible") != 0) return std::nullopt;
  Window* target = window(label);
  if (target == nullptr) return std::nullopt;
  return target->visible;
}

// Works out who loses and who gains the focus under the lock, then fires the events without it. If
// "first" has the focus, focusing "other" gives Unfocused for "first" and then Focused for
// "other"; focusing a window that already has it gives no event when no other window is focused.
Status FakeApp::set_focus(std::string_view label) {
  std::vector<std::string> losing;
  bool gaining = false;
  {
    Lock lock(mutex_);
    if (auto failure = record("set_focus", label)) return *failure;
    Window* target = window(label);
    if (target == nullptr) return missing_window(label);
    for (auto& [name, other] : windows_) {
      // Names are copied rather than pointers kept, because a handler called between the events
      // may remove windows.
      if (other.focused && name != label) losing.push_back(name);
    }
    gaining = !target->focused;
  }
  // As the system tells it: the window that had the focus hears it go, then the other one
  // hears it come (each event also moves the focus in the fake's state).
  for (const std::string& name : losing) fire_window_event(name, desktop::WindowEventKind::Unfocused);
  if (gaining) fire_window_event(label, desktop::WindowEventKind::Focused);
  return {};
}

Status FakeApp::set_size(std::string_view label, desktop::PhysicalSize size) {
  Lock lock(mutex_);
  // The log line carries the numbers as well, as in "set_size main 792x226"; set_position() writes
  // "set_position main 564,455".
  const std::string detail = std::string(label) + ' ' + std::to_string(size.width) + 'x' +
                             std::to_string(size.height);
  if (auto failure = record("set_size", detail)) return *failure;
  Window* target = window(label);
  if (target == nullptr) return missing_window(label);
  target->size = size;
  return {};
}

Status FakeApp::set_position(std::string_view label, desktop::PhysicalPosition position) {
  Lock lock(mutex_);
  const std::string detail = std::string(label) + ' ' + std::to_string(position.x) + ',' +
                             std::to_string(position.y);
  if (auto failure = record("set_position", detail)) return *failure;
  Window* target = window(label);
  if (target == nullptr) return missing_window(label);
  target->position = position;
  return {};
}

std::optional<desktop::PhysicalSize> FakeApp::inner_size(std::string_view label) {
  Lock lock(mutex_);
  Window* target = window(label);
  if (target == nullptr) return std::nullopt;
  return target->size;
}

std::optional<desktop::PhysicalPosition> FakeApp::outer_position(std::string_view label) {
  Lock lock(mutex_);
  Window* target = window(label);
  if (target == nullptr) return std::nullopt;
  return target->position;
}

std::optional<double> FakeApp::scale_factor(std::string_view label) {
  Lock lock(mutex_);
  Window* target = window(label);
  if (target == nullptr) return std::nullopt;
  return target->scale_factor;
}

Status FakeApp::close(std::string_view label) {
  {
    Lock lock(mutex_);
    if (auto failure = record("close", label)) return *failure;
    if (window(label) == nullptr) return missing_window(label);
  }
  // Success is returned whether or not the handler prevents the close; window_exists() tells which
  // it was.
  fire_window_event(label, desktop::WindowEventKind::CloseRequested);
  return {};
}

std::optional<std::uintptr_t> FakeApp::native_handle(std::string_view label) {
  Lock lock(mutex_);
  Window* target = window(label);
  if (target == nullptr) return std::nullopt;
  return target->handle;
}

std::optional<desktop::CursorPoint> FakeApp::cursor_position() {
  Lock lock(mutex_);
  return cursor_;
}

std::optional<desktop::Monitor> FakeApp::monitor_at(desktop::PhysicalPosition point) {
  Lock lock(mutex_);
  return monitor_containing(point);
}

std::optional<desktop::Monitor> FakeApp::monitor_of(std::string_view label) {
  Lock lock(mutex_);
  Window* target = window(label);
  if (target == nullptr) return std::nullopt;
  // Goes by the window's top-left corner alone. A corner outside every monitor falls back to the
  // first in the list, so the order given to set_monitors() matters.
  if (auto found = monitor_containing(target->position)) return found;
  if (monitors_.empty()) return std::nullopt;
  return monitors_.front();
}

Status FakeApp::emit(std::string_view event, const nlohmann::ordered_json& payload) {
  Lock lock(mutex_);
  if (auto failure = record("emit", event)) return *failure;
  emitted_.push_back({std::string(event), payload});
  return {};
}

Status FakeApp::create_tray_icon(desktop::TrayIconDeclaration declaration) {
  Lock lock(mutex_);
  if (auto failure = record("create_tray_icon", declaration.id)) return *failure;
  if (tray_icons_.count(declaration.id) != 0) {
    return Status::failure("a tray icon with id " + declaration.id + " already exists");
  }
  // The key is copied out first, since the declaration that holds it is moved into the map on the
  // next line.
  std::string id = declaration.id;
  tray_icons_.emplace(std::move(id), std::move(declaration));
  return {};
}

bool FakeApp::tray_icon_exists(std::string_view id) {
  Lock lock(mutex_);
  return tray_icons_.count(id) != 0;
}

Status FakeApp::set_tray_menu(std::string_view id, const desktop::Menu& menu) {
  Lock lock(mutex_);
  if (auto failure = record("set_tray_menu", id)) return *failure;
  const auto it = tray_icons_.find(id);
  if (it == tray_icons_.end()) return Status::failure("tray icon not found: " + std::string(id));
  // Only the menu is replaced; the icon's handlers stay, so choices from the new menu reach the
  // same on_menu.
  it->second.menu = menu;
  return {};
}

Status FakeApp::register_shortcut(const desktop::Shortcut& shortcut,
                                  desktop::ShortcutHandler handler) {
  Lock lock(mutex_);
  const std::string text = desktop::shortcut_text(shortcut);
  if (auto failure = record("register_shortcut", text)) return *failure;
  // A key without a virtual key code, such as F25, is refused before the search for duplicates, so
  // it gets the unknown-key text.
  if (desktop::virtual_key_code(shortcut.key) == 0) {
    return Status::failure(desktop::unknown_key_refusal(shortcut.key));
  }
  bool taken = false;
  // Combinations held elsewhere and the program's own are refused with the same text, so the
  // caller cannot tell them apart.
  for (const desktop::Shortcut& other : taken_) taken = taken || other == shortcut;
  for (const RegisteredShortcut& own : shortcuts_) taken = taken || own.shortcut == shortcut;
  if (taken) return Status::failure(desktop::shortcut_taken_refusal(shortcut));
  shortcuts_.push_back({shortcut, std::move(handler)});
  return {};
}

Status FakeApp::unregister_shortcut(const desktop::Shortcut& shortcut) {
  Lock lock(mutex_);
  if (auto failure = record("unregister_shortcut", desktop::shortcut_text(shortcut))) {
    return *failure;
  }
  for (auto it = shortcuts_.begin(); it != shortcuts_.end(); ++it) {
    if (it->shortcut == shortcut) {
      // Erasing invalidates the iterator, so the loop is left at once; register_shortcut() allows
      // no duplicates, so there is no second entry to find.
      shortcuts_.erase(it);
      return {};
    }
  }
  return Status::failure("shortcut not registered: " + desktop::shortcut_text(shortcut));
}

Status FakeApp::unregister_all_shortcuts() {
  Lock lock(mutex_);
  if (auto failure = record("unregister_all_shortcuts")) return *failure;
  shortcuts_.clear();
  return {};
}

Status FakeApp::set_autostart(bool enabled) {
  Lock lock(mutex_);
  if (auto failure = record("set_autostart", enabled ? "true" : "false")) return *failure;
  autostart_ = enabled;
  return {};
}

std::optional<bool> FakeApp::autostart_enabled() {
  Lock lock(mutex_);
  // Without an arranged failure this reports the last value that set_autostart() stored; a failed
  // set_autostart() leaves the earlier value in place.
  if (failures_.count("autostart_enabled") != 0) return std::nullopt;
  return autostart_;
}

}  // namespace tovima::test_support
