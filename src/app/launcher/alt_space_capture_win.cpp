// The settings window's subclass: Alt+Space becomes WM_SYSCOMMAND/SC_KEYMENU inside a
// window, which the page never sees. The subclass swallows every SC_KEYMENU (so Alt never
// opens a system menu there), and for Alt+Space posts itself the registered
// "TovimaAltSpace" message with the held modifiers; handling that message later, once the
// key message is done, emits "tovima://alt-space" to the pages.
#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/launcher/alt_space.h"
#include "app/launcher/settings_window.h"
#include "base/boundary.h"
#include "base/page_events.h"
#include "base/trace.h"

namespace tovima::app {
namespace {

constexpr UINT_PTR alt_space_subclass_id = 1;

using AltSpaceCallback = std::function<void(const std::string& combination)>;

bool key_down(int virtual_key) { return (GetAsyncKeyState(virtual_key) & 0x8000) != 0; }

std::uint32_t held_modifiers() {
  std::uint32_t bits = 0;
  if (key_down(VK_CONTROL)) bits |= alt_space_ctrl;
  if (key_down(VK_SHIFT)) bits |= alt_space_shift;
  if (key_down(VK_LWIN) || key_down(VK_RWIN)) bits |= alt_space_super;
  return bits;
}

}  // namespace

UINT alt_space_message() {
  // Registered once per process; the number stays valid for the process's life.
  static const UINT message = RegisterWindowMessageW(L"TovimaAltSpace");
  return message;
}

void emit_alt_space(desktop::App& app, const std::string& combination) {
  app.emit(base::alt_space_event, combination);  // an emit failure changes nothing here
}

LRESULT CALLBACK alt_space_subclass(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                    UINT_PTR subclass_id, DWORD_PTR reference) noexcept {
  // The subclass's own answer, or nothing to pass the message on.
  const std::optional<LRESULT> answered = base::guard_boundary(
      "the settings window's key handling", std::optional<LRESULT>(), [&]() -> std::optional<LRESULT> {
        if (message == WM_SYSCOMMAND && (wparam & 0xFFF0) == SC_KEYMENU) {
          const bool is_alt_space = lparam == 0x20 || key_down(VK_SPACE);
          if (base::trace_enabled()) {
            base::trace_plain(keymenu_trace_message(static_cast<std::uint64_t>(lparam),
                                                    key_down(VK_SPACE), is_alt_space));
          }
          if (is_alt_space) PostMessageW(window, alt_space_message(), held_modifiers(), 0);
          return 0;
        }
        if (message == alt_space_message() && message != 0) {
          if (reference != 0) {
            const auto& callback = *reinterpret_cast<AltSpaceCallback*>(reference);
            callback(alt_space_combination(static_cast<std::uint32_t>(wparam)));
          }
          return 0;
        }
        if (message == WM_NCDESTROY) {
          RemoveWindowSubclass(window, alt_space_subclass, subclass_id);
          // Takes the callback back from the window and frees it.
          std::unique_ptr<AltSpaceCallback> owned(reinterpret_cast<AltSpaceCallback*>(reference));
        }
        return std::nullopt;
      });
  if (answered) return *answered;
  return DefSubclassProc(window, message, wparam, lparam);
}

bool install_alt_space_capture(desktop::App& app, std::uintptr_t window) {
  // The subclass helpers work only on a window of the calling thread, and Wine's
  // SetWindowSubclass faults on a handle that is not a window, or is another program's,
  // instead of failing.
  const auto handle = reinterpret_cast<HWND>(window);
  if (GetWindowThreadProcessId(handle, nullptr) != GetCurrentThreadId()) return false;
  alt_space_message();
  auto callback = std::make_unique<AltSpaceCallback>(
      [&app](const std::string& combination) { emit_alt_space(app, combination); });
  if (!SetWindowSubclass(handle, alt_space_subclass,
                         alt_space_subclass_id, reinterpret_cast<DWORD_PTR>(callback.get()))) {
    return false;  // `callback` is freed here; the window works without the capture
  }
  callback.release();  // owned by the subclass until WM_NCDESTROY
  return true;
}

}  // namespace tovima::app
