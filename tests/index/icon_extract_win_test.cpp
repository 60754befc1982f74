/*
 * Checks icon extraction against a live Windows system with two fixtures. IconExtract opens a COM
 * apartment and a temporary folder for each test, asks for icons by path, settings URI or
 * extension, and decodes the returned PNG to see that something in it is visible.
 * IconPixelsFromGdi builds GDI bitmaps and icons from known pixel values and compares the bytes
 * that bitmap_to_rgba and icon_to_rgba give back. The settings test changes SystemRoot for the
 * whole process, so it saves the value and restores it after a single call.
 */
#include "index/icon_extract.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <variant>

#include "base/env_var.h"
#include "index/icon_extract_win.h"
#include "index/png_reader.h"
#include "sys/com.h"
#include "sys/unique_handle.h"
#include "support/temp_dir.h"
#include "sys/utf16.h"

namespace tovima::index {
namespace {

namespace fs = std::filesystem;

std::string windows_folder() { return base::env_var("SystemRoot").value_or("C:\\windows"); }

// The PNG decoded, with at least one visible pixel; fails the test otherwise.
void expect_visible_png(const std::optional<std::string>& png) {
  // A fatal assertion here leaves only this helper, so the calling test carries on, for instance
  // with the next program in its loop.
  ASSERT_TRUE(png.has_value());
  test::PngReadResult read = test::read_png(*png);
  ASSERT_TRUE(std::holds_alternative<test::DecodedPng>(read)) << std::get<std::string>(read);
  const RgbaImage& image = std::get<test::DecodedPng>(read).image;
  EXPECT_GE(image.width, 16u);
  EXPECT_GE(image.height, 16u);
  bool visible = false;
  // Alpha is the fourth byte of each RGBA pixel, so the walk starts at 3 and steps by 4; a 16x16
  // image has its alphas at 3, 7 and so on up to 1023.
  for (std::size_t at = 3; at < image.pixels.size(); at += 4) visible = visible || image.pixels[at] != 0;
  EXPECT_TRUE(visible);
}

class IconExtract : public ::testing::Test {
 protected:
  // A fatal failure in SetUp makes GoogleTest skip the test body, so no test here asks for an icon
  // without a working apartment.
  void SetUp() override { ASSERT_TRUE(apartment_.ok()); }

  // Each test has a folder of its own: the tests run in parallel processes.
  std::string write_file(const std::string& name, const std::string& content) {
    return sys::to_utf8(folder_.write_file(name, content).wstring());
  }

  sys::ComApartment apartment_;
  tovima::test_support::TempDir folder_;
};

TEST_F(IconExtract, SystemProgramsHaveIcons) {
  for (const char* program : {"System32\\notepad.exe", "System32\\cmd.exe", "System32\\taskmgr.exe", "regedit.exe"}) {
    SCOPED_TRACE(program);
    expect_visible_png(extract_item_icon(windows_folder() + "\\" + program));
  }
}

TEST_F(IconExtract, ConsoleFileWrittenByTheTestHasAnIcon) {
  const std::string console = write_file("services.msc", "<?xml version=\"1.0\"?><MMC_ConsoleFile/>");
  expect_visible_png(extract_item_icon(console));
}

TEST_F(IconExtract, SettingsPagesTakeTheSettingsAppIcon) {
  // A Windows folder of our own whose "SystemSettings.exe" is a copy of Notepad.
  const fs::path root = folder_ / "Windows";
  fs::create_directories(root / "ImmersiveControlPanel");
  fs::copy_file(sys::to_utf16(windows_folder() + "\\System32\\notepad.exe"),
                root / "ImmersiveControlPanel" / "SystemSettings.exe");
  // Read before SystemRoot is overwritten, because both the restore and the final comparison need
  // the real folder.
  const std::string saved = windows_folder();
  ASSERT_TRUE(::SetEnvironmentVariableW(L"SystemRoot", root.wstring().c_str()));
  // Only the extraction runs while the variable is changed. The checks wait until it is restored,
  // so a failing one cannot leave the process pointing at the temporary folder.
  const std::optional<std::string> settings_icon = extract_item_icon("ms-settings:display");
  ::SetEnvironmentVariableW(L"SystemRoot", sys::to_utf16(saved).c_str());

  expect_visible_png(settings_icon);
  // The copy holds the same bytes as Notepad, so the two PNGs must be identical. Two missing icons
  // would compare equal as well, which the check above rules out.
  EXPECT_EQ(settings_icon, extract_item_icon(saved + "\\System32\\notepad.exe"));
}

TEST_F(IconExtract, MissingSourceWithoutExtensionHasNoIcon) {
  // The folder is new and this test writes nothing to it, so the path does not exist.
  EXPECT_FALSE(extract_item_icon(sys::to_utf8((folder_ / "no-such-tool").wstring())).has_value());
  EXPECT_FALSE(extract_item_icon("shell:AppsFolder\\NoSuch.App_0000000000000!App").has_value());
}

TEST_F(IconExtract, FileTypesHaveGenericIcons) {
  for (const char* extension : {"txt", "exe", "zzqx"}) {
    SCOPED_TRACE(extension);
    expect_visible_png(extract_type_icon(extension));
  }
}

// Icons built in memory, so the pixel values that come back are known.
class IconPixelsFromGdi : public ::testing::Test {
 protected:
  // A 32-bit top-down DIB section filled with one BGRA value.
  static sys::UniqueHbitmap make_bitmap(int width, int height, std::uint32_t bgra) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height puts the top row first in memory. At 32 bits a row needs no padding, so
    // one run over width * height values fills the image.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    sys::UniqueHbitmap bitmap(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    // The pixel memory belongs to the bitmap and is written only if creation succeeded; otherwise
    // the empty handle goes back to the caller.
    if (bitmap) {
      auto* pixels = static_cast<std::uint32_t*>(bits);
      for (int i = 0; i < width * height; ++i) pixels[i] = bgra;
    }
    return bitmap;
  }

