/*
 * Decodes minisign keys and signatures into fixed-size arrays and verifies packages with them
 * through libsodium. The one-line parsers undo an outer base64 layer and hand the text to the file
 * parsers, which check line counts, prefixes, decoded sizes and the algorithm. A PackageVerifier
 * is built from the two results, takes the package through update() in order and gives its verdict
 * in finish(). The last step of a successful check is verify_trusted_comment, which also works
 * alone, before there is a package.
 */
#include "update/minisign.h"

#include <sodium.h>

#include <cstring>
#include <vector>

namespace tovima::update {
namespace {

constexpr std::string_view untrusted_prefix = "untrusted comment: ";
constexpr std::string_view trusted_prefix = "trusted comment: ";
// minisign writes comments of at most 1 KiB; allow some slack, refuse anything huge early.
constexpr std::size_t max_file_bytes = 8192;
// 2 + 8 + 32 bytes: algorithm, key id at offset 2, key at offset 10. A signature line has the same
// layout with 64 bytes at the end, 74 in all.
constexpr std::size_t key_bytes = 42;
constexpr std::size_t signature_bytes = 74;

// The header reserves the hash state as raw bytes, without including sodium.h. If libsodium's
// state outgrew that buffer, hashing would write past it, so the build stops here instead.
static_assert(sizeof(crypto_generichash_state) <= 384 && alignof(crypto_generichash_state) <= 64,
              "hash state buffer too small");
static_assert(crypto_sign_PUBLICKEYBYTES == 32 && crypto_sign_BYTES == 64);

void ensure_sodium() {
  // Thread-safe and idempotent; it only fails when no random source exists, which
  // verification does not need.
  static const int ready = sodium_init();
  (void)ready;
}

base::Failure<std::string> bad_key(const std::string& why) { return base::fail("invalid update public key: " + why); }
base::Failure<std::string> bad_signature(const std::string& why) {
  return base::fail("invalid package signature: " + why);
}

// Decodes strictly: no characters are skipped, so a blank or line break inside the text gives
// nullopt. `max_bytes` is only a rough bound on the work, and callers that need an exact size must
// compare it themselves.
std::optional<std::string> decode_base64(std::string_view text, std::size_t max_bytes) {
  // For 42 bytes this allows (14 + 2) * 4 = 64 characters, where 56 are needed.
  if (text.size() > (max_bytes / 3 + 2) * 4) return std::nullopt;
  std::string out(text.size() / 4 * 3 + 3, '\0');
  std::size_t length = 0;
  const char* end = nullptr;
  // Given an end pointer, libsodium reports where it stopped instead of failing on trailing text.
  // "QUJD!" would decode to "ABC", so the end must also be compared with the end of the input.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(), nullptr,
                        &length, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    return std::nullopt;
  }
  out.resize(length);
  return out;
}

// The file split into lines, "\r\n" or "\n", a missing last line end allowed.
std::vector<std::string_view> lines_of(std::string_view text) {
  // The views point into `text`, which must outlive them. "a\r\nb\n" gives two lines, but an extra
  // blank line at the end counts as a line and so upsets the callers' exact line counts.
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// N comes from the destination, and `from` must hold at least that many bytes. Nothing checks it
// here; the parsers compare the decoded size first.
template <std::size_t N>
void copy_bytes(std::array<unsigned char, N>& to, std::string_view from) {
  std::memcpy(to.data(), from.data(), N);
}

}  // namespace

std::string key_id_text(const KeyId& id) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string out;
  // Runs from the last byte to the first, so the bytes 01 02 03 04 05 06 07 08 print as
  // "0807060504030201".
  for (std::size_t i = id.size(); i-- > 0;) {
    out += digits[id[i] >> 4];
    out += digits[id[i] & 0xf];
  }
  return out;
}

base::Result<MinisignPublicKey> parse_public_key(std::string_view settings_value) {
  const std::optional<std::string> file = decode_base64(settings_value, max_file_bytes);
  if (!file) return bad_key("not base64");
  return parse_public_key_file(*file);
}

base::Result<MinisignPublicKey> parse_public_key_file(std::string_view file_text) {
  if (file_text.size() > max_file_bytes) return bad_key("too long");
  const std::vector<std::string_view> lines = lines_of(file_text);
  if (lines.size() != 2) return bad_key("expected 2 lines, found " + std::to_string(lines.size()));
  if (lines[0].substr(0, untrusted_prefix.size()) != untrusted_prefix) return bad_key("no untrusted comment line");
  const std::optional<std::string> bytes = decode_base64(lines[1], key_bytes);
  if (!bytes || bytes->size() != key_bytes) return bad_key("the key line is not 42 bytes of base64");
  if (bytes->substr(0, 2) != "Ed") return bad_key("unknown algorithm");
  MinisignPublicKey key;
  copy_bytes(key.key_id, bytes->substr(2, 8));
  copy_bytes(key.key, bytes->substr(10, 32));
  return key;
}

base::Result<MinisignSignature> parse_signature(std::string_view description_value) {
  const std::optional<std::string> file = decode_base64(description_value, max_file_bytes);
  if (!file) return bad_signature("not base64");
  return parse_signature_file(*file);
}

