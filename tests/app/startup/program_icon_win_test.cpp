// tovima.exe carries the program icon as its first icon group, which Explorer and the
// taskbar show: read it back through the resource API, as the shell does.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "sys/unique_handle.h"
#include "sys/utf16.h"

namespace tovima::app {
namespace {

using sys::UniqueModule;

#pragma pack(push, 2)
// The layout of an RT_GROUP_ICON resource: a header, then one entry per image.
struct GroupIconHeader {
  WORD reserved;
  WORD type;  // 1 for icons
  WORD count;
};
struct GroupIconEntry {
  BYTE width;   // 0 stands for 256
  BYTE height;
  BYTE color_count;
  BYTE reserved;
  WORD planes;
  WORD bit_count;
  DWORD bytes_in_resource;
  WORD id;      // of the RT_ICON resource holding the image
};
#pragma pack(pop)

std::span<const std::uint8_t> resource_bytes(HMODULE module, LPCWSTR name, LPCWSTR type) {
  HRSRC found = ::FindResourceW(module, name, type);
  if (found == nullptr) return {};
  HGLOBAL loaded = ::LoadResource(module, found);
  if (loaded == nullptr) return {};
  return {static_cast<const std::uint8_t*>(::LockResource(loaded)), ::SizeofResource(module, found)};
}

TEST(ProgramIconWin, TheProgramCarriesTheIconInEverySizeTheShellAsksFor) {
  const UniqueModule program(::LoadLibraryExW(
      sys::to_utf16(TOVIMA_EXE).c_str(), nullptr,
      LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
  ASSERT_TRUE(program) << "cannot open " << TOVIMA_EXE << ": " << ::GetLastError();

  const auto group = resource_bytes(program.get(), MAKEINTRESOURCEW(1), RT_GROUP_ICON);
  ASSERT_GE(group.size(), sizeof(GroupIconHeader));
  GroupIconHeader header;
  std::memcpy(&header, group.data(), sizeof header);
  EXPECT_EQ(header.type, 1);
  ASSERT_EQ(group.size(), sizeof header + header.count * sizeof(GroupIconEntry));

  // The sizes as tools/render_icons.sh puts them into icon.ico: 32 first, 256 as 0.
  std::vector<int> widths;
  std::vector<GroupIconEntry> entries(header.count);
  std::memcpy(entries.data(), group.data() + sizeof header, header.count * sizeof(GroupIconEntry));
  for (const GroupIconEntry& entry : entries) widths.push_back(entry.width);
  EXPECT_EQ(widths, (std::vector<int>{32, 16, 24, 48, 64, 0}));

  // The 32 x 32 image, picked the way the shell picks one, becomes a 32 x 32 icon.
  const int id = ::LookupIconIdFromDirectoryEx(const_cast<PBYTE>(group.data()), TRUE, 32, 32,
                                               LR_DEFAULTCOLOR);
  ASSERT_NE(id, 0);
  const auto image = resource_bytes(program.get(), MAKEINTRESOURCEW(id), RT_ICON);
  ASSERT_FALSE(image.empty());
  const sys::UniqueHicon icon(::CreateIconFromResourceEx(
      const_cast<PBYTE>(image.data()), static_cast<DWORD>(image.size()), TRUE, 0x00030000, 32,
      32, LR_DEFAULTCOLOR));
  ASSERT_TRUE(icon);
  ICONINFO info{};
  ASSERT_TRUE(::GetIconInfo(icon.get(), &info));
  const sys::UniqueHbitmap color(info.hbmColor);
  const sys::UniqueHbitmap mask(info.hbmMask);
  BITMAP bitmap{};
  ASSERT_NE(::GetObjectW(color.get(), sizeof bitmap, &bitmap), 0);
  EXPECT_EQ(bitmap.bmWidth, 32);
  EXPECT_EQ(bitmap.bmHeight, 32);
  EXPECT_EQ(bitmap.bmBitsPixel, 32);
}

}  // namespace
}  // namespace tovima::app
