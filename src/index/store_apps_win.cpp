// Enumerates the shell's Applications folder ("shell:AppsFolder"), which lists every
// installed app, packaged or not, with its application user model id as parsing name.
#include <windows.h>

#include <shlobj.h>
#include <shobjidl.h>

#include <array>
#include <optional>
#include <string>

#include "index/store_apps.h"
#include "sys/com.h"
#include "sys/unique_handle.h"
#include "sys/utf16.h"

namespace tovima::index {
namespace {

constexpr ULONG batch_size = 16;

// A display name of the item; nothing when the shell has none or it does not decode.
std::optional<std::string> display_name(IShellItem* item, SIGDN form) {
  sys::UniqueCoTaskMem<wchar_t> text;
  if (FAILED(item->GetDisplayName(form, text.put())) || !text) return std::nullopt;
  return sys::to_utf8_strict(text.get());
}

void append_item(IShellItem* item, std::vector<AppsFolderItem>& items) {
  std::optional<std::string> name = display_name(item, SIGDN_NORMALDISPLAY);
  if (!name) return;
  std::optional<std::string> parsing = display_name(item, SIGDN_DESKTOPABSOLUTEPARSING);
  if (!parsing) return;
  items.push_back(make_apps_folder_item(std::move(*name), std::move(*parsing)));
}

}  // namespace

std::vector<AppsFolderItem> enumerate_apps_folder() {
  std::vector<AppsFolderItem> items;
  sys::ComPtr<IShellItem> folder;
  if (FAILED(
          SHCreateItemFromParsingName(L"shell:AppsFolder", nullptr, IID_PPV_ARGS(folder.put())))) {
    return items;
  }
  sys::ComPtr<IEnumShellItems> enumerator;
  if (FAILED(folder->BindToHandler(nullptr, BHID_EnumItems, IID_PPV_ARGS(enumerator.put())))) {
    return items;
  }
  for (;;) {
    std::array<IShellItem*, batch_size> fetched_items{};
    ULONG fetched = 0;
    const HRESULT result = enumerator->Next(batch_size, fetched_items.data(), &fetched);
    // Own whatever came back before looking at the result, so every item is released
    // before the next batch is fetched.
    std::array<sys::ComPtr<IShellItem>, batch_size> batch;
    for (ULONG i = 0; i < fetched && i < batch_size; ++i) batch[i].reset(fetched_items[i]);
    if (FAILED(result) || fetched == 0) break;
    for (ULONG i = 0; i < fetched && i < batch_size; ++i) {
      if (batch[i]) append_item(batch[i].get(), items);
    }
  }
  return items;
}

}  // namespace tovima::index
