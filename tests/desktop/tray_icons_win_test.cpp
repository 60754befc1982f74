/*
 * Drives a tray icon without a user: the declaration is registered with the app, then the shell's
 * messages are sent by hand to the loop window and the callbacks record what arrives. The sends
 * stay on one thread, so each callback has run by the time its send returns and the counts can be
 * checked at once. The pixel conversion behind the icon is tested apart, by reading the finished
 * icon's bitmap back.
 */
#include "desktop/tray_icons_win.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "desktop/app_win.h"

namespace tovima::desktop {
namespace {

using testing::ElementsAre;

Menu menu_of(std::initializer_list<MenuItem> items) { return Menu(items); }

TEST(TrayIcons, BuildsTheMenuReplacesItAndReportsEvents) {
  WinApp app(AppHooks{}, "TovimaTest");
  std::vector<TrayIconEvent> icon_events;
  std::vector<std::string> chosen;
  TrayIconDeclaration declaration;
  declaration.id = "tovima";
  declaration.tooltip = "Tovima";
  declaration.icon = IconImage{1, 1, {255, 0, 0, 255}};
  declaration.menu = menu_of({*make_text_item("open", "Open", true, "Alt+Space"), MenuItem::separator(),
                              *make_text_item("quit", "Quit", true, std::nullopt)});
  declaration.on_icon_event = [&](App&, const TrayIconEvent& event) { icon_events.push_back(event); };
  declaration.on_menu = [&](App&, const std::string& item) { chosen.push_back(item); };
  ASSERT_TRUE(app.create_tray_icon(declaration));
  EXPECT_TRUE(app.tray_icon_exists("tovima"));
  EXPECT_FALSE(app.tray_icon_exists("other"));
  EXPECT_FALSE(app.create_tray_icon(declaration)) << "identifiers are unique";
  // The tab is the Win32 menu convention that sets the accelerator in its own right-hand column; a
  // separator is reported as "-".
  EXPECT_THAT(*app.tray_icons().menu_texts("tovima"), ElementsAre("Open\tAlt+Space", "-", "Quit"));

  ASSERT_TRUE(app.set_tray_menu("tovima", menu_of({*make_text_item("open", "Abrir", true, "Ctrl+K"),
                                                   *make_text_item("quit", "Sair", true, std::nullopt)})));
  EXPECT_THAT(*app.tray_icons().menu_texts("tovima"), ElementsAre("Abrir\tCtrl+K", "Sair"));
  EXPECT_FALSE(app.set_tray_menu("other", {}));

  // The shell reports mouse messages on the icon to the loop window.
  ::SendMessageW(app.loop_window(), kTrayCallbackMessage, 1, WM_LBUTTONUP);
  ::SendMessageW(app.loop_window(), kTrayCallbackMessage, 1, WM_MOUSEMOVE);
  ::SendMessageW(app.loop_window(), kTrayCallbackMessage, 99, WM_LBUTTONUP);  // not ours
  // Three messages were sent but only two count, since number 99 belongs to no icon here.
  ASSERT_EQ(icon_events.size(), 2u);
  EXPECT_EQ(icon_events[0], (TrayIconEvent{TrayIconEvent::Kind::Click, MouseButton::Left, ButtonState::Up}));
  EXPECT_EQ(icon_events[1].kind, TrayIconEvent::Kind::Move);

  // Positions count from 0 in the menu now in place: 1 is "Sair", whose id is "quit". In the first
  // menu the same position was the separator.
  app.tray_icons().choose(app, "tovima", 1);
  EXPECT_THAT(chosen, ElementsAre("quit"));

  // Explorer restarted: the icon is added again and keeps working.
  ::SendMessageW(app.loop_window(), ::RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
  ::SendMessageW(app.loop_window(), kTrayCallbackMessage, 1, WM_LBUTTONUP);
  EXPECT_EQ(icon_events.size(), 3u);
}

TEST(IconFromRgba, ConvertsPixelsAndRefusesMalformedImages) {
  // One red, one half-transparent green pixel.
  const sys::UniqueHicon icon = icon_from_rgba(IconImage{2, 1, {255, 0, 0, 255, 0, 255, 0, 128}});
  ASSERT_TRUE(icon);
  ICONINFO info{};
  ASSERT_TRUE(::GetIconInfo(icon.get(), &info));
  // GetIconInfo creates both bitmaps for the caller, who must delete them; the owners do so even
  // when a later check ends the test.
  sys::UniqueHbitmap color(info.hbmColor);
  sys::UniqueHbitmap mask(info.hbmMask);
  BITMAPINFO header{};
  header.bmiHeader.biSize = sizeof header.bmiHeader;
  header.bmiHeader.biWidth = 2;
  // A negative height asks for rows from the top down.
  header.bmiHeader.biHeight = -1;
  header.bmiHeader.biPlanes = 1;
  header.bmiHeader.biBitCount = 32;
  header.bmiHeader.biCompression = BI_RGB;
  std::uint8_t bgra[8] = {};
  sys::WindowDc screen(nullptr);
  ASSERT_EQ(::GetDIBits(screen.get(), color.get(), 0, 1, bgra, &header, DIB_RGB_COLORS), 1);
  // Red and blue change places, so 255,0,0,255 is read back as 0,0,255,255. The green stays at 255
  // beside an alpha of 128, which shows that colours are not multiplied by alpha.
  EXPECT_THAT(bgra, ElementsAre(0, 0, 255, 255, 0, 255, 0, 128));

  EXPECT_FALSE(icon_from_rgba(IconImage{}));
  EXPECT_FALSE(icon_from_rgba(IconImage{2, 2, {0, 0, 0, 0}})) << "too few pixels";
  // The buffer has the right length for 257 x 1 pixels, so the width alone is the reason for
  // refusal. The 2 x 2 image above has 4 bytes where 16 are needed.
  EXPECT_FALSE(icon_from_rgba(IconImage{257, 1, std::vector<std::uint8_t>(257 * 4)})) << "too wide";
}

}  // namespace
}  // namespace tovima::desktop
