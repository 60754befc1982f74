// Item icons from the Windows shell, as PNG bytes. Windows build only (defined in
// icon_extract_win.cpp); the pixel and source rules it applies are in icon_pixels.h and
// icon_source.h.
//
// Threading: the shell's COM objects are used, so call these on a thread that has opened a
// COM apartment (apartment-threaded) for its lifetime; every object is released before
// returning.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tovima::index {

// The icon of an item's icon source (a file path, a "shell:" path or a URI such as an
// "ms-settings:" page) as PNG bytes, at the size the shell gives for 64 x 64 (not resized),
// or nothing when the shell has no icon for it.
std::optional<std::string> extract_item_icon(std::string_view source);

// The generic icon the shell shows for files with this extension (no file is needed), as
// PNG bytes; nothing when the shell gives none.
std::optional<std::string> extract_type_icon(std::string_view extension);

}  // namespace tovima::index
