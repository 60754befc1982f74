/*
 * Keeps a list of notification-area icons and turns mouse messages on them into handler calls. An
 * entry of icons_ holds a declaration, the native menu built from it and a number that, with the
 * owner window, names the icon to the shell. create fills the list; on_callback finds the entry by
 * its number, runs the icon handler and may then open the menu, whose chosen command goes through
 * choose to the menu handler. The native and the declared menu must keep the same items in the
 * same order, since a command id stands for a position in both.
 */
#include "desktop/framework/tray_icons_win.h"

#include <shellapi.h>

#include <algorithm>
#include <cstring>

#include "sys/utf16.h"
#include "sys/win32_error.h"

namespace tovima::desktop {
namespace {

constexpr std::uint32_t kLargestIconSide = 256;

// Builds the popup menu; command ids are item positions plus one (0 means "nothing").
UniqueHmenu build_menu(const Menu& menu) {
  UniqueHmenu popup(::CreatePopupMenu());
  if (!popup) return popup;
  for (std::size_t i = 0; i < menu.size(); ++i) {
    const MenuItem& item = menu[i];
    // A separator gets no id but still uses up a position: for Open, separator, Quit the ids are 1
    // and 3, and 3 leads back to index 2.
    if (item.kind == MenuItem::Kind::Separator) {
      ::AppendMenuW(popup.get(), MF_SEPARATOR, 0, nullptr);
      continue;
    }
    std::string label = item.text;
    // Windows sets the text after a tab apart in its own column, where menus show their shortcuts.
    if (!item.accelerator.empty()) label += "\t" + item.accelerator;
    ::AppendMenuW(popup.get(), MF_STRING | (item.enabled ? MF_ENABLED : MF_GRAYED), i + 1,
                  sys::to_utf16(label).c_str());
  }
  return popup;
}

// The shell knows an icon by the pair of window and number, so adding and deleting must both start
// from this same pair.
NOTIFYICONDATAW icon_data(HWND owner, UINT number) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = owner;
  data.uID = number;
  return data;
}

// A double click counts as Down, so it does not open the menu in on_callback. A move keeps the
// default button and state, which carry no meaning there.
std::optional<TrayIconEvent> event_for(LPARAM mouse_message) {
  TrayIconEvent event;
  switch (static_cast<UINT>(mouse_message)) {
    case WM_LBUTTONDOWN: return TrayIconEvent{TrayIconEvent::Kind::Click, MouseButton::Left, ButtonState::Down};
    case WM_LBUTTONUP: return TrayIconEvent{TrayIconEvent::Kind::Click, MouseButton::Left, ButtonState::Up};
    case WM_RBUTTONDOWN: return TrayIconEvent{TrayIconEvent::Kind::Click, MouseButton::Right, ButtonState::Down};
    case WM_RBUTTONUP: return TrayIconEvent{TrayIconEvent::Kind::Click, MouseButton::Right, ButtonState::Up};
    case WM_MBUTTONDOWN: return TrayIconEvent{TrayIconEvent::Kind::Click, MouseButton::Middle, ButtonState::Down};
    case WM_MBUTTONUP: return TrayIconEvent{TrayIconEvent::Kind::Click, MouseButton::Middle, ButtonState::Up};
    case WM_LBUTTONDBLCLK: return TrayIconEvent{TrayIconEvent::Kind::DoubleClick, MouseButton::Left, ButtonState::Down};
    case WM_RBUTTONDBLCLK: return TrayIconEvent{TrayIconEvent::Kind::DoubleClick, MouseButton::Right, ButtonState::Down};
    case WM_MOUSEMOVE: event.kind = TrayIconEvent::Kind::Move; return event;
    default: return std::nullopt;
  }
}

}  // namespace

