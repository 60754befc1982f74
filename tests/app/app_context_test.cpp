/*
 * Pins down the application's built-in configuration: identity, launcher window, content security
 * policy, icons, updater settings and page permissions. The tests read one shared context built
 * from the embedded asset table and mostly compare it with literal values, so a deliberate change
 * of configuration has to be repeated here. Two values are worked out instead: the script hashes
 * in the policy are computed from the assets as they are served, and the updater's public key is
 * decoded to see that its parts agree.
 */
#include "app/app_context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>

#include "app/embedded_assets.h"
#include "desktop/assets/asset_lookup.h"
#include "support/sha256.h"

namespace tovima::app {
namespace {

// Built on the first call and kept until the process ends, so the tests can hold references into
// it. It is const, so no test can change what another one sees.
const AppContext& context() {
  static const AppContext built = app_context(embedded_asset_table());
  return built;
}

// Each character adds 6 bits and a byte is taken out as soon as 8 are waiting; count is the number
// of bits not yet used. For "TWFu", T (19) and W (22) make 1238 with count 12; shifting right by 4
// gives 77, "M", and 4 bits wait for the next character. Padding ends the text. Any other
// character outside the alphabet, a line break included, returns a marker that the callers' checks
// then reject.
std::string decode_base64(std::string_view text) {
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    if (c == '=') break;
    const std::size_t value = alphabet.find(c);
    if (value == std::string::npos) return "<not base64>";
    bits = (bits << 6) | static_cast<std::uint32_t>(value);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xff);
    }
  }
  return out;
}

TEST(AppContext, NamesTheProgram) {
  const AppIdentity& identity = context().identity;
  EXPECT_EQ(identity.product_name, "Tovima");
  EXPECT_EQ(identity.version, "1.0.1");
  EXPECT_EQ(identity.identifier, "com.sarvint.tovima");
  EXPECT_EQ(identity.package_name, "tovima");
  EXPECT_EQ(identity.package_description, "Launcher de busca de programas para Windows");
  EXPECT_EQ(identity.authors, (std::vector<std::string>{"Sarvint"}));
}

// The label "main" is also one of the window names the page permissions are granted to, so
// renaming the window affects that test too.
TEST(AppContext, DeclaresTheLauncherHiddenFramelessAndOnTop) {
  const desktop::WindowDeclaration& window = context().launcher_window;
  EXPECT_EQ(window.label, "main");
  EXPECT_EQ(window.page, "index.html");
  EXPECT_EQ(window.title, "Tovima");
  EXPECT_EQ(window.width, 640);
  EXPECT_EQ(window.height, 92);
  const std::pair<const char*, bool> flags[] = {
      {"centered", window.centered},        {"visible", window.visible},
      {"focused", window.focused},          {"decorations", window.decorations},
      {"transparent", window.transparent},  {"resizable", window.resizable},
      {"maximizable", window.maximizable},  {"minimizable", window.minimizable},
      {"closable", window.closable},        {"always on top", window.always_on_top},
      {"skip taskbar", window.skip_taskbar}, {"shadow", window.shadow},
  };
  const std::pair<const char*, bool> expected[] = {
      {"centered", true},     {"visible", false},      {"focused", false},
      {"decorations", false}, {"transparent", true},   {"resizable", false},
      {"maximizable", false}, {"minimizable", false},  {"closable", true},
      {"always on top", true}, {"skip taskbar", true}, {"shadow", false},
  };
  for (std::size_t i = 0; i < std::size(flags); ++i) {
    EXPECT_EQ(flags[i], expected[i]);
  }
  // The page is a path of the asset table.
  EXPECT_NE(desktop::find_asset(context().assets, "/" + window.page), nullptr);
}

TEST(AppContext, ServesTheSearchPageUnderItsPolicyWithTheThreeScriptHashes) {
  // Finds the first asset whose whole path matches the pattern and returns its hash as a policy
  // source, 'sha256-...' with the quotes. The file names carry an eight-character part that may
  // differ between builds, hence patterns instead of fixed names. When nothing matches, the
  // returned marker makes the policy comparison fail and shows which pattern was missing.
  auto hash_of = [](const char* pattern) {
    const std::regex re(pattern);
    for (const desktop::EmbeddedAsset& asset : context().assets.assets) {
      if (!std::regex_match(std::string(asset.path), re)) continue;
      // The hash is taken of the body the lookup returns, which is what a page is given, and not
      // of the table entry itself.
      const auto script = desktop::look_up_asset(context().assets, {}, asset.path);
      return "'sha256-" + test_support::base64(test_support::sha256(script.body)) + "'";
    }
    return std::string("<missing ") + pattern + ">";
  };
  // The policy is compared as one string, so the order of the hashes (i18n, main, settings) and
  // the spacing between the directives count as well.
  const std::string expected =
      "default-src 'self'; img-src 'self' data: asset: http://asset.localhost; "
      "style-src 'self' 'unsafe-inline'; script-src 'self' " +
      hash_of("/assets/i18n-[a-z0-9]{8}\\.js") + " " + hash_of("/assets/main-[a-z0-9]{8}\\.js") +
      " " + hash_of("/assets/settings-[a-z0-9]{8}\\.js");
  const auto page =
      desktop::look_up_asset(context().assets, context().security_policy, "/index.html");
  EXPECT_EQ(page.status, desktop::AssetStatus::Found);
  EXPECT_EQ(page.content_type, "text/html");
  EXPECT_EQ(page.content_security_policy, expected);
  // The settings page gets the same policy, with all three hashes, and not one narrowed to its own
  // scripts.
  EXPECT_EQ(desktop::look_up_asset(context().assets, context().security_policy, "/settings.html")
                .content_security_policy,
            expected);
}

