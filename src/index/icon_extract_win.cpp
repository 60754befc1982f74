// Icons through the Windows shell: the image factory first (it knows Store apps and gives
// large, alpha-blended images), SHGetFileInfoW as the fallback for files and URIs it
// cannot render.
#include "index/icon_extract.h"

#include <windows.h>

#include <shellapi.h>
#include <shobjidl.h>

#include <string>
#include <utility>

#include "base/env_var.h"
#include "index/icon_extract_win.h"
#include "index/icon_pixels.h"
#include "index/icon_png.h"
#include "index/icon_source.h"
#include "index/path_exists.h"
#include "sys/com.h"
#include "sys/gdi_bitmap.h"
#include "sys/unique_handle.h"
#include "sys/utf16.h"

namespace tovima::index {
namespace {

constexpr SIZE k_icon_request_size{64, 64};

bool is_shell_path(std::string_view source) { return source.starts_with("shell:"); }

std::optional<RgbaImage> image_factory_rgba(const std::string& source) {
  sys::ComPtr<IShellItemImageFactory> factory;
  const std::wstring wide = sys::to_utf16(source);
  if (FAILED(::SHCreateItemFromParsingName(wide.c_str(), nullptr, IID_PPV_ARGS(factory.put())))) {
    return std::nullopt;
  }
  // Store apps only have their tile logo, not an icon: asking for the icon alone fails.
  const SIIGBF flags = is_shell_path(source) ? SIIGBF_BIGGERSIZEOK : SIIGBF_BIGGERSIZEOK | SIIGBF_ICONONLY;
  sys::UniqueHbitmap bitmap;
  if (FAILED(factory->GetImage(k_icon_request_size, flags, bitmap.put()))) return std::nullopt;
  std::optional<RgbaImage> image = bitmap_to_rgba(bitmap.get());
  // An image without a single visible pixel is no icon. Wine's factory, for one, answers
  // every request with a blank 1 x 1 bitmap; the fallback below then finds the real icon.
  if (image && !has_visible_pixel(*image)) return std::nullopt;
  return image;
}

// SHGetFileInfoW's icon for `path` with these attributes and flags (SHGFI_ICON added).
std::optional<RgbaImage> file_info_icon_rgba(const std::wstring& path, DWORD attributes, UINT flags) {
  SHFILEINFOW info{};
  ::SHGetFileInfoW(path.c_str(), attributes, &info, sizeof info, flags | SHGFI_ICON);
  if (info.hIcon == nullptr || info.hIcon == reinterpret_cast<HICON>(-1)) return std::nullopt;
  const sys::UniqueHicon icon(info.hIcon);
  return icon_to_rgba(icon.get());
}

}  // namespace

std::optional<RgbaImage> bitmap_to_rgba(HBITMAP bitmap) {
  std::optional<sys::BgraBits> bits = sys::read_bitmap_bits(bitmap);
  if (!bits) return std::nullopt;
  bgra_premultiplied_to_rgba(bits->bytes);
  return RgbaImage{bits->width, bits->height, std::move(bits->bytes)};
}

std::optional<RgbaImage> icon_to_rgba(HICON icon) {
  const std::optional<sys::IconBitmaps> bitmaps = sys::icon_bitmaps(icon);
  if (!bitmaps) return std::nullopt;
  std::optional<RgbaImage> colour = bitmap_to_rgba(bitmaps->colour.get());
  const std::optional<RgbaImage> mask = bitmap_to_rgba(bitmaps->mask.get());
  return combine_icon_mask(std::move(colour), mask);
}

std::optional<std::string> extract_item_icon(std::string_view item_source) {
  const std::string source =
      icon_source(item_source, base::env_var("SystemRoot"), [](std::string_view path) { return path_exists(path); });
  if (std::optional<RgbaImage> image = image_factory_rgba(source)) return rgba_to_png(*image);
  // "shell:" paths (Store apps) mean nothing to SHGetFileInfoW.
  if (is_shell_path(source)) return std::nullopt;
  if (std::optional<RgbaImage> image = file_info_icon_rgba(sys::to_utf16(source), 0, 0)) {
    return rgba_to_png(*image);
  }
  return std::nullopt;
}

std::optional<std::string> extract_type_icon(std::string_view extension) {
  std::string dummy = "dummy.";
  dummy.append(extension);
  std::optional<RgbaImage> image =
      file_info_icon_rgba(sys::to_utf16(dummy), FILE_ATTRIBUTE_NORMAL, SHGFI_USEFILEATTRIBUTES);
  if (!image) return std::nullopt;
  return rgba_to_png(*image);
}

}  // namespace tovima::index