sys::UniqueHicon icon_from_rgba(const IconImage& image) {
  // The byte count must match exactly, because the copy loop below trusts it for both buffers.
  // Widening to size_t comes before the multiplication: 16 by 16 pixels need 1024 bytes.
  if (image.width == 0 || image.height == 0 || image.width > kLargestIconSide ||
      image.height > kLargestIconSide ||
      image.rgba.size() != std::size_t{image.width} * image.height * 4) {
    return {};
  }
  BITMAPV5HEADER header{};
  header.bV5Size = sizeof header;
  header.bV5Width = static_cast<LONG>(image.width);
  header.bV5Height = -static_cast<LONG>(image.height);  // rows top to bottom
  header.bV5Planes = 1;
  header.bV5BitCount = 32;
  header.bV5Compression = BI_BITFIELDS;
  // The masks describe a little-endian 32-bit pixel, so the bytes lie in memory as blue, green,
  // red, alpha.
  header.bV5RedMask = 0x00FF0000;
  header.bV5GreenMask = 0x0000FF00;
  header.bV5BlueMask = 0x000000FF;
  header.bV5AlphaMask = 0xFF000000;
  void* bits = nullptr;
  sys::WindowDc screen(nullptr);
  sys::UniqueHbitmap color(::CreateDIBSection(screen.get(), reinterpret_cast<BITMAPINFO*>(&header),
                                              DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!color || bits == nullptr) return {};
  auto* out = static_cast<std::uint8_t*>(bits);
  // Rows of 32-bit pixels need no padding, so one running index covers the whole image.
  for (std::size_t i = 0; i < image.rgba.size(); i += 4) {  // RGBA to BGRA
    out[i] = image.rgba[i + 2];
    out[i + 1] = image.rgba[i + 1];
    out[i + 2] = image.rgba[i];
    out[i + 3] = image.rgba[i + 3];
  }
  sys::UniqueHbitmap mask(::CreateBitmap(static_cast<int>(image.width),
                                         static_cast<int>(image.height), 1, 1, nullptr));
  if (!mask) return {};
  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmMask = mask.get();
  info.hbmColor = color.get();
  // CreateIconIndirect copies both bitmaps, so color and mask can be released on return.
  return sys::UniqueHicon(::CreateIconIndirect(&info));
}

TrayIcons::~TrayIcons() {
  for (const auto& icon : icons_) {
    NOTIFYICONDATAW data = icon_data(owner_, icon->number);
    ::Shell_NotifyIconW(NIM_DELETE, &data);
  }
}

TrayIcons::Icon* TrayIcons::find(std::string_view id) const {
  for (const auto& icon : icons_) {
    if (icon->declaration.id == id) return icon.get();
  }
  return nullptr;
}

bool TrayIcons::add(const Icon& icon) const {
  NOTIFYICONDATAW data = icon_data(owner_, icon.number);
  data.uFlags = NIF_MESSAGE | NIF_TIP;
  data.uCallbackMessage = kTrayCallbackMessage;
  // Without an image the icon is still added, and NIF_ICON stays unset so that the shell does not
  // read hIcon.
  if (icon.image) {
    data.uFlags |= NIF_ICON;
    data.hIcon = icon.image.get();
  }
  const std::wstring tip = sys::to_utf16(icon.declaration.tooltip);
  // One place is held back for the terminating zero, which the zeroed structure already supplies;
  // a longer tooltip is cut.
  const std::size_t room = sizeof data.szTip / sizeof data.szTip[0] - 1;
  std::memcpy(data.szTip, tip.data(), std::min(tip.size(), room) * sizeof(wchar_t));
  return ::Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
}

Status TrayIcons::create(TrayIconDeclaration declaration) {
  if (exists(declaration.id)) {
    return Status::failure("a tray icon with the id " + declaration.id + " already exists");
  }
  auto icon = std::make_unique<Icon>();
  icon->number = next_number_;
  // An image that cannot be converted leaves the icon without one.
  if (declaration.icon) icon->image = icon_from_rgba(*declaration.icon);
  // Built before the declaration is moved from below.
  icon->menu = build_menu(declaration.menu);
  if (!icon->menu) return Status::failure(sys::Win32Error::last().message());
  icon->declaration = std::move(declaration);
  // The entry joins icons_ only after the shell has accepted it, so a failed create leaves the
  // list and next_number_ as they were.
  if (!add(*icon)) return Status::failure("the notification area refused the tray icon");
  ++next_number_;
  icons_.push_back(std::move(icon));
  return {};
}

Status TrayIcons::set_menu(std::string_view id, const Menu& menu) {
  Icon* icon = find(id);
  if (icon == nullptr) return Status::failure("no tray icon with the id " + std::string(id));
  // The new menu is complete before the old one is dropped; on failure the icon keeps its old menu
  // and declaration.
  UniqueHmenu popup = build_menu(menu);
  if (!popup) return Status::failure(sys::Win32Error::last().message());
  icon->menu = std::move(popup);
  icon->declaration.menu = menu;
  return {};
}

void TrayIcons::on_callback(App& app, WPARAM number, LPARAM mouse_message) {
  Icon* icon = nullptr;
  for (const auto& candidate : icons_) {
    if (candidate->number == number) icon = candidate.get();
  }
  if (icon == nullptr) return;
  const std::optional<TrayIconEvent> event = event_for(mouse_message);
  if (!event) return;
  // Copied: the handler may replace the menu or the icon's declaration.
  const TrayIconHandler on_icon_event = icon->declaration.on_icon_event;
  if (on_icon_event) on_icon_event(app, *event);
  // Read after the handler has run, so a change it makes to menu_on_left_click counts for this
  // very click. The menu opens on release, not on press.
  const bool opens_menu = event->kind == TrayIconEvent::Kind::Click && event->state == ButtonState::Up &&
                          (event->button == MouseButton::Right ||
                           (event->button == MouseButton::Left && icon->declaration.menu_on_left_click));
  if (opens_menu) open_menu(app, *icon);
}

void TrayIcons::open_menu(App& app, Icon& icon) {
  POINT at{};
  ::GetCursorPos(&at);
  // The menu closes when the user clicks elsewhere only if our window is in front.
  ::SetForegroundWindow(owner_);
  // The call returns only when the menu has closed. TPM_RETURNCMD makes it return the chosen id,
  // or 0 when the user picks nothing, instead of sending WM_COMMAND to the owner.
  const UINT command = static_cast<UINT>(::TrackPopupMenu(
      icon.menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, owner_, nullptr));
  ::PostMessageW(owner_, WM_NULL, 0, 0);
  if (command != 0) choose(app, icon.declaration.id, command - 1);
}

std::optional<UINT> TrayIcons::number_of(std::string_view id) const {
  const Icon* icon = find(id);
  if (icon == nullptr) return std::nullopt;
  return icon->number;
}

// Looks the icon up afresh and checks the index, since messages handled while the menu was open
// may have changed the declaration. Separators, disabled items and unknown ids are ignored.
void TrayIcons::choose(App& app, std::string_view id, std::size_t index) {
  Icon* icon = find(id);
  if (icon == nullptr || index >= icon->declaration.menu.size()) return;
  const MenuItem& item = icon->declaration.menu[index];
  if (item.kind != MenuItem::Kind::Text || !item.enabled) return;
  // Both are copied because the handler may call set_menu, which replaces the vector that item
  // refers to.
  const std::string item_id = item.id;
  const MenuHandler on_menu = icon->declaration.on_menu;
  if (on_menu) on_menu(app, item_id);
}

// Registers the icons with the shell again under their old numbers, as is needed when the taskbar
// has been created anew. Entries and menus stay untouched, and an icon the shell refuses remains
// in the list.
void TrayIcons::add_all_again() {
  for (const auto& icon : icons_) add(*icon);
}

// Reads the native menu rather than the declaration, so the texts include the tab and accelerator
// that build_menu appended. An unknown id gives nothing, an empty menu an empty list.
std::optional<std::vector<std::string>> TrayIcons::menu_texts(std::string_view id) const {
  const Icon* icon = find(id);
  if (icon == nullptr) return std::nullopt;
  std::vector<std::string> texts;
  const int count = ::GetMenuItemCount(icon->menu.get());
  for (int i = 0; i < count; ++i) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STRING;
    wchar_t buffer[256] = {};
    info.dwTypeData = buffer;
    // Tells the system how much room the buffer has; a longer text comes back cut.
    info.cch = 255;
    ::GetMenuItemInfoW(icon->menu.get(), static_cast<UINT>(i), TRUE, &info);
    texts.push_back((info.fType & MFT_SEPARATOR) ? std::string("-") : sys::to_utf8(buffer));
  }
  return texts;
}

}  // namespace tovima::desktop
