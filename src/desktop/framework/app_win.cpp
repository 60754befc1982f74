#include "desktop/framework/app_win.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <future>
#include <utility>

#include "base/boundary.h"
#include "base/trace.h"
#include "desktop/framework/dpi_win.h"
#include "desktop/framework/single_instance_win.h"
#include "sys/win32_error.h"

namespace tovima::desktop {
namespace {

constexpr char kLoopEnded[] = "the event loop has ended";

Status window_missing(std::string_view label) {
  return Status::failure("no window labelled " + std::string(label));
}

Status to_status(const sys::Result<void>& result) {
  if (result) return {};
  return Status::failure(result.error().message());
}

// Ends the process with `code` there and then: no destructor runs, no thread is stopped
// first and no DLL is told to detach, so nothing that a background thread still uses goes
// before the thread does, and no clean-up waits on a lock that a stopped thread held.
// Only what the C runtime still buffers for standard output and error is written out.
[[noreturn]] void end_process(int code) {
  std::fflush(stdout);
  std::fflush(stderr);
  ::TerminateProcess(::GetCurrentProcess(), static_cast<UINT>(code));
  std::abort();  // not reached
}

[[noreturn]] void end_at_once(const std::string& error) {
  base::write_error_line("falha ao iniciar o Tovima: " + error);
  end_process(1);
}

}  // namespace

WinApp::WinApp(AppHooks hooks, std::string autostart_name)
    : hooks_(std::move(hooks)),
      main_thread_id_(::GetCurrentThreadId()),
      taskbar_created_message_(::RegisterWindowMessageW(L"TaskbarCreated")),
      autostart_(program_autostart_entry(std::move(autostart_name))) {
  // A hidden top-level window rather than a message-only one: only top-level windows hear
  // Explorer's "TaskbarCreated" broadcast.
  if (auto created = create_hwnd(WS_EX_TOOLWINDOW, L"Tovima", WS_POPUP, 0, 0, 0, 0); !created) {
    end_at_once("the main window of the event loop: " + created.error().message());
  }
  // An elevated process would otherwise not hear the broadcast of a normal Explorer.
  ::ChangeWindowMessageFilterEx(loop_window(), taskbar_created_message_, MSGFLT_ALLOW, nullptr);
  hotkeys_ = std::make_unique<HotkeyRegistrar>(loop_window());
  tray_ = std::make_unique<TrayIcons>(loop_window());
}

WinApp::~WinApp() {
  take_down();
  destroy_hwnd();
}

void WinApp::take_down() {
  close_queue();
  windows_.clear();
  tray_.reset();
  hotkeys_.reset();
}

int WinApp::run() {
  MSG message{};
  int code = 0;
  while (true) {
    const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      code = static_cast<int>(message.wParam);
      break;
    }
    if (got == -1) {
      code = 1;
      break;
    }
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
    if (exit_code_) {
      code = *exit_code_;
      // Take back the quit message end_loop posted: a page's close during take_down runs
      // a message loop of its own, which it would end early.
      ::PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
      break;
    }
  }
  close_queue();
  return code;
}

Status WinApp::start() {
  for (const WindowDeclaration& declaration : hooks_.windows) {
    if (Status created = create_window(declaration); !created) return created;
  }
  if (hooks_.setup) {
    if (Status set_up = call_setup_hook(); !set_up) return set_up;
  }
  started_ = true;
  if (std::exchange(quit_requested_, false)) receive_quit_request();
  return {};
}

Status WinApp::call_setup_hook() {
  // A hook that throws has failed as surely as one that returns a failure. Left to the
  // main-thread job guard, it would cost a line on standard error and leave the program
  // running without whatever the hook had still to make.
  try {
    return hooks_.setup(*this);
  } catch (const std::exception& error) {
    return Status::failure(error.what());
  } catch (...) {
    return Status::failure("unknown error");
  }
}

void WinApp::receive_hand_over(std::vector<std::string> arguments, std::string working_folder) {
  // Answer the sender first; the hook runs from the loop.
  post([this, arguments = std::move(arguments), working_folder = std::move(working_folder)]() mutable {
    if (hooks_.on_second_instance) hooks_.on_second_instance(*this, std::move(arguments), std::move(working_folder));
  });
}

