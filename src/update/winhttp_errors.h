// Words for the WinHTTP failures an update check meets, so that the error text shown in
// the settings page says what went wrong rather than only a number. Portable: the codes
// are plain numbers.
#pragma once

#include <cstdint>
#include <string>

namespace tovima::update {

// "<what happened> (WinHTTP error <code>)"; codes without a description of ours keep the
// system's text when given, else only the number.
std::string winhttp_error_text(std::uint32_t code, const std::string& system_text = {});

}  // namespace tovima::update
