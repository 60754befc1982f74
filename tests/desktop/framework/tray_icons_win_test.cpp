#include "desktop/framework/tray_icons_win.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "desktop/framework/app_win.h"

namespace tovima::desktop {
namespace {

using testing::ElementsAre;

Menu menu_of(std::initializer_list<MenuItem> items) { return Menu(items); }

// Building, replacing and choosing from the menu, and a left click, are held with the other
// framework behaviours in support/app_contract.h; here what only the shell's messages do.
TEST(TrayIcons, HearsOnlyItsOwnIconsAndComesBackWhenExplorerRestarts) {
  WinApp app(AppHooks{}, "TovimaTest");
  std::vector<TrayIconEvent> icon_events;
  TrayIconDeclaration declaration;
  declaration.id = "tovima";
  declaration.tooltip = "Tovima";
  declaration.icon = IconImage{1, 1, {255, 0, 0, 255}};
  declaration.menu = menu_of({*make_text_item("open", "Open", true, "Alt+Space")});
  declaration.on_icon_event = [&](App&, const TrayIconEvent& event) { icon_events.push_back(event); };
  ASSERT_TRUE(app.create_tray_icon(declaration));
  const std::optional<UINT> number = app.tray_icons().number_of("tovima");
  ASSERT_TRUE(number);

  // The shell reports mouse messages on the icon to the loop window.
  ::SendMessageW(app.loop_window(), kTrayCallbackMessage, *number, WM_LBUTTONUP);
  ::SendMessageW(app.loop_window(), kTrayCallbackMessage, *number, WM_MOUSEMOVE);
  ::SendMessageW(app.loop_window(), kTrayCallbackMessage, *number + 98, WM_LBUTTONUP);  // not ours
  ASSERT_EQ(icon_events.size(), 2u);
  EXPECT_EQ(icon_events[0], (TrayIconEvent{TrayIconEvent::Kind::Click, MouseButton::Left, ButtonState::Up}));
  EXPECT_EQ(icon_events[1].kind, TrayIconEvent::Kind::Move);

  // Explorer restarted: the icon is added again and keeps working.
  ::SendMessageW(app.loop_window(), ::RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
  ::SendMessageW(app.loop_window(), kTrayCallbackMessage, *number, WM_LBUTTONUP);
  EXPECT_EQ(icon_events.size(), 3u);
}

TEST(IconFromRgba, ConvertsPixelsAndRefusesMalformedImages) {
  // One red, one half-transparent green pixel.
  const sys::UniqueHicon icon = icon_from_rgba(IconImage{2, 1, {255, 0, 0, 255, 0, 255, 0, 128}});
  ASSERT_TRUE(icon);
  ICONINFO info{};
  ASSERT_TRUE(::GetIconInfo(icon.get(), &info));
  sys::UniqueHbitmap color(info.hbmColor);
  sys::UniqueHbitmap mask(info.hbmMask);
  BITMAPINFO header{};
  header.bmiHeader.biSize = sizeof header.bmiHeader;
  header.bmiHeader.biWidth = 2;
  header.bmiHeader.biHeight = -1;
  header.bmiHeader.biPlanes = 1;
  header.bmiHeader.biBitCount = 32;
  header.bmiHeader.biCompression = BI_RGB;
  std::uint8_t bgra[8] = {};
  sys::WindowDc screen(nullptr);
  ASSERT_EQ(::GetDIBits(screen.get(), color.get(), 0, 1, bgra, &header, DIB_RGB_COLORS), 1);
  EXPECT_THAT(bgra, ElementsAre(0, 0, 255, 255, 0, 255, 0, 128));

  EXPECT_FALSE(icon_from_rgba(IconImage{}));
  EXPECT_FALSE(icon_from_rgba(IconImage{2, 2, {0, 0, 0, 0}})) << "too few pixels";
  EXPECT_FALSE(icon_from_rgba(IconImage{257, 1, std::vector<std::uint8_t>(257 * 4)})) << "too wide";
}

}  // namespace
}  // namespace tovima::desktop