void WinApp::receive_quit_request() {
  // While the app is starting, the request waits for the setup hook: quitting halfway
  // would leave the rest of the start (the tray icon, the threads) to come after the quit.
  if (!started_) {
    quit_requested_ = true;
    return;
  }
  if (hooks_.on_quit_request) hooks_.on_quit_request(*this);
}

// --- the main thread ---

bool WinApp::is_main_thread() const { return ::GetCurrentThreadId() == main_thread_id_; }

bool WinApp::post(Job job) {
  {
    std::lock_guard lock(queue_mutex_);
    if (queue_closed_) return false;
    jobs_.push_back(std::move(job));
  }
  // One message per job: a message lost to a full queue still leaves later ones to run
  // the whole queue.
  ::PostMessageW(loop_window(), kRunJobsMessage, 0, 0);
  return true;
}

bool WinApp::run_on_main_thread(Job job) {
  if (is_main_thread()) {
    base::guard_boundary("a main-thread job", job);
    return true;
  }
  // The promise breaks when the job is dropped unrun (the loop ended), which wakes us.
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> finished = done->get_future();
  const bool queued = post([job = std::move(job), done]() {
    base::guard_boundary("a main-thread job", job);
    done->set_value();
  });
  done.reset();
  if (!queued) return false;
  try {
    finished.get();
    return true;
  } catch (const std::future_error&) {
    return false;
  }
}

bool WinApp::request_exit(int code) {
  if (is_main_thread()) {
    end_loop(code);
    return true;
  }
  {
    std::lock_guard lock(queue_mutex_);
    if (queue_closed_) return false;
  }
  return ::PostMessageW(loop_window(), kExitLoopMessage, static_cast<WPARAM>(code), 0) != FALSE;
}

// The loop ends as soon as the message at hand has been handled. Waiting for the quit
// message alone would not do: the system hands it over only when no posted message is
// waiting, and while icon workers and tasks keep posting jobs there always is one. It is
// still posted, so that a modal loop the request came from (a menu, a message box) ends
// too.
void WinApp::end_loop(int code) {
  if (!exit_code_) exit_code_ = code;
  ::PostQuitMessage(code);
}

void WinApp::run_queued_jobs() {
  std::deque<Job> ready;
  {
    std::lock_guard lock(queue_mutex_);
    ready.swap(jobs_);
  }
  for (Job& job : ready) base::guard_boundary("a main-thread job", job);
}

void WinApp::close_queue() {
  std::deque<Job> dropped;
  {
    std::lock_guard lock(queue_mutex_);
    queue_closed_ = true;
    dropped.swap(jobs_);
  }
  // Destroyed outside the lock: a dropped job's captures may wake a waiting thread.
}

template <typename Operation, typename Value>
Value WinApp::on_main(Value ended, Operation operation) {
  if (is_main_thread()) return operation();
  std::optional<Value> result;
  if (!run_on_main_thread([&] { result.emplace(operation()); }) || !result) return ended;
  return std::move(*result);
}

template <typename Operation>
Status WinApp::with_window(std::string_view label, Operation operation) {
  return on_main(Status::failure(kLoopEnded), [&]() -> Status {
    NativeWindow* window = find_window(label);
    if (window == nullptr) return window_missing(label);
    return operation(*window);
  });
}

template <typename Value, typename Operation>
std::optional<Value> WinApp::query_window(std::string_view label, Operation operation) {
  return on_main(std::optional<Value>(), [&]() -> std::optional<Value> {
    NativeWindow* window = find_window(label);
    if (window == nullptr) return std::nullopt;
    return operation(*window);
  });
}

// --- windows ---

NativeWindow* WinApp::find_window(std::string_view label) const {
  const auto it = windows_.find(label);
  if (it == windows_.end() || !it->second->alive()) return nullptr;
  return it->second.get();
}

