// A recording stand-in for the desktop framework, for native tests of the shell's logic.
//
// Every operation that changes something appends one line to `calls()` ("show main",
// "set_size main 792x226", "set_position main 564,455", "emit tovima://shown", ...), and
// keeps the state a real framework would (windows with visibility, size, position and
// scale; registered shortcuts; tray icons; the autostart switch). Tests script it with
// monitors, a pointer position, shortcuts "taken by another program" and failures of
// single operations, and fire the events a user would cause.
//
// Posted jobs wait in a queue until the test runs them with run_posted(), so a test sees
// what was handed to the main thread and when. run_on_main_thread() runs its job at once.
// All members lock one mutex, so jobs may call back into the fake from other threads.
#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/framework/app.h"

namespace tovima::test_support {

class FakeApp final : public desktop::App {
 public:
  struct Window {
    desktop::WindowDeclaration declaration;
    bool visible = false;
    bool focused = false;
    desktop::PhysicalSize size;  // outer size; the fake has no frame, so inner == outer
    desktop::PhysicalPosition position;
    double scale_factor = 1.0;
    std::optional<std::uintptr_t> handle;  // nothing: no native handle
  };
  struct Emitted {
    std::string event;
    nlohmann::ordered_json payload;
  };
  struct RegisteredShortcut {
    desktop::Shortcut shortcut;
    desktop::ShortcutHandler handler;
  };

  // --- scripting ---
  // Adds a window as if the framework had created it (no call is recorded).
  Window& add_window(const desktop::WindowDeclaration& declaration);
  Window* window(std::string_view label);
  void set_monitors(std::vector<desktop::Monitor> monitors);
  void set_cursor(std::optional<desktop::CursorPoint> cursor);
  // The next calls of `operation` (its name in calls(), e.g. "show") fail with `text`.
  void fail(std::string operation, std::string text);
  // A combination another program holds: registering it fails like Windows refuses it.
  void take_shortcut(const desktop::Shortcut& shortcut);
  // Set by a test that wants window events (close requests, focus changes) to reach a
  // handler, as the framework's on_window_event hook would.
  void set_window_event_handler(
      std::function<void(desktop::App&, const std::string&, desktop::WindowEvent&)> handler);
  // Ends the pretend event loop: posting, waiting and exit requests then fail.
  void end_loop();
  // Appends a line to calls(), for a test's own stand-ins (native window dressing, file
  // saves) whose order among the framework's calls matters.
  void note(std::string line);

  // --- what happened ---
  std::vector<std::string> calls() const;
  void clear_calls();
  std::vector<Emitted> emitted() const;
  std::vector<RegisteredShortcut> shortcuts() const;
  std::optional<desktop::TrayIconDeclaration> tray_icon(std::string_view id) const;
  std::optional<int> exit_code() const;
  bool autostart() const;
  std::size_t posted_count() const;
  // Runs the queued jobs (and those they queue) in order; returns how many ran.
  std::size_t run_posted();

  // --- events a user causes ---
  void press_shortcut(const desktop::Shortcut& shortcut,
                      desktop::ShortcutState state = desktop::ShortcutState::Pressed);
  void click_tray_icon(std::string_view id, const desktop::TrayIconEvent& event);
  void choose_menu_item(std::string_view tray_id, const std::string& item_id);
  // Delivers the event to the handler; a CloseRequested that is not prevented closes.
  desktop::WindowEvent fire_window_event(std::string_view label, desktop::WindowEventKind kind);

  // --- desktop::App ---
  bool is_main_thread() const override;
  bool post(desktop::Job job) override;
  bool run_on_main_thread(desktop::Job job) override;
  bool request_exit(int code) override;
  desktop::Status create_window(const desktop::WindowDeclaration& declaration) override;
  bool window_exists(std::string_view label) override;
  desktop::Status show(std::string_view label) override;
  desktop::Status hide(std::string_view label) override;
  std::optional<bool> is_visible(std::string_view label) override;
  desktop::Status set_focus(std::string_view label) override;
  desktop::Status set_size(std::string_view label, desktop::PhysicalSize size) override;
  desktop::Status set_position(std::string_view label,
                               desktop::PhysicalPosition position) override;
  std::optional<desktop::PhysicalSize> inner_size(std::string_view label) override;
  std::optional<desktop::PhysicalPosition> outer_position(std::string_view label) override;
  std::optional<double> scale_factor(std::string_view label) override;
  desktop::Status close(std::string_view label) override;
  std::optional<std::uintptr_t> native_handle(std::string_view label) override;
  std::optional<desktop::CursorPoint> cursor_position() override;
  std::optional<desktop::Monitor> monitor_at(desktop::PhysicalPosition point) override;
  std::optional<desktop::Monitor> monitor_of(std::string_view label) override;
  desktop::Status emit(std::string_view event, const nlohmann::ordered_json& payload) override;
  desktop::Status create_tray_icon(desktop::TrayIconDeclaration declaration) override;
  bool tray_icon_exists(std::string_view id) override;
  desktop::Status set_tray_menu(std::string_view id, const desktop::Menu& menu) override;
  desktop::Status register_shortcut(const desktop::Shortcut& shortcut,
                                    desktop::ShortcutHandler handler) override;
  desktop::Status unregister_shortcut(const desktop::Shortcut& shortcut) override;
  desktop::Status unregister_all_shortcuts() override;
  desktop::Status set_autostart(bool enabled) override;
  std::optional<bool> autostart_enabled() override;

 private:
  // Records the call; returns the scripted failure for `operation`, if any.
  std::optional<desktop::Status> record(std::string operation, std::string_view detail = {});
  desktop::Status missing_window(std::string_view label) const;
  std::optional<desktop::Monitor> monitor_containing(desktop::PhysicalPosition point) const;

  mutable std::recursive_mutex mutex_;  // guards everything below
  std::map<std::string, Window, std::less<>> windows_;
  std::vector<desktop::Monitor> monitors_;
  std::optional<desktop::CursorPoint> cursor_;
  std::map<std::string, std::string, std::less<>> failures_;
  std::vector<desktop::Shortcut> taken_;
  std::function<void(desktop::App&, const std::string&, desktop::WindowEvent&)> on_window_event_;
  std::vector<std::string> calls_;
  std::vector<Emitted> emitted_;
  std::vector<RegisteredShortcut> shortcuts_;
  std::map<std::string, desktop::TrayIconDeclaration, std::less<>> tray_icons_;
  std::vector<desktop::Job> posted_;
  std::optional<int> exit_code_;
  bool autostart_ = false;
  bool loop_ended_ = false;
  // Made-up window handles that never name a real window. Wine numbers windows from 0x20 in
  // the handle's low word and hands out low numbers, so handles like 0x10020 could be the real
  // windows of tests running beside this one, for the window dressing to restyle; a low
  // word of 2 is turned away as no window at all.
  std::uintptr_t next_handle_ = 0x10002;
};

}  // namespace tovima::test_support
