// The Windows framework: the main thread's message loop, jobs posted to it from any
// thread, the windows, the tray, the global shortcuts and start with Windows, behind the
// App interface. The thread that constructs a WinApp is its main thread.
//
// The page host (the web view host) plugs in with set_page_host: every window whose
// declaration names a page gets it opened, and hears of its size, focus and visibility;
// emitted events go to it (without one, they go nowhere).
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "desktop/framework/app.h"
#include "desktop/framework/autostart_win.h"
#include "desktop/framework/base_window_win.h"
#include "desktop/framework/hotkeys_win.h"
#include "desktop/framework/native_window_win.h"
#include "desktop/framework/page_host.h"
#include "desktop/framework/tray_icons_win.h"

namespace tovima::desktop {

// The loop's hidden window is the WinApp's own: its messages reach on_message.
class WinApp final : public App, private BaseWindow<WinApp> {
 public:
  // `autostart_name` names the program's start-with-Windows entry.
  WinApp(AppHooks hooks, std::string autostart_name);
  WinApp(const WinApp&) = delete;
  WinApp& operator=(const WinApp&) = delete;
  ~WinApp() override;

  // Runs the message loop until request_exit(); returns its code. Jobs still queued then
  // are dropped, and later posts fail.
  int run();
  // Creates the declared windows and calls the setup hook: what run_app does when the
  // loop is ready. A failure, or the hook's exception as one, is returned for the caller to
  // end the process with. A quit request kept while starting is passed on after it.
  Status start();
  // Main thread, once the loop has ended: the windows close (and their pages with them),
  // the tray icons go and the shortcuts are given back, as the destructor would do them.
  // The app itself stays usable for the threads that still call it: they find the loop
  // ended.
  void take_down();

  // Main thread only; `host` must outlive the app's windows.
  void set_page_host(PageHost* host) { page_host_ = host; }
  // Main thread only.
  NativeWindow* find_window(std::string_view label) const;
  HWND loop_window() const { return hwnd(); }
  TrayIcons& tray_icons() { return *tray_; }
  const HotkeyRegistrar& hotkeys() const { return *hotkeys_; }
  // Replaces where start with Windows is written (tests point it at a sandbox).
  void set_autostart_entry(AutostartEntry entry) { autostart_ = std::move(entry); }
  // Hands a second start's arguments to the on_second_instance hook (on the main thread).
  void receive_hand_over(std::vector<std::string> arguments, std::string working_folder);
  // Passes another program's request to quit to the on_quit_request hook (on the main
  // thread); one that comes before start() has finished waits for it.
  void receive_quit_request();

  // App
  bool is_main_thread() const override;
  bool post(Job job) override;
  bool run_on_main_thread(Job job) override;
  bool request_exit(int code) override;
  Status create_window(const WindowDeclaration& declaration) override;
  bool window_exists(std::string_view label) override;
  Status show(std::string_view label) override;
  Status hide(std::string_view label) override;
  std::optional<bool> is_visible(std::string_view label) override;
  Status set_focus(std::string_view label) override;
  Status set_size(std::string_view label, PhysicalSize size) override;
  Status set_position(std::string_view label, PhysicalPosition position) override;
  std::optional<PhysicalSize> inner_size(std::string_view label) override;
  std::optional<PhysicalPosition> outer_position(std::string_view label) override;
  std::optional<double> scale_factor(std::string_view label) override;
  Status close(std::string_view label) override;
  std::optional<std::uintptr_t> native_handle(std::string_view label) override;
  std::optional<CursorPoint> cursor_position() override;
  std::optional<Monitor> monitor_at(PhysicalPosition point) override;
  std::optional<Monitor> monitor_of(std::string_view label) override;
  Status emit(std::string_view event, const nlohmann::ordered_json& payload) override;
  Status create_tray_icon(TrayIconDeclaration declaration) override;
  bool tray_icon_exists(std::string_view id) override;
  Status set_tray_menu(std::string_view id, const Menu& menu) override;
  Status register_shortcut(const Shortcut& shortcut, ShortcutHandler handler) override;
  Status unregister_shortcut(const Shortcut& shortcut) override;
  Status unregister_all_shortcuts() override;
  Status set_autostart(bool enabled) override;
  std::optional<bool> autostart_enabled() override;

 private:
  friend class BaseWindow<WinApp>;
  static constexpr WindowClass kWindowClass{.name = L"TovimaLoop", .where = "the event loop's window procedure"};
  LRESULT on_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  void run_queued_jobs();
  // Main thread: ends the loop with `code` (the first request wins).
  void end_loop(int code);
  void close_queue();
  Status call_setup_hook();
  // Runs `operation` on the main thread; `ended` when the loop has ended.
  template <typename Operation, typename Value = std::invoke_result_t<Operation>>
  Value on_main(Value ended, Operation operation);
  // Runs `operation` on the window labelled `label` on the main thread.
  template <typename Operation>
  Status with_window(std::string_view label, Operation operation);
  template <typename Value, typename Operation>
  std::optional<Value> query_window(std::string_view label, Operation operation);

  AppHooks hooks_;
  DWORD main_thread_id_;
  UINT taskbar_created_message_;
  std::unique_ptr<HotkeyRegistrar> hotkeys_;
  std::unique_ptr<TrayIcons> tray_;
  AutostartEntry autostart_;
  std::map<std::string, std::unique_ptr<NativeWindow>, std::less<>> windows_;
  PageHost* page_host_ = nullptr;
  bool started_ = false;         // main thread only: start() has created everything
  bool quit_requested_ = false;  // main thread only: a quit request waits for start()
  std::optional<int> exit_code_;  // main thread only: the loop ends with it after the message at hand

  std::mutex queue_mutex_;  // guards jobs_ and queue_closed_
  std::deque<Job> jobs_;
  bool queue_closed_ = false;
};

// The whole life of the application, and of its process: the single-instance guard (a
// second start hands over its arguments and ends with 0 at once, creating nothing; a
// close request to its window becomes on_quit_request, kept until the setup hook has
// run), the loop window, the declared windows, the setup hook, then the loop. Creating a
// declared window or the setup hook failing (or throwing) ends the process at once with
// "falha ao iniciar o Tovima: " and the error on standard error, and code 1.
// When the loop ends, take_down() runs and the process ends with the loop's exit code
// (standard output and error flushed), without destroying anything else: the program's
// background threads are never stopped, and whatever they can reach, the app first of
// all, stays until the process is gone.
// `configure` runs once the WinApp exists, before any window: where the web view host
// sets its hooks.
[[noreturn]] void run_app(AppHooks hooks, std::string autostart_name,
                          std::function<void(WinApp&)> configure = {});

}  // namespace tovima::desktop