Status WinApp::create_window(const WindowDeclaration& declaration) {
  return on_main(Status::failure(kLoopEnded), [&]() -> Status {
    if (find_window(declaration.label) != nullptr) {
      return Status::failure("a window labelled " + declaration.label + " already exists");
    }
    NativeWindow::Callbacks callbacks;
    callbacks.on_event = [this](NativeWindow& window, WindowEvent& event) {
      if (hooks_.on_window_event) hooks_.on_window_event(*this, window.label(), event);
    };
    callbacks.on_destroyed = [this](NativeWindow& window) {
      // Dropped from the loop, not from inside its own window procedure.
      post([this, gone = &window] {
        for (auto it = windows_.begin(); it != windows_.end(); ++it) {
          if (it->second.get() == gone) {
            windows_.erase(it);
            return;
          }
        }
      });
    };
    callbacks.on_resized = [this](NativeWindow& window) {
      if (page_host_) page_host_->window_resized(window.label());
    };
    // The page takes the keyboard focus whenever its window is activated or takes the focus
    // itself (SetFocus, and DefWindowProc's answer to an activation): keys go to the page.
    callbacks.on_focus_changed = [this](NativeWindow& window, bool focused) {
      if (page_host_ && focused) page_host_->window_focused(window.label());
    };
    callbacks.on_focus_received = [this](NativeWindow& window) {
      if (page_host_) page_host_->window_focused(window.label());
    };
    callbacks.on_visibility_changed = [this](NativeWindow& window, bool visible) {
      if (page_host_) page_host_->window_visibility_changed(window.label(), visible);
    };
    callbacks.on_destroying = [this](NativeWindow& window) {
      if (page_host_ && !window.declaration().page.empty()) page_host_->close_page(window.label());
    };
    auto created = NativeWindow::create(declaration, std::move(callbacks));
    if (!created) return Status::failure(created.error().message());
    NativeWindow& window = *created.value();
    windows_.insert_or_assign(declaration.label, std::move(created.value()));
    if (page_host_ && !declaration.page.empty()) {
      Status opened = page_host_->open_page(declaration.label,
                                            reinterpret_cast<std::uintptr_t>(window.hwnd()), declaration.page);
      if (!opened) return opened;
    }
    window.show_as_declared();
    return {};
  });
}

bool WinApp::window_exists(std::string_view label) {
  return on_main(false, [&] { return find_window(label) != nullptr; });
}

Status WinApp::show(std::string_view label) {
  return with_window(label, [](NativeWindow& window) {
    window.show();
    return Status();
  });
}

Status WinApp::hide(std::string_view label) {
  return with_window(label, [](NativeWindow& window) {
    window.hide();
    return Status();
  });
}

std::optional<bool> WinApp::is_visible(std::string_view label) {
  return query_window<bool>(label, [](NativeWindow& window) { return ::IsWindowVisible(window.hwnd()) != FALSE; });
}

Status WinApp::set_focus(std::string_view label) {
  return with_window(label, [this](NativeWindow& window) {
    window.focus();
    // A window that had the focus already heard of none: hand it to the page all the same.
    if (page_host_) page_host_->window_focused(window.label());
    return Status();
  });
}

Status WinApp::set_size(std::string_view label, PhysicalSize size) {
  return with_window(label, [&](NativeWindow& window) { return to_status(window.set_outer_size(size)); });
}

Status WinApp::set_position(std::string_view label, PhysicalPosition position) {
  return with_window(label, [&](NativeWindow& window) { return to_status(window.set_outer_position(position)); });
}

std::optional<PhysicalSize> WinApp::inner_size(std::string_view label) {
  return query_window<PhysicalSize>(label, [](NativeWindow& window) { return window.inner_size(); });
}

std::optional<PhysicalPosition> WinApp::outer_position(std::string_view label) {
  return query_window<PhysicalPosition>(label, [](NativeWindow& window) { return window.outer_position(); });
}

std::optional<double> WinApp::scale_factor(std::string_view label) {
  return query_window<double>(label, [](NativeWindow& window) { return window.scale_factor(); });
}

Status WinApp::close(std::string_view label) {
  return with_window(label, [](NativeWindow& window) {
    window.request_close();
    return Status();
  });
}

std::optional<std::uintptr_t> WinApp::native_handle(std::string_view label) {
  return query_window<std::uintptr_t>(label, [](NativeWindow& window) {
    return reinterpret_cast<std::uintptr_t>(window.hwnd());
  });
}

// --- monitors ---

std::optional<CursorPoint> WinApp::cursor_position() {
  POINT point{};
  if (!::GetCursorPos(&point)) return std::nullopt;
  return CursorPoint{static_cast<double>(point.x), static_cast<double>(point.y)};
}

std::optional<Monitor> WinApp::monitor_at(PhysicalPosition point) {
  return describe_monitor(::MonitorFromPoint(POINT{point.x, point.y}, MONITOR_DEFAULTTONULL));
}

