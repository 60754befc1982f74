// Arbitrary bytes as the update endpoint's answer: reading must never crash, hang or
// allocate without bound, and anything accepted must name an https package and a version
// that compares equal to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "update/release_description.h"
#include "update/semver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto result = tovima::update::parse_release_description(text);
  if (result) {
    const tovima::update::ReleaseDescription& release = result.value();
    const auto version = tovima::update::parse_semantic_version(release.version);
    if (!version || tovima::update::compare_versions(*version, *version) != 0) std::abort();
    if (release.url.host.empty() || release.url.path_and_query.empty() || release.url.path_and_query[0] != '/') {
      std::abort();
    }
    if (!tovima::update::parse_https_url(release.url.text())) std::abort();
  }
  // The same bytes as a version text and as an address.
  (void)tovima::update::parse_semantic_version(text);
  (void)tovima::update::parse_https_url(text);
  return 0;
}
