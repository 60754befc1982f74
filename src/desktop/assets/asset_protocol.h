// The asset protocol: every request to our origin (page_origin.h) is answered from the
// embedded asset table, with the status, the content type and, for an HTML page, the page
// policy; a request anywhere else is refused. The bridge script is admitted by its hash in
// every page's script-src. Portable; safe from any thread (the table is read-only).
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "desktop/assets/asset_table.h"
#include "desktop/assets/http_answer.h"
#include "desktop/assets/page_policy.h"

namespace tovima::desktop {

HttpAnswer answer_page_request(const AssetTable& table, std::span<const PolicyDirective> policy,
                               std::string_view uri);

// The same as a function for the page hosts. The table's data and the policy's texts are
// static; the lists that hold them are copied.
RequestAnswerer asset_request_answerer(const AssetTable& table, std::span<const PolicyDirective> policy);

}  // namespace tovima::desktop
