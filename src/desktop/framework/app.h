// The application as the program's shell sees it: windows by label, events to the pages,
// the main thread, the tray, global shortcuts and start with Windows. The Windows
// framework implements it over Win32 (app_win.h); native tests use a recording fake
// (tests/support/fake_app.h). Portable: no Windows types cross this interface.
//
// Threading: every window, tray and shortcut operation is carried out on the main thread.
// Called from another thread, the Windows implementation hands the operation to the main
// thread and waits for its result, so every member may be called from any thread.
// Handlers (window events, shortcut presses, tray and menu events, the second-instance
// hand-over, posted jobs) always run on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "desktop/framework/geometry.h"
#include "desktop/framework/shortcut.h"
#include "desktop/framework/status.h"
#include "desktop/framework/tray.h"
#include "desktop/framework/window_declaration.h"

namespace tovima::desktop {

class App;

enum class ShortcutState { Pressed, Released };

using ShortcutHandler = std::function<void(App&, const Shortcut&, ShortcutState)>;
using TrayIconHandler = std::function<void(App&, const TrayIconEvent&)>;
using MenuHandler = std::function<void(App&, const std::string& item_id)>;
using Job = std::function<void()>;

struct TrayIconDeclaration {
  std::string id;
  std::string tooltip;
  std::optional<IconImage> icon;  // none: the icon shows no image
  Menu menu;
  bool menu_on_left_click = false;  // the menu always opens on a right click
  MenuHandler on_menu;
  TrayIconHandler on_icon_event;
};

class App {
 public:
  virtual ~App() = default;

  // --- the main thread ---
  virtual bool is_main_thread() const = 0;
  // Queues the job to the main thread and returns at once; false when the event loop
  // has ended (the job is then dropped).
  virtual bool post(Job job) = 0;
  // Runs the job on the main thread and returns when it has run: at once when called
  // there, else posted and awaited. False when the loop has ended and the job did not run.
  virtual bool run_on_main_thread(Job job) = 0;
  // Asks the event loop to end; run() then returns `code`. False when the request cannot
  // be delivered.
  virtual bool request_exit(int code) = 0;

  // --- windows, by label ---
  virtual Status create_window(const WindowDeclaration& declaration) = 0;
  virtual bool window_exists(std::string_view label) = 0;
  virtual Status show(std::string_view label) = 0;
  virtual Status hide(std::string_view label) = 0;
  // Nothing when there is no such window.
  virtual std::optional<bool> is_visible(std::string_view label) = 0;
  virtual Status set_focus(std::string_view label) = 0;
  // The outer size and the top-left corner, in physical pixels.
  virtual Status set_size(std::string_view label, PhysicalSize size) = 0;
  virtual Status set_position(std::string_view label, PhysicalPosition position) = 0;
  virtual std::optional<PhysicalSize> inner_size(std::string_view label) = 0;
  virtual std::optional<PhysicalPosition> outer_position(std::string_view label) = 0;
  virtual std::optional<double> scale_factor(std::string_view label) = 0;
  // Asks the window to close: its handler sees CloseRequested and may prevent it.
  virtual Status close(std::string_view label) = 0;
  // The native window handle as an integer, for Windows-only code that styles the window.
  virtual std::optional<std::uintptr_t> native_handle(std::string_view label) = 0;

  // --- monitors ---
  virtual std::optional<CursorPoint> cursor_position() = 0;
  virtual std::optional<Monitor> monitor_at(PhysicalPosition point) = 0;
  virtual std::optional<Monitor> monitor_of(std::string_view label) = 0;

  // --- pages ---
  // Sends the event with its JSON payload to every page of every window. The payload's
  // objects reach the pages with their keys in the order the sender wrote them.
  virtual Status emit(std::string_view event, const nlohmann::ordered_json& payload) = 0;

  // --- tray ---
  virtual Status create_tray_icon(TrayIconDeclaration declaration) = 0;
  virtual bool tray_icon_exists(std::string_view id) = 0;
  virtual Status set_tray_menu(std::string_view id, const Menu& menu) = 0;

  // --- global shortcuts ---
  // Errors (worded by hotkey_refusals.h): "HotKey already registered: <shortcut>" when the
  // combination is taken (by this or another program), "Unable to register hotkey: Unknown
  // VKCode for <key>" when the main key has no Windows key code, else the system's text.
  virtual Status register_shortcut(const Shortcut& shortcut, ShortcutHandler handler) = 0;
  virtual Status unregister_shortcut(const Shortcut& shortcut) = 0;
  virtual Status unregister_all_shortcuts() = 0;

  // --- start with Windows ---
  virtual Status set_autostart(bool enabled) = 0;
  // Nothing when the state cannot be read.
  virtual std::optional<bool> autostart_enabled() = 0;
};

// Runs `make()` on the main thread and hands back its value; nothing when the loop has
// ended. For callers on other threads that need an answer from a main-thread-only part.
template <typename Make>
auto call_on_main_thread(App& app, Make make) -> std::optional<std::invoke_result_t<Make>> {
  std::optional<std::invoke_result_t<Make>> result;
  app.run_on_main_thread([&] { result.emplace(make()); });
  return result;
}

// What the shell hands to the framework before the loop runs (the Windows framework's
// run_app takes it; see app_win.h).
struct AppHooks {
  // The application identifier: the single-instance guard is keyed on it, per user session.
  std::string identifier;
  // The windows created when the loop is ready, before `setup` runs.
  std::vector<WindowDeclaration> windows;
  // Called once on the main thread when the loop is ready; a failure ends the process.
  std::function<Status(App&)> setup;
  // Called for every event of every window.
  std::function<void(App&, const std::string& label, WindowEvent&)> on_window_event;
  // A second start handed over its arguments and working folder.
  std::function<void(App&, std::vector<std::string> arguments, std::string working_folder)>
      on_second_instance;
  // Another program asked the running one to quit (the installer, before it replaces the
  // program); on the main thread.
  std::function<void(App&)> on_quit_request;
};

}  // namespace tovima::desktop
