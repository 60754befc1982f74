/*
 * Maps a request URI to an HTTP answer: page_path yields the path or a refusal, look_up_asset
 * yields the content, and the outcome becomes 403, 404, 500 or 200. asset_request_answerer packs
 * the same work into a function that can be kept and called later.
 */
#include "desktop/assets/asset_protocol.h"

#include <memory>

#include "desktop/assets/asset_lookup.h"
#include "desktop/bridge/bridge_script.h"
#include "desktop/bridge/page_origin.h"

namespace tovima::desktop {

HttpAnswer answer_page_request(const AssetTable& table, std::span<const PolicyDirective> policy,
                               std::string_view uri) {
  const std::optional<std::string> path = page_path(uri);
  if (!path) return {403, "Forbidden", {}, {}};
  AssetResponse asset = look_up_asset(table, policy, *path);
  switch (asset.status) {
    case AssetStatus::NotFound: return {404, "Not Found", {}, {}};
    case AssetStatus::Damaged: return {500, "Internal Server Error", {}, {}};
    case AssetStatus::Found: break;
  }
  HttpAnswer answer{200, "OK", {{"Content-Type", asset.content_type}}, std::move(asset.body)};
  // A policy is present for HTML only. Its text is built again rather than extended, because the
  // bridge script's hash must land inside script-src and not at the end of the policy.
  if (!asset.content_security_policy.empty()) {
    std::vector<std::string_view> scripts = script_hashes_for(table, *path);
    scripts.push_back(bridge_script_hash());
    answer.headers.emplace_back("Content-Security-Policy", policy_text(policy, scripts));
  }
  return answer;
}

RequestAnswerer asset_request_answerer(const AssetTable& table, std::span<const PolicyDirective> policy) {
  // The vector holds the directives themselves, since a span would dangle once the caller's list
  // is gone.
  struct Kept {
    std::vector<PolicyDirective> policy;
    AssetTable table;
  };
  // Copies of the returned function share this one constant object, so concurrent calls read it
  // without a lock.
  auto kept = std::make_shared<const Kept>(Kept{{policy.begin(), policy.end()}, table});
  return [kept](std::string_view uri) { return answer_page_request(kept->table, kept->policy, uri); };
}

}  // namespace tovima::desktop
