// minisign public keys and signatures, and the check of a package against them
// (libsodium: Ed25519, BLAKE2b-512).
//
// Public key file: "untrusted comment: ..." and one base64 line of 42 bytes: "Ed", the
// 8-byte key id, the 32-byte Ed25519 key. The updater settings hold that whole file in
// base64 on one line.
// Signature file: "untrusted comment: ...", one base64 line of 74 bytes (the algorithm
// "ED" for a signature over the package's BLAKE2b-512 digest or "Ed" for one over the
// package itself, the key id, the 64-byte signature), "trusted comment: <text>", and the
// base64 of the 64-byte global signature over the signature bytes followed by the text.
// The release description carries that whole file in base64.
//
// A package verifies when the key ids match, the signature verifies over the package and
// the global signature verifies over the signature and the trusted comment; anything else
// is an error naming which of them failed. Readers check sizes before they decode, and
// accept "\r\n" line ends and a missing final line end.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "update/update_error.h"

namespace tovima::update {

using KeyId = std::array<unsigned char, 8>;

struct MinisignPublicKey {
  KeyId key_id{};
  std::array<unsigned char, 32> key{};
};

struct MinisignSignature {
  bool prehashed = true;  // "ED": over the BLAKE2b-512 digest; "Ed": over the bytes
  KeyId key_id{};
  std::array<unsigned char, 64> signature{};
  std::string trusted_comment;
  std::array<unsigned char, 64> global_signature{};
};

// The key id as minisign prints it: the 8 bytes as a little-endian number in upper-case hex.
std::string key_id_text(const KeyId& id);

// From the updater settings' one-line form (base64 of the key file).
base::Result<MinisignPublicKey> parse_public_key(std::string_view settings_value);
base::Result<MinisignPublicKey> parse_public_key_file(std::string_view file_text);

// From the release description's form (base64 of the ".minisig" file).
base::Result<MinisignSignature> parse_signature(std::string_view description_value);
base::Result<MinisignSignature> parse_signature_file(std::string_view file_text);

// Whether the signature is by `key` and its trusted comment is the one signed with it (the
// global signature). Needs no package, so a release's comment is read before its download.
UpdateStatus verify_trusted_comment(const MinisignPublicKey& key, const MinisignSignature& signature);

// Checks a package fed in pieces, so a large download need not sit in memory when it is
// signed in the prehashed form. The key id is compared before anything is read.
class PackageVerifier {
 public:
  PackageVerifier(const MinisignPublicKey& key, const MinisignSignature& signature);
  void update(std::string_view bytes);
  UpdateStatus finish();  // nothing when the package and the trusted comment verify

 private:
  MinisignPublicKey key_;
  MinisignSignature signature_;
  alignas(64) unsigned char hash_state_[384];  // crypto_generichash_state, kept opaque here
  std::string whole_;                          // the legacy form signs the bytes themselves
};

UpdateStatus verify_package(const MinisignPublicKey& key, const MinisignSignature& signature,
                            std::string_view package);

}  // namespace tovima::update
