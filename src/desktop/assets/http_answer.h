// The answer to one request a page makes, as the web-view host hands it to the browser.
// Portable.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tovima::desktop {

struct HttpAnswer {
  int status = 200;
  std::string reason = "OK";
  std::vector<std::pair<std::string, std::string>> headers;  // in order
  std::string body;
};

// Answers the request for `uri`; safe to call from any thread.
using RequestAnswerer = std::function<HttpAnswer(std::string_view uri)>;

// The headers as one block, "Name: value" lines separated by CR LF.
std::string header_block(const HttpAnswer& answer);

}  // namespace tovima::desktop
