// tovima.exe carries its version as a version resource, read back through the version API
// as Explorer's properties and the installer read it: the same version the program itself
// reports.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sys/utf16.h"

namespace tovima::app {
namespace {

std::vector<std::uint8_t> version_block(const std::wstring& program) {
  DWORD ignored = 0;
  const DWORD size = ::GetFileVersionInfoSizeW(program.c_str(), &ignored);
  if (size == 0) return {};
  std::vector<std::uint8_t> block(size);
  if (!::GetFileVersionInfoW(program.c_str(), 0, size, block.data())) return {};
  return block;
}

// The text of `name` in the first string table the translation list names.
std::string version_string(std::vector<std::uint8_t>& block, const std::wstring& name) {
  struct Translation {
    WORD language;
    WORD code_page;
  };
  Translation* translations = nullptr;
  UINT length = 0;
  if (!::VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations),
                        &length) ||
      length < sizeof(Translation)) {
    return "(no translation list)";
  }
  wchar_t table[16];
  swprintf(table, 16, L"%04x%04x", translations[0].language, translations[0].code_page);
  wchar_t* text = nullptr;
  if (!::VerQueryValueW(block.data(), (L"\\StringFileInfo\\" + std::wstring(table) + L"\\" + name).c_str(),
                        reinterpret_cast<void**>(&text), &length) ||
      text == nullptr) {
    return "(missing)";
  }
  return sys::to_utf8(text);
}

TEST(ProgramVersionWin, TheProgramCarriesItsVersionAsAVersionResource) {
  std::vector<std::uint8_t> block = version_block(sys::to_utf16(TOVIMA_EXE));
  ASSERT_FALSE(block.empty()) << TOVIMA_EXE << " has no version resource: " << ::GetLastError();

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(::VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  // 1.0.1 as the four 16-bit parts 1, 0, 1, 0.
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0x00010000u);
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0x00010000u);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

  EXPECT_EQ(version_string(block, L"ProductVersion"), "1.0.1");
  EXPECT_EQ(version_string(block, L"FileVersion"), "1.0.1");
  EXPECT_EQ(version_string(block, L"ProductName"), "Tovima");
  EXPECT_EQ(version_string(block, L"OriginalFilename"), "tovima.exe");
}

}  // namespace
}  // namespace tovima::app
