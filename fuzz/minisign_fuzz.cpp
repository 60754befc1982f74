// Arbitrary bytes as a minisign signature file, a public key file and their one-line base64
// forms: reading must never crash or read out of bounds, and a signature made for other
// bytes must never verify the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "update/minisign.h"

namespace {

// Debian minisign 0.11's key, and its prehashed signature of "tovima test package\n".
constexpr std::string_view key_file =
    "untrusted comment: minisign public key C60C601C00E9EB8B\n"
    "RWSL6+kAHGAMxjy1dsdKOo2/XBeE7diUfks8xquucOiWSe+DpEbQcjF3\n";
constexpr std::string_view signature_file =
    "untrusted comment: signature from minisign secret key\n"
    "RUSL6+kAHGAMxojgADS1DllbOs+s1+XdxTkhQMtzOBBD2Ai/5WdpHjs8euBYgM8OeIZxP+33hSpnhD6X8LOBqTpXy63u1quSzAU=\n"
    "trusted comment: tovima 1.0.2 test release\n"
    "PI/f/Nxm6Qglqy4lexKYN4JeIzikUK71qHYaOp43/vW/Z0q5SxC+U4WNH0Q9m6bBRe/ImoZVxcZjRY84A+NRAw==\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tovima::update;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const MinisignPublicKey key = parse_public_key_file(key_file).value();
  const MinisignSignature known = parse_signature_file(signature_file).value();

  if (bytes != "tovima test package\n" && !verify_package(key, known, bytes)) std::abort();

  for (const auto& signature : {parse_signature_file(bytes), parse_signature(bytes)}) {
    if (signature) (void)verify_package(key, signature.value(), "x");
  }
  (void)parse_public_key_file(bytes);
  (void)parse_public_key(bytes);
  return 0;
}
