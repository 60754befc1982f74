// The asset table as the build generated it, checked against the files that Vite wrote
// (TOVIMA_UI_DIST) and the icons rendered from the program icon (TOVIMA_ICONS_DIR): the
// same test runs natively and, on the Windows build's own table, under Wine.
#include "app/embedded_assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <variant>

#include "base/file_io.h"
#include "desktop/assets/asset_lookup.h"
#include "index/png_reader.h"
#include "support/sha256.h"

namespace tovima::app {
namespace {

namespace fs = std::filesystem;

// Every file of the pages' build, by its served path.
std::map<std::string, std::string> built_files() {
  std::map<std::string, std::string> files;
  const fs::path root(TOVIMA_UI_DIST);
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    std::string path = "/" + entry.path().lexically_relative(root).generic_string();
    files[path] = base::read_file(entry.path()).value_or("<unreadable>");
  }
  return files;
}

std::string served_body(std::string_view path) {
  const desktop::AssetResponse response =
      desktop::look_up_asset(embedded_asset_table(), {}, path);
  EXPECT_EQ(response.status, desktop::AssetStatus::Found) << path;
  return response.body;
}

std::string path_matching(const char* pattern) {
  const std::regex re(pattern);
  std::string found;
  for (const desktop::EmbeddedAsset& asset : embedded_asset_table().assets) {
    if (std::regex_match(std::string(asset.path), re)) {
      EXPECT_EQ(found, "") << "two entries match " << pattern;
      found = asset.path;
    }
  }
  EXPECT_NE(found, "") << "no entry matches " << pattern;
  return found;
}

TEST(EmbeddedAssets, HoldExactlyTheEightFilesOfThePages) {
  const char* patterns[] = {
      "/index\\.html",
      "/settings\\.html",
      "/assets/main-[a-z0-9]{8}\\.js",
      "/assets/settings-[a-z0-9]{8}\\.js",
      "/assets/i18n-[a-z0-9]{8}\\.js",
      "/assets/main-[a-z0-9]{8}\\.css",
      "/assets/settings-[a-z0-9]{8}\\.css",
      "/assets/128x128-[a-z0-9]{8}\\.png",
  };
  for (const char* pattern : patterns) path_matching(pattern);
  EXPECT_EQ(embedded_asset_table().assets.size(), std::size(patterns));
}

TEST(EmbeddedAssets, DecodeToExactlyTheBytesThePagesBuildWrote) {
  const auto files = built_files();
  ASSERT_EQ(files.size(), embedded_asset_table().assets.size());
  for (const auto& [path, bytes] : files) {
    SCOPED_TRACE(path);
    EXPECT_EQ(served_body(path), bytes);
  }
}

TEST(EmbeddedAssets, AreBrotliStreamsWithA22BitWindowThePictureStoredAsItIs) {
  for (const desktop::EmbeddedAsset& asset : embedded_asset_table().assets) {
    SCOPED_TRACE(std::string(asset.path));
    ASSERT_FALSE(asset.brotli_stream.empty());
    // RFC 7932 9.1: the first bit 1 and the next three 101 (17 + 5) mean a 22-bit window.
    EXPECT_EQ(asset.brotli_stream[0] & 0x0f, 0x0b);
  }
  // The picture: one uncompressed meta-block whose bytes start at the fourth byte (after
  // the window bits, the meta-block header and the padding) and are the PNG itself.
  const std::string png_path = path_matching("/assets/128x128-[a-z0-9]{8}\\.png");
  const desktop::EmbeddedAsset* png = desktop::find_asset(embedded_asset_table(), png_path);
  ASSERT_NE(png, nullptr);
  const std::string file = built_files().at(png_path);
  ASSERT_EQ(png->brotli_stream.size(), file.size() + 4);
  EXPECT_EQ(std::string(png->brotli_stream.begin() + 3, png->brotli_stream.end() - 1), file);
}

TEST(EmbeddedAssets, ScriptHashesAreTheSha256OfTheServedScriptsInOrder) {
  const char* scripts[] = {
      "/assets/i18n-[a-z0-9]{8}\\.js",      // the shared module
      "/assets/main-[a-z0-9]{8}\\.js",      // the search page script
      "/assets/settings-[a-z0-9]{8}\\.js",  // the settings page script
  };
  const auto hashes = embedded_asset_table().global_script_hashes;
  ASSERT_EQ(hashes.size(), std::size(scripts));
  for (std::size_t i = 0; i < hashes.size(); ++i) {
    SCOPED_TRACE(scripts[i]);
    const std::string body = served_body(path_matching(scripts[i]));
    EXPECT_EQ(hashes[i], "'sha256-" + test_support::base64(test_support::sha256(body)) + "'");
    EXPECT_EQ(hashes[i].size(), 53u);
  }
  // A script changed after the build no longer matches its hash.
  const std::string changed = served_body(path_matching(scripts[0])) + " ";
  EXPECT_NE(hashes[0], "'sha256-" + test_support::base64(test_support::sha256(changed)) + "'");
}

TEST(EmbeddedAssets, PagesHaveNoScriptsOfTheirOwn) {
  const auto pages = embedded_asset_table().page_script_hashes;
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].page, "/settings.html");
  EXPECT_TRUE(pages[0].hashes.empty());
  EXPECT_EQ(pages[1].page, "/index.html");
  EXPECT_TRUE(pages[1].hashes.empty());
}

