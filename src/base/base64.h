// Base64 text of bytes (RFC 4648's standard alphabet, "=" padding, no line breaks): icon
// data URLs and the bodies the page host hands to its browser. Pure; safe from any thread.
#pragma once

#include <string>
#include <string_view>

namespace tovima::base {

std::string base64_encode(std::string_view bytes);

}  // namespace tovima::base
