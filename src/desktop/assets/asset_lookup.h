// What the web view host serves for a path of our origin: the embedded file decoded, its
// content type and, for an HTML page, the page policy with the scripts the page may run.
// Portable; safe from any thread (the table is read-only).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "desktop/assets/asset_table.h"
#include "desktop/assets/page_policy.h"

namespace tovima::desktop {

enum class AssetStatus {
  Found,
  NotFound,  // no entry has exactly this path
  Damaged,   // the entry's stream does not decode to its declared size: a build fault
};

struct AssetResponse {
  AssetStatus status = AssetStatus::NotFound;
  std::string content_type;
  std::string body;
  std::string content_security_policy;  // HTML pages only, empty otherwise
};

// `path` is the request's path exactly as it arrived, with its leading "/"; it is not
// decoded or normalised, so "/INDEX.html", "/assets/../index.html", "/%69ndex.html" or a
// path with a query or a fragment left on it are simply not found.
AssetResponse look_up_asset(const AssetTable& table, std::span<const PolicyDirective> policy,
                            std::string_view path);

// The content type served for a path, by its extension.
std::string_view content_type_for(std::string_view path);

}  // namespace tovima::desktop