TEST(EmbeddedAssets, EachPageLoadsItsScriptAndTheSharedModuleByTheirHashedNames) {
  struct Case {
    const char* page;
    const char* script;
    const char* style;
  };
  const Case cases[] = {
      {"/index.html", "/assets/main-[a-z0-9]{8}\\.js", "/assets/main-[a-z0-9]{8}\\.css"},
      {"/settings.html", "/assets/settings-[a-z0-9]{8}\\.js",
       "/assets/settings-[a-z0-9]{8}\\.css"},
  };
  const std::string shared = path_matching("/assets/i18n-[a-z0-9]{8}\\.js");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    const std::string html = served_body(c.page);
    EXPECT_NE(html.find("<script type=\"module\" crossorigin src=\"" + path_matching(c.script) + "\">"),
              std::string::npos);
    EXPECT_NE(html.find("<link rel=\"modulepreload\" crossorigin href=\"" + shared + "\">"),
              std::string::npos);
    EXPECT_NE(html.find("href=\"" + path_matching(c.style) + "\""), std::string::npos);
    // No inline script: every script element names its source.
    const std::regex script_tag("<script\\b[^>]*>");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), script_tag);
         it != std::sregex_iterator(); ++it) {
      EXPECT_NE(it->str().find(" src=\"/assets/"), std::string::npos) << it->str();
    }
  }
  // Both page scripts import the shared module rather than carrying a copy of it.
  const std::string module_name = shared.substr(std::string("/assets/").size());
  for (const char* script : {cases[0].script, cases[1].script}) {
    EXPECT_NE(served_body(path_matching(script)).find("./" + module_name), std::string::npos)
        << script;
  }
}

TEST(DefaultWindowIcon, IsThe32PixelRenderingOfTheProgramIcon) {
  const auto png = base::read_file(fs::path(TOVIMA_ICONS_DIR) / "32x32.png");
  ASSERT_TRUE(png.has_value());
  const auto decoded = test::read_png(*png);
  ASSERT_TRUE(std::holds_alternative<test::DecodedPng>(decoded))
      << std::get<std::string>(decoded);
  const index::RgbaImage& expected = std::get<test::DecodedPng>(decoded).image;
  ASSERT_EQ(expected.width, 32u);
  ASSERT_EQ(expected.height, 32u);
  const auto icon = default_window_icon_rgba();
  EXPECT_TRUE(std::equal(icon.begin(), icon.end(), expected.pixels.begin(), expected.pixels.end()));

  // And it is the drawing: a clear corner, the blue tile inside the lens, the white ring.
  auto pixel = [&](int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * 32 + x) * 4;
    return std::array<int, 4>{icon[at], icon[at + 1], icon[at + 2], icon[at + 3]};
  };
  EXPECT_EQ(pixel(0, 0)[3], 0);
  EXPECT_EQ(pixel(14, 14), (std::array<int, 4>{0x2f, 0x5b, 0xd8, 255}));
  EXPECT_EQ(pixel(14, 8), (std::array<int, 4>{255, 255, 255, 255}));
}

}  // namespace
}  // namespace tovima::app
