/*
 * Builds the asset table that serves the bridge test's page and script. Each text is wrapped in a
 * Brotli stream that copies it uncompressed, so no compressor is needed, and the table pairs that
 * stream with a path and the plain text's size. The first call builds everything; later calls
 * reuse it.
 */
#include "page_host/bridge_test_pages.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tovima::page_host {
namespace {

constexpr std::string_view page = R"html(<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Bridge test</title>
<script src="/bridge-test.js"></script>
<script>window.inlineScriptRan = true;</script>
<script src="https://elsewhere.invalid/foreign.js"></script>
</head>
<body>
<div id="region" data-tovima-drag-region style="width:200px;height:40px">
  <span id="inside">not a region itself</span>
</div>
<div id="valued" data-tovima-drag-region="yes" style="width:200px;height:40px">a value</div>
<p id="plain">plain text</p>
</body>
</html>
)html";

constexpr std::string_view script = R"js(window.pageScriptRan = true;
window.refused = [];
document.addEventListener('securitypolicyviolation', (event) => {
  window.refused.push({ directive: event.effectiveDirective, blocked: event.blockedURI });
});
)js";

// A Brotli stream (RFC 7932) that stores `text` as it is: the 22-bit window header, one
// uncompressed meta-block of at most 64 KiB, and an empty last meta-block.
std::vector<std::uint8_t> stored_stream(std::string_view text) {
  // The format stores the length minus one in 16 bits, starting at bit 7 of the first byte. A
  // 300-byte text gives 299, so the three bytes are 8b 95 80.
  const std::size_t length_minus_one = text.size() - 1;  // the texts here are never empty
  std::vector<std::uint8_t> out = {
      static_cast<std::uint8_t>(0x0b | ((length_minus_one & 1) << 7)),
      static_cast<std::uint8_t>((length_minus_one >> 1) & 0xff),
      static_cast<std::uint8_t>(((length_minus_one >> 9) & 0x7f) | 0x80),
  };
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0x03);
  return out;
}

// Members initialise in declaration order, so both streams must stand before the assets built from
// them.
struct Pages {
  std::vector<std::uint8_t> page_stream = stored_stream(page);
  std::vector<std::uint8_t> script_stream = stored_stream(script);
  std::array<desktop::EmbeddedAsset, 2> assets = {{
      {"/bridge-test.js", script_stream, script.size()},
      {"/bridge.html", page_stream, page.size()},
  }};
};

// 65536 bytes encode as 0xffff; one byte more would not fit the 16-bit length.
static_assert(page.size() <= 0x10000 && script.size() <= 0x10000, "one meta-block each");

}  // namespace

desktop::AssetTable bridge_test_pages() {
  static const Pages pages;
  return {pages.assets, {}, {}};
}

}  // namespace tovima::page_host
