/*
 * Turns a chrome setting into a concrete style and carries that style to the window and its
 * measurements. The choice itself is a pure function of the setting and the transparency value;
 * effective_chrome puts the system read in front of it. dress_launcher and redress_launcher each
 * resolve the setting once for backdrop and corners, so those two calls agree even if the
 * preference changes in between.
 */
#include "app/launcher/chrome.h"

#include "app/launcher/launcher_window.h"
#include "base/hex_text.h"
#include "base/trace.h"

namespace tovima::app {
namespace {

constexpr ShadowMargins glass_and_solid_margins{152, 48, 104};

constexpr std::uint64_t flat_panel_radius = 16;
constexpr std::uint64_t rounded_acrylic_radius = 8;  // matches the corners Windows 11 draws
constexpr std::uint64_t square_acrylic_radius = 0;

}  // namespace

EffectiveChrome effective_chrome_for(base::Chrome chrome, std::optional<std::uint32_t> enable_transparency) {
  switch (chrome) {
    case base::Chrome::Glass: return EffectiveChrome::Glass;
    case base::Chrome::Acrylic: return EffectiveChrome::Acrylic;
    case base::Chrome::Solid: return EffectiveChrome::Solid;
    case base::Chrome::Auto: break;
  }
  // An empty optional never equals 0, so a missing preference needs no test of its own: 0 gives
  // Solid, while 1 and nullopt both give Glass.
  return enable_transparency == 0u ? EffectiveChrome::Solid : EffectiveChrome::Glass;
}

EffectiveChrome effective_chrome(base::Chrome chrome) {
  // The nullopt is never looked at, since an explicit style returns from the switch before the
  // preference is compared.
  if (chrome != base::Chrome::Auto) return effective_chrome_for(chrome, std::nullopt);
  return effective_chrome_for(chrome, read_enable_transparency());
}

std::string_view chrome_name(EffectiveChrome chrome) {
  switch (chrome) {
    case EffectiveChrome::Acrylic: return "acrylic";
    case EffectiveChrome::Solid: return "solid";
    case EffectiveChrome::Glass: break;
  }
  return "glass";
}

ShadowMargins shadow_margins(EffectiveChrome chrome) {
  return chrome == EffectiveChrome::Acrylic ? ShadowMargins{} : glass_and_solid_margins;
}

std::uint64_t panel_radius(base::Chrome chrome, std::uint32_t windows_build) {
  // Auto also leaves here with 16, which fits because it never resolves to acrylic. For acrylic,
  // build 22000 gives 8, while 19045 or 0 gives 0.
  if (chrome != base::Chrome::Acrylic) return flat_panel_radius;
  return windows_build >= windows11_build ? rounded_acrylic_radius : square_acrylic_radius;
}

bool system_tint(std::uint32_t windows_build) { return windows_build < system_backdrop_build; }

std::string style_trace_message(std::uint64_t exstyle_before, std::uint64_t exstyle_after,
                                std::uint64_t style_before, std::uint64_t style_after) {
  return "exstyle " + base::hex_text(exstyle_before) + "->" + base::hex_text(exstyle_after) + "  style " +
         base::hex_text(style_before) + "->" + base::hex_text(style_after);
}

void dress_launcher(desktop::App& app, base::Chrome chrome) {
  if (!app.window_exists(main_label)) return;
  const std::optional<NativeHandle> handle = app.native_handle(main_label);
  if (!handle) {
    base::write_error_line("tovima: HWND indispon\xC3\xADvel, ajustes nativos de janela ignorados");
    return;
  }
  apply_tool_window_style(*handle);
  const EffectiveChrome effective = effective_chrome(chrome);
  if (effective == EffectiveChrome::Acrylic) apply_backdrop(*handle);
  apply_corner_preference(*handle, effective);
}

void redress_launcher(desktop::App& app, base::Chrome chrome, const ChromeDressing& dressing) {
  if (!app.window_exists(main_label)) return;
  // Placing comes before the handle check, so a window without a native handle still gets the new
  // style's size and position.
  place_main(app, chrome);
  const std::optional<NativeHandle> handle = app.native_handle(main_label);
  if (!handle) return;
  const EffectiveChrome effective = effective_chrome(chrome);
  if (effective == EffectiveChrome::Acrylic) {
    dressing.apply_backdrop(*handle);
  } else {
    dressing.clear_backdrop(*handle);
  }
  dressing.apply_corner_preference(*handle, effective);
}

}  // namespace tovima::app
