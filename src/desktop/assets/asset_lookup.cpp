/*
 * Turns a request path into a response: the entry is found, its stream decoded afresh for each
 * request, and a content type chosen from the extension. HTML also gets its policy text. The
 * response starts as NotFound and is filled only after decoding has succeeded, so the early
 * returns carry no body.
 */
#include "desktop/assets/asset_lookup.h"

#include <utility>

#include "base/ascii.h"
#include "base/brotli.h"

namespace tovima::desktop {
namespace {

struct ContentType {
  // Written with its dot, the form in which extension_of returns it.
  std::string_view extension;
  std::string_view type;
};

// The kinds of file a Vite build of our pages can hold.
constexpr ContentType content_types[] = {
    {".html", "text/html"},       {".js", "text/javascript"},  {".mjs", "text/javascript"},
    {".css", "text/css"},         {".json", "application/json"}, {".png", "image/png"},
    {".svg", "image/svg+xml"},    {".ico", "image/x-icon"},    {".jpg", "image/jpeg"},
    {".jpeg", "image/jpeg"},      {".gif", "image/gif"},       {".webp", "image/webp"},
    {".woff2", "font/woff2"},     {".woff", "font/woff"},      {".txt", "text/plain"},
};

// Gives the extension with its dot, or an empty view when the last dot belongs to a folder: in
// "/v1.2/readme" the dot is at 3, before the slash at 5.
std::string_view extension_of(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  return path.substr(dot);
}

}  // namespace

std::string_view content_type_for(std::string_view path) {
  const std::string_view extension = extension_of(path);
  for (const ContentType& known : content_types) {
    // Case is ignored here, although find_asset compares paths exactly. No entry has an empty
    // extension, so a path without one reaches the fallback.
    if (base::equals_ignoring_ascii_case(extension, known.extension)) return known.type;
  }
  return "application/octet-stream";
}

AssetResponse look_up_asset(const AssetTable& table, std::span<const PolicyDirective> policy,
                            std::string_view path) {
  AssetResponse response;
  const EmbeddedAsset* asset = find_asset(table, path);
  if (asset == nullptr) return response;
  base::Result<std::string, base::BrotliError> decoded = base::brotli_decode(asset->brotli_stream, asset->size);
  if (!decoded) {
    response.status = AssetStatus::Damaged;
    return response;
  }
  response.status = AssetStatus::Found;
  response.body = std::move(decoded).value();
  response.content_type = content_type_for(path);
  // This text must equal the table's entry for ".html". If the entry gained a charset and this
  // test did not, pages would be served without a policy.
  if (response.content_type == "text/html") {
    response.content_security_policy = policy_text(policy, script_hashes_for(table, path));
  }
  return response;
}

}  // namespace tovima::desktop
