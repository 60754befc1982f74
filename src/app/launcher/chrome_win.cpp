#include <windows.h>

#include <dwmapi.h>

#include <cstdint>

#include "app/launcher/chrome.h"
#include "base/trace.h"
#include "base/windows_build.h"
#include "sys/unique_handle.h"

namespace tovima::app {
namespace {

// The blur and acrylic tint: red 11, green 14, blue 22 at alpha 140, red in the low byte.
constexpr std::uint32_t backdrop_tint = 0x8C160E0Bu;

// Attribute numbers newer than the toolchain's headers.
constexpr DWORD dwm_window_corner_preference = 33;
constexpr DWORD dwm_system_backdrop_type = 38;
constexpr DWORD dwm_no_backdrop = 1;
constexpr DWORD dwm_transient_window_backdrop = 3;  // drawn as acrylic
constexpr DWORD corner_do_not_round = 1;
constexpr DWORD corner_round = 2;

// The undocumented user32 composition attribute, as Windows 10 expects it.
constexpr DWORD wca_accent_policy = 19;
constexpr DWORD accent_disabled = 0;
constexpr DWORD accent_blur_behind = 3;
constexpr DWORD accent_acrylic_blur_behind = 4;
constexpr DWORD accent_flag_draw_all = 2;

struct AccentPolicy {
  DWORD accent_state;
  DWORD accent_flags;
  DWORD gradient_color;
  DWORD animation_id;
};
static_assert(sizeof(AccentPolicy) == 16);

struct CompositionAttributeData {
  DWORD attribute;
  void* data;
  SIZE_T size;
};

using SetWindowCompositionAttributeFn = BOOL(WINAPI*)(HWND, CompositionAttributeData*);
using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);

HWND as_hwnd(NativeHandle window) { return reinterpret_cast<HWND>(window); }

// The running system's version, which compatibility shims cannot lie about.
OSVERSIONINFOW running_version() {
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof info;
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  if (ntdll == nullptr) return info;
  auto rtl_get_version =
      reinterpret_cast<RtlGetVersionFn>(reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
  if (rtl_get_version != nullptr) rtl_get_version(&info);
  return info;
}

// False when user32 or the export is missing (Windows before 10, or a stripped system).
bool set_accent_policy(HWND window, DWORD state, DWORD flags) {
  const sys::UniqueModule user32(LoadLibraryW(L"user32.dll"));
  if (!user32) return false;
  auto set_attribute = reinterpret_cast<SetWindowCompositionAttributeFn>(
      reinterpret_cast<void*>(GetProcAddress(user32.get(), "SetWindowCompositionAttribute")));
  if (set_attribute == nullptr) return false;
  AccentPolicy policy{state, flags, backdrop_tint, 0};
  CompositionAttributeData data{wca_accent_policy, &policy, sizeof policy};
  set_attribute(window, &data);  // its result tells nothing we could act on
  return true;
}

// The blur behind the window, on or off: DWM's on Windows 7, the composition attribute's
// from Windows 10 1809; none in between.
void switch_blur(HWND window, const OSVERSIONINFOW& version, bool on) {
  if (version.dwMajorVersion == 6 && version.dwMinorVersion == 1) {
    DWM_BLURBEHIND blur{};
    blur.dwFlags = DWM_BB_ENABLE;
    blur.fEnable = on ? TRUE : FALSE;
    DwmEnableBlurBehindWindow(window, &blur);
    return;
  }
  if (version.dwBuildNumber < windows10_1809_build) return;
  if (on) {
    set_accent_policy(window, accent_blur_behind, accent_flag_draw_all);
  } else {
    set_accent_policy(window, accent_disabled, 0);
  }
}

void clear_acrylic(HWND window, const OSVERSIONINFOW& version) {
  if (version.dwBuildNumber >= system_backdrop_build) {
    const DWORD backdrop = dwm_no_backdrop;
    DwmSetWindowAttribute(window, dwm_system_backdrop_type, &backdrop, sizeof backdrop);
  } else if (version.dwBuildNumber >= windows10_1809_build) {
    set_accent_policy(window, accent_disabled, 0);
  }
}

}  // namespace

void apply_tool_window_style(NativeHandle window) {
  HWND hwnd = as_hwnd(window);
  const LONG_PTR exstyle_before = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
  const LONG_PTR exstyle_after = (exstyle_before & ~LONG_PTR{WS_EX_APPWINDOW}) | WS_EX_TOOLWINDOW;
  if (exstyle_after != exstyle_before) SetWindowLongPtrW(hwnd, GWL_EXSTYLE, exstyle_after);

  const LONG_PTR style_before = GetWindowLongPtrW(hwnd, GWL_STYLE);
  const LONG_PTR style_after = style_before & ~LONG_PTR{WS_SYSMENU};
  if (style_after != style_before) SetWindowLongPtrW(hwnd, GWL_STYLE, style_after);

  if (base::trace_enabled()) {
    // Read back, so the line shows what the window really carries now.
    base::trace_plain(style_trace_message(
        static_cast<std::uint64_t>(exstyle_before),
        static_cast<std::uint64_t>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE)),
        static_cast<std::uint64_t>(style_before),
        static_cast<std::uint64_t>(GetWindowLongPtrW(hwnd, GWL_STYLE))));
  }
}

void apply_backdrop(NativeHandle window) {
  HWND hwnd = as_hwnd(window);
  const OSVERSIONINFOW version = running_version();
  if (hwnd == nullptr || base::windows_build() < windows11_build) {
    switch_blur(hwnd, version, true);
    return;
  }
  if (version.dwBuildNumber >= system_backdrop_build) {
    const DWORD backdrop = dwm_transient_window_backdrop;
    if (DwmSetWindowAttribute(hwnd, dwm_system_backdrop_type, &backdrop, sizeof backdrop) == S_OK) {
      return;
    }
  } else if (version.dwBuildNumber >= windows10_1809_build) {
    set_accent_policy(hwnd, accent_acrylic_blur_behind, 0);
    return;
  }
  switch_blur(hwnd, version, true);
}

void clear_backdrop(NativeHandle window) {
  HWND hwnd = as_hwnd(window);
  const OSVERSIONINFOW version = running_version();
  // Each effect is switched off where it may have been switched on; a system without it
  // simply ignores the request.
  clear_acrylic(hwnd, version);
  switch_blur(hwnd, version, false);
}

void apply_corner_preference(NativeHandle window, EffectiveChrome chrome) {
  const DWORD preference = chrome == EffectiveChrome::Acrylic ? corner_round : corner_do_not_round;
  DwmSetWindowAttribute(as_hwnd(window), dwm_window_corner_preference, &preference,
                        sizeof preference);
}

std::optional<std::uint32_t> read_enable_transparency() {
  std::uint64_t value = 0;
  DWORD size = sizeof value;
  DWORD type = 0;
  const LSTATUS status = RegGetValueW(
      HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
      L"EnableTransparency", RRF_RT_REG_DWORD | RRF_RT_REG_QWORD, &type, &value, &size);
  if (status != ERROR_SUCCESS) return std::nullopt;
  if (type == REG_DWORD && size == sizeof(DWORD)) return static_cast<std::uint32_t>(value);
  if (type == REG_QWORD && size == sizeof(std::uint64_t) && value < (std::uint64_t{1} << 32)) {
    return static_cast<std::uint32_t>(value);
  }
  return std::nullopt;
}

}  // namespace tovima::app