  static sys::UniqueHicon make_icon(HBITMAP colour, HBITMAP mask) {
    // ICONINFO takes the mask before the colour bitmap, the reverse of this function's parameters.
    // CreateIconIndirect copies both bitmaps, so the caller still owns the ones it passed.
    ICONINFO info{TRUE, 0, 0, mask, colour};
    return sys::UniqueHicon(::CreateIconIndirect(&info));
  }
};

TEST_F(IconPixelsFromGdi, BitmapComesBackStraightRgba) {
  // Blue 0x20, green 0x40, red 0x60 premultiplied by alpha 0x80.
  const sys::UniqueHbitmap bitmap = make_bitmap(3, 2, 0x80604020u);
  ASSERT_TRUE(bitmap);
  const std::optional<RgbaImage> image = bitmap_to_rgba(bitmap.get());
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, 3u);
  EXPECT_EQ(image->height, 2u);
  ASSERT_EQ(image->pixels.size(), 24u);
  // (c * 255 + 64) / 128: 0x60 -> 191, 0x40 -> 128, 0x20 -> 64.
  EXPECT_EQ(image->pixels[0], 191);
  EXPECT_EQ(image->pixels[1], 128);
  EXPECT_EQ(image->pixels[2], 64);
  EXPECT_EQ(image->pixels[3], 128);
}

TEST_F(IconPixelsFromGdi, InvalidBitmapHandlesGiveNothing) {
  EXPECT_FALSE(bitmap_to_rgba(nullptr).has_value());
  // This handle is not null yet names no bitmap, so a plain null test would let it through.
  EXPECT_FALSE(bitmap_to_rgba(reinterpret_cast<HBITMAP>(-1)).has_value());
  EXPECT_FALSE(icon_to_rgba(nullptr).has_value());
}

TEST_F(IconPixelsFromGdi, IconWithAlphaKeepsIt) {
  const sys::UniqueHbitmap colour = make_bitmap(16, 16, 0xff0000ffu);  // opaque blue
  // If this all-white mask were used, every pixel would become transparent (255 - 255 = 0), so
  // alpha 255 in the result shows that the icon's own alpha won.
  const sys::UniqueHbitmap mask = make_bitmap(16, 16, 0x00ffffffu);
  const sys::UniqueHicon icon = make_icon(colour.get(), mask.get());
  ASSERT_TRUE(icon);
  const std::optional<RgbaImage> image = icon_to_rgba(icon.get());
  ASSERT_TRUE(image.has_value());
  ASSERT_EQ(image->pixels.size(), 16u * 16u * 4u);
  EXPECT_EQ((std::vector<std::uint8_t>(image->pixels.begin(), image->pixels.begin() + 4)),
            (std::vector<std::uint8_t>{0, 0, 255, 255}));
}

TEST_F(IconPixelsFromGdi, IconWithoutAlphaTakesItsMask) {
  const sys::UniqueHbitmap colour = make_bitmap(16, 16, 0x00102030u);  // alpha 0 everywhere
  const sys::UniqueHbitmap mask = make_bitmap(16, 16, 0x00000000u);    // black: opaque
  const sys::UniqueHicon icon = make_icon(colour.get(), mask.get());
  ASSERT_TRUE(icon);
  const std::optional<RgbaImage> image = icon_to_rgba(icon.get());
  ASSERT_TRUE(image.has_value());
  ASSERT_EQ(image->pixels.size(), 16u * 16u * 4u);
  // The mask's red of 0 gives alpha 255 - 0 = 255, and 0x10 in the first byte shows that red was
  // moved to the front.
  for (std::size_t at = 0; at < image->pixels.size(); at += 4) {
    ASSERT_EQ(image->pixels[at], 0x10);  // red
    ASSERT_EQ(image->pixels[at + 3], 255);
  }
}

}  // namespace
}  // namespace tovima::index