std::optional<Monitor> WinApp::monitor_of(std::string_view label) {
  return query_window<Monitor>(label, [](NativeWindow& window) {
    return describe_monitor(::MonitorFromWindow(window.hwnd(), MONITOR_DEFAULTTONEAREST));
  });
}

// --- pages ---

Status WinApp::emit(std::string_view event, const nlohmann::ordered_json& payload) {
  return on_main(Status::failure(kLoopEnded), [&]() -> Status {
    if (page_host_ != nullptr) page_host_->emit(event, payload);  // else nobody listens
    return Status();
  });
}

// --- tray ---

Status WinApp::create_tray_icon(TrayIconDeclaration declaration) {
  return on_main(Status::failure(kLoopEnded), [&] { return tray_->create(std::move(declaration)); });
}

bool WinApp::tray_icon_exists(std::string_view id) {
  return on_main(false, [&] { return tray_->exists(id); });
}

Status WinApp::set_tray_menu(std::string_view id, const Menu& menu) {
  return on_main(Status::failure(kLoopEnded), [&] { return tray_->set_menu(id, menu); });
}

// --- global shortcuts ---

Status WinApp::register_shortcut(const Shortcut& shortcut, ShortcutHandler handler) {
  return on_main(Status::failure(kLoopEnded), [&] { return hotkeys_->register_shortcut(shortcut, std::move(handler)); });
}

Status WinApp::unregister_shortcut(const Shortcut& shortcut) {
  return on_main(Status::failure(kLoopEnded), [&] { return hotkeys_->unregister_shortcut(shortcut); });
}

Status WinApp::unregister_all_shortcuts() {
  return on_main(Status::failure(kLoopEnded), [&] { return hotkeys_->unregister_all(); });
}

// --- start with Windows ---

Status WinApp::set_autostart(bool enabled) { return desktop::set_autostart(autostart_, enabled); }

std::optional<bool> WinApp::autostart_enabled() { return desktop::autostart_enabled(autostart_); }

// --- the loop window ---

LRESULT WinApp::on_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case kRunJobsMessage:
      run_queued_jobs();
      return 0;
    case kExitLoopMessage:
      end_loop(static_cast<int>(wparam));
      return 0;
    case kTrayCallbackMessage:
      tray_->on_callback(*this, wparam, lparam);
      return 0;
    case WM_HOTKEY:
      if (auto found = hotkeys_->find(static_cast<int>(wparam)); found && found->second) {
        found->second(*this, found->first, ShortcutState::Pressed);
      }
      return 0;
    default:
      if (message == taskbar_created_message_ && message != 0) {
        tray_->add_all_again();
        return 0;
      }
      break;
  }
  return ::DefWindowProcW(hwnd, message, wparam, lparam);
}

void run_app(AppHooks hooks, std::string autostart_name, std::function<void(WinApp&)> configure) {
  enable_per_monitor_dpi_awareness();
  // Set once the app exists. The guard's window hears another program only when this
  // thread takes its messages: a close request that it hears before then is kept for the
  // app, which keeps it in turn until it has started.
  WinApp* receiver = nullptr;
  bool quit_requested = false;
  const std::unique_ptr<SingleInstanceGuard> guard = SingleInstanceGuard::acquire(
      hooks.identifier, current_hand_over(),
      [&receiver](HandOver hand_over) {
        if (receiver != nullptr) {
          receiver->receive_hand_over(std::move(hand_over.arguments), std::move(hand_over.working_folder));
        }
      },
      [&receiver, &quit_requested] {
        if (receiver != nullptr) {
          receiver->receive_quit_request();
        } else {
          quit_requested = true;
        }
      });
  if (!guard) end_process(0);  // another instance runs and has our arguments

  WinApp app(std::move(hooks), std::move(autostart_name));
  receiver = &app;
  if (quit_requested) app.receive_quit_request();
  if (configure) configure(app);
  // The windows and the setup hook come when the loop runs, as its first job.
  app.post([&app] {
    if (Status started = app.start(); !started) end_at_once(started.error());
  });
  const int code = app.run();
  app.take_down();
  // The icon workers, the indexer, the runtime's pools and the pages' reply paths still
  // hold the app (and the guard, the page host, the commands...). They are never stopped,
  // so nothing of this frame or of the caller's may be destroyed: the process ends here.
  end_process(code);
}

}  // namespace tovima::desktop
