/*
 * Builds the text for a failed WinHTTP call from a fixed table of codes, with the system's own
 * words as the fallback.
 */
#include "update/winhttp_errors.h"

namespace tovima::update {
namespace {

struct Known {
  std::uint32_t code;
  const char* text;
};

// The values of WinHTTP's ERROR_WINHTTP_* constants.
constexpr Known known_errors[] = {
    {12002, "the connection timed out"},
    {12005, "the address is invalid"},
    {12007, "the server name could not be resolved"},
    {12029, "could not connect to the server"},
    {12030, "the connection was closed by the server"},
    {12038, "the server's certificate names another host"},
    {12044, "the server asked for a client certificate"},
    {12152, "the server's answer could not be read"},
    // Wine reports an untrusted certificate as this, not as a certificate error.
    {12157, "the secure connection failed (untrusted certificate or TLS error)"},
    {12175, "the server's certificate is not valid"},
    {12037, "the server's certificate has expired"},
    {12045, "the server's certificate is not trusted"},
    {12169, "the server's certificate is not valid"},
    {12179, "the server's certificate is not valid for this use"},
};

}  // namespace

// The table takes precedence over system_text, so 12002 gives "the connection timed out (WinHTTP
// error 12002)" whatever the system said. The scan does not stop at a match: codes must stay
// unique in the table, or the later entry would win.
std::string winhttp_error_text(std::uint32_t code, const std::string& system_text) {
  std::string what;
  for (const Known& known : known_errors) {
    if (known.code == code) what = known.text;
  }
  // An empty text means the code is not in the table, so an entry there must not have an empty
  // description. Code 1 without system text becomes "network error (WinHTTP error 1)".
  if (what.empty()) what = system_text.empty() ? "network error" : system_text;
  return what + " (WinHTTP error " + std::to_string(code) + ")";
}

}  // namespace tovima::update