TEST(AppContext, ListsTheBundleIconsAndHoldsTheWindowIcon) {
  EXPECT_EQ(std::vector<std::string_view>(context().bundle_icons.begin(), context().bundle_icons.end()),
            (std::vector<std::string_view>{"icons/32x32.png", "icons/128x128.png",
                                           "icons/128x128@2x.png", "icons/icon.icns",
                                           "icons/icon.ico"}));
  // 32 x 32 x 4 is 4,096: the size of raw pixels with four values each, not of a compressed image
  // file.
  EXPECT_EQ(context().default_window_icon.size(), 32u * 32u * 4u);
}

TEST(AppContext, ConfiguresTheUpdaterInTheFrameworksOrder) {
  const UpdaterSettings& updater = context().updater;
  // Fatal on a mismatch, because the next lines index the first endpoint.
  ASSERT_EQ(updater.endpoints.size(), 1u);
  EXPECT_TRUE(updater.endpoints[0].starts_with("https://"));
  EXPECT_TRUE(updater.endpoints[0].ends_with("/latest.json"));
  // The exact text is compared, so the order of the keys counts. The public key is taken from the
  // settings themselves; its form is tested separately. The /UPDATE switch is absent from these
  // arguments because Updater::create appends it.
  EXPECT_EQ(updater_settings_json(updater),
            "{\"endpoints\":[\"https://tovima.sarvint.com/releases/latest.json\"],\"pubkey\":\"" +
                updater.pubkey +
                "\",\"windows\":{\"installMode\":\"basicUi\",\"installerArgs\":"
                "[\"/VERYSILENT\",\"/SUPPRESSMSGBOXES\",\"/NORESTART\"]}}");
}

TEST(AppContext, CarriesAMinisignPublicKeyFileInItsOneLineForm) {
  const std::string& pubkey = context().updater.pubkey;
  // The decoded file has 113 bytes: 39 of fixed comment text, 16 hex digits, a line break, 56
  // base64 characters and another line break. Base64 turns every started group of 3 bytes into 4
  // characters, so 38 groups give 152.
  ASSERT_EQ(pubkey.size(), 152u);
  // The key file: a comment naming the key id, then base64 of "Ed", the id (8 bytes, the
  // comment's number little-endian) and the 32-byte Ed25519 key.
  const std::string file = decode_base64(pubkey);
  // The matches point into the decoded file's string, so that string must outlive them; the key id
  // is still read from them at the end.
  std::smatch parts;
  ASSERT_TRUE(std::regex_match(file, parts,
                               std::regex("untrusted comment: minisign public key ([0-9A-F]{16})\n"
                                          "([A-Za-z0-9+/]{56})\n")))
      << file;
  const std::string key = decode_base64(parts[2].str());
  // 56 characters of 6 bits are 336 bits, or 42 bytes: 2 for "Ed", 8 for the id and 32 for the
  // key.
  ASSERT_EQ(key.size(), 42u);
  EXPECT_EQ(key.substr(0, 2), "Ed");
  std::string id_hex;
  // Bytes 2 to 9 hold the id with its lowest byte first, so walking backwards writes the number in
  // reading order. The casts keep a byte of 0x80 or more from becoming a negative index where char
  // is signed; 0xA5 gives "A" and then "5".
  for (int i = 9; i >= 2; --i) {
    static const char digits[] = "0123456789ABCDEF";
    id_hex += digits[static_cast<std::uint8_t>(key[i]) >> 4];
    id_hex += digits[static_cast<std::uint8_t>(key[i]) & 15];
  }
  EXPECT_EQ(id_hex, parts[1].str());
}

TEST(AppContext, GrantsThePagesTheirWindowOperationsInBothWindows) {
  const PagePermissionGrants& grants = context().page_permissions;
  EXPECT_EQ(std::vector<std::string_view>(grants.windows.begin(), grants.windows.end()),
            (std::vector<std::string_view>{"main", "settings"}));
  EXPECT_TRUE(grants.local_pages_only);
  auto granted = [&](std::string_view operation) {
    return std::find(grants.operations.begin(), grants.operations.end(), operation) !=
           grants.operations.end();
  };
  // What the pages use: subscribing, the search page's size, the settings page's show,
  // focus and close, and dragging from a drag region.
  for (std::string_view used : {"event:listen", "window:scale-factor", "window:inner-size",
                                "window:set-size", "window:show", "window:set-focus",
                                "window:close", "window:start-dragging"}) {
    EXPECT_TRUE(granted(used)) << used;
  }
  // The shortcuts and start with Windows change only through the program's settings.
  for (std::string_view operation : grants.operations) {
    // Matching by prefix refuses every operation of these two groups, including ones added later,
    // without listing them.
    EXPECT_FALSE(operation.starts_with("global-shortcut") || operation.starts_with("autostart"))
        << operation;
  }
}

}  // namespace
}  // namespace tovima::app