base::Result<MinisignSignature> parse_signature_file(std::string_view file_text) {
  if (file_text.size() > max_file_bytes) return bad_signature("too long");
  const std::vector<std::string_view> lines = lines_of(file_text);
  if (lines.size() != 4) return bad_signature("expected 4 lines, found " + std::to_string(lines.size()));
  if (lines[0].substr(0, untrusted_prefix.size()) != untrusted_prefix) {
    return bad_signature("no untrusted comment line");
  }
  const std::optional<std::string> bytes = decode_base64(lines[1], signature_bytes);
  if (!bytes || bytes->size() != signature_bytes) return bad_signature("the signature line is not 74 bytes of base64");
  MinisignSignature signature;
  const std::string_view algorithm = std::string_view(*bytes).substr(0, 2);
  // Only the case of the second letter tells the two forms apart, so the comparison must stay
  // case-sensitive.
  if (algorithm == "ED") {
    signature.prehashed = true;
  } else if (algorithm == "Ed") {
    signature.prehashed = false;
  } else {
    return bad_signature("unknown algorithm");
  }
  copy_bytes(signature.key_id, std::string_view(*bytes).substr(2, 8));
  copy_bytes(signature.signature, std::string_view(*bytes).substr(10, 64));

  if (lines[2].substr(0, trusted_prefix.size()) != trusted_prefix) return bad_signature("no trusted comment line");
  // Kept byte for byte after the prefix, because the global signature covers exactly this text;
  // trimming it would make verification fail.
  signature.trusted_comment = std::string(lines[2].substr(trusted_prefix.size()));
  const std::optional<std::string> global = decode_base64(lines[3], 64);
  if (!global || global->size() != 64) return bad_signature("the global signature is not 64 bytes of base64");
  copy_bytes(signature.global_signature, *global);
  return signature;
}

PackageVerifier::PackageVerifier(const MinisignPublicKey& key, const MinisignSignature& signature)
    : key_(key), signature_(signature) {
  ensure_sodium();
  // BLAKE2b mixes the output length into the hash, so the length given here must equal the digest
  // size in finish(). The state is set up for both forms, though only the prehashed one uses it.
  crypto_generichash_init(reinterpret_cast<crypto_generichash_state*>(hash_state_), nullptr, 0,
                          crypto_generichash_BYTES_MAX);
}

void PackageVerifier::update(std::string_view bytes) {
  if (signature_.key_id != key_.key_id) return;  // finish() reports it; nothing worth reading
  if (signature_.prehashed) {
    crypto_generichash_update(reinterpret_cast<crypto_generichash_state*>(hash_state_),
                              reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  } else {
    // Ed25519 needs the whole message at verification, so this form holds the entire package in
    // memory.
    whole_.append(bytes);
  }
}

UpdateStatus verify_trusted_comment(const MinisignPublicKey& key, const MinisignSignature& signature) {
  ensure_sodium();
  if (signature.key_id != key.key_id) {
    return "the package was signed with key " + key_id_text(signature.key_id) + ", not with the configured key " +
           key_id_text(key.key_id);
  }
  // The signed message is the 64 signature bytes followed directly by the comment. This ties the
  // comment to its signature: one taken from another release's signature does not verify.
  std::string signed_comment(reinterpret_cast<const char*>(signature.signature.data()), signature.signature.size());
  signed_comment += signature.trusted_comment;
  if (crypto_sign_verify_detached(signature.global_signature.data(),
                                  reinterpret_cast<const unsigned char*>(signed_comment.data()),
                                  signed_comment.size(), key.key.data()) != 0) {
    return "the signature's trusted comment does not verify";
  }
  return std::nullopt;
}

// Call once, after the last update(), since finalizing ends the hash state.
UpdateStatus PackageVerifier::finish() {
  // With differing key ids update() has dropped the bytes, so there is nothing to verify; the call
  // returns the error that names both ids.
  if (signature_.key_id != key_.key_id) return verify_trusted_comment(key_, signature_);
  // Starts as a failure; only a 0 from libsodium counts as verified.
  int verified = -1;
  if (signature_.prehashed) {
    unsigned char digest[crypto_generichash_BYTES_MAX];
    crypto_generichash_final(reinterpret_cast<crypto_generichash_state*>(hash_state_), digest, sizeof digest);
    verified = crypto_sign_verify_detached(signature_.signature.data(), digest, sizeof digest, key_.key.data());
  } else {
    verified = crypto_sign_verify_detached(signature_.signature.data(),
                                           reinterpret_cast<const unsigned char*>(whole_.data()), whole_.size(),
                                           key_.key.data());
  }
  if (verified != 0) return "the package's signature does not verify";
  return verify_trusted_comment(key_, signature_);
}

// For a package already in memory. In the "Ed" form the verifier still makes its own copy of it.
UpdateStatus verify_package(const MinisignPublicKey& key, const MinisignSignature& signature,
                            std::string_view package) {
  PackageVerifier verifier(key, signature);
  verifier.update(package);
  return verifier.finish();
}

}  // namespace tovima::update
