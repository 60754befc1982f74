// The application's tray icons (Shell_NotifyIconW) with their popup menus. Icon mouse
// messages come to the framework's loop window, which hands them here; the menu opens on a
// right click (and on a left click when declared so). When Explorer restarts, its
// "TaskbarCreated" broadcast makes every icon be added again. Main thread only.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/framework/app.h"
#include "desktop/framework/hwnd_win.h"
#include "sys/unique_handle.h"

namespace tovima::desktop {

// An HICON from 32-bit RGBA pixels; nothing when the image is empty, too large (over
// 256 x 256) or its pixel count does not match its size.
sys::UniqueHicon icon_from_rgba(const IconImage& image);

class TrayIcons {
 public:
  explicit TrayIcons(HWND owner) : owner_(owner) {}
  TrayIcons(const TrayIcons&) = delete;
  TrayIcons& operator=(const TrayIcons&) = delete;
  ~TrayIcons();

  Status create(TrayIconDeclaration declaration);
  bool exists(std::string_view id) const { return find(id) != nullptr; }
  Status set_menu(std::string_view id, const Menu& menu);

  // kTrayCallbackMessage: `number` is the icon's, `mouse_message` the mouse message.
  void on_callback(App& app, WPARAM number, LPARAM mouse_message);
  // Explorer started again: add every icon anew.
  void add_all_again();

  // What the popup menu of an icon holds: one text per item, "text\taccelerator" for text
  // items and "-" for separators; nothing when there is no such icon. For tests.
  std::optional<std::vector<std::string>> menu_texts(std::string_view id) const;
  // The number the shell's messages about the icon carry. For tests.
  std::optional<UINT> number_of(std::string_view id) const;
  // Acts as if the user chose the item at `index` of the icon's menu. For tests.
  void choose(App& app, std::string_view id, std::size_t index);

 private:
  struct Icon {
    TrayIconDeclaration declaration;
    UINT number = 0;
    sys::UniqueHicon image;
    UniqueHmenu menu;
  };
  Icon* find(std::string_view id) const;
  bool add(const Icon& icon) const;
  void open_menu(App& app, Icon& icon);

  HWND owner_;
  std::vector<std::unique_ptr<Icon>> icons_;
  UINT next_number_ = 1;
};

}  // namespace tovima::desktop
