/*
 * Checks the minisign reader and verifier against the recorded output of the real tool, then
 * against damaged variants of it. Good files go through verify, which parses the signature, parses
 * the key and checks the package. Bad ones are built by taking one line of a good file with
 * line_of, changing its decoded bytes and putting it back with with_line, so that a single
 * property is wrong at a time. Expected error texts tell which check refused the input, not merely
 * that something did.
 */
#include "update/minisign.h"

#include <gtest/gtest.h>

#include <string>

#include "update/minisign_fixtures.h"

namespace tovima::update {
namespace {

using fixtures::base64;
using fixtures::unbase64;

// Line `index` (0-based) of a minisign file, and the file with that line replaced.
std::string line_of(std::string_view file, int index) {
  // The index must name a line that exists: past the last line end find gives npos, and npos + 1
  // wraps to 0, back to the first line. A last line without a line end still works, because substr
  // cuts the oversized count at the end of the text.
  std::size_t start = 0;
  for (int i = 0; i < index; ++i) start = file.find('\n', start) + 1;
  return std::string(file.substr(start, file.find('\n', start) - start));
}
// Replaces only the characters before the line end, so the number of lines stays the same even
// when the replacement is shorter or longer than the old line.
std::string with_line(std::string_view file, int index, std::string_view replacement) {
  const std::string old = line_of(file, index);
  std::string out(file);
  std::size_t start = 0;
  for (int i = 0; i < index; ++i) start = out.find('\n', start) + 1;
  return out.replace(start, old.size(), replacement);
}

MinisignPublicKey key_from(std::string_view file) {
  const base::Result<MinisignPublicKey> key = parse_public_key_file(file);
  EXPECT_TRUE(key.ok()) << key.error();
  return key.value();
}

// Parse errors and verification errors come back through the same status, and std::nullopt means
// that the package verified. A test that expects a refusal therefore has to compare the text to
// know which step refused.
UpdateStatus verify(std::string_view key_file, std::string_view signature_file, std::string_view package) {
  const base::Result<MinisignSignature> signature = parse_signature_file(signature_file);
  if (!signature) return signature.error();
  return verify_package(key_from(key_file), signature.value(), package);
}

TEST(Minisign, ReadsThePublicKeyInBothForms) {
  const MinisignPublicKey from_file = key_from(fixtures::key_a_file);
  EXPECT_EQ(key_id_text(from_file.key_id), "C60C601C00E9EB8B");  // as minisign printed it

  const base::Result<MinisignPublicKey> from_setting = parse_public_key(fixtures::key_a_setting);
  ASSERT_TRUE(from_setting.ok());
  EXPECT_EQ(from_setting.value().key_id, from_file.key_id);
  EXPECT_EQ(from_setting.value().key, from_file.key);
  // The key file is 113 bytes, a comment line of 56 and a key line of 57 with their line ends;
  // base64 turns that into 38 groups of four characters, 152 in all.
  EXPECT_EQ(fixtures::key_a_setting.size(), 152u);
}

TEST(Minisign, VerifiesWhatMinisignSigned) {
  EXPECT_EQ(verify(fixtures::key_a_file, fixtures::prehashed_by_a, fixtures::package), std::nullopt);
  EXPECT_EQ(verify(fixtures::key_a_file, fixtures::legacy_by_a, fixtures::package), std::nullopt);
  EXPECT_EQ(verify(fixtures::key_b_file, fixtures::prehashed_by_b, fixtures::package), std::nullopt);

  // parse_signature takes the whole file wrapped in base64, as a release description carries it;
  // parse_signature_file takes the file itself.
  const auto signature = parse_signature(base64(fixtures::prehashed_by_a)).value();
  EXPECT_TRUE(signature.prehashed);
  EXPECT_EQ(signature.trusted_comment, "tovima 1.0.2 test release");
  EXPECT_FALSE(parse_signature_file(fixtures::legacy_by_a).value().prehashed);
}

TEST(Minisign, AcceptsWindowsLineEndsAndNoFinalLineEnd) {
  // The second signature in the file covers the trusted comment, so a carriage return left at the
  // end of that line would make the check fail.
  std::string crlf;
  for (const char c : fixtures::prehashed_by_a) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  EXPECT_EQ(verify(fixtures::key_a_file, crlf, fixtures::package), std::nullopt);
  std::string_view unterminated = fixtures::prehashed_by_a;
  unterminated.remove_suffix(1);
  EXPECT_EQ(verify(fixtures::key_a_file, unterminated, fixtures::package), std::nullopt);
}

TEST(Minisign, FeedingInPiecesGivesTheSameAnswer) {
  for (const std::string_view signature_file : {fixtures::prehashed_by_a, fixtures::legacy_by_a}) {
    const MinisignSignature signature = parse_signature_file(signature_file).value();
    PackageVerifier verifier(key_from(fixtures::key_a_file), signature);
    // Each view points at the loop variable, so update must take the byte in before it returns.
    // One-byte pieces put a boundary at every position of the package.
    for (const char c : fixtures::package) verifier.update(std::string_view(&c, 1));
    EXPECT_EQ(verifier.finish(), std::nullopt);
  }
}

TEST(Minisign, RefusesWhatDoesNotVerify) {
  std::string tampered_package(fixtures::package);
  // Flips one bit, turning the leading 't' into 'u'; the length stays the same.
  tampered_package[0] ^= 0x01;

  // Decoded, both kinds of line start with two algorithm bytes and eight bytes of key id. A key of
  // 32 bytes or a signature of 64 follows, which makes 42 or 74 bytes. The replace(2, 8, ...)
  // calls below swap just the id.
  const std::string key_a_bytes = unbase64(line_of(fixtures::key_a_file, 1));
  const std::string key_b_bytes = unbase64(line_of(fixtures::key_b_file, 1));

  // Key B's Ed25519 key under key A's id: the id check passes, the signature must not.
  std::string b_with_a_id = key_b_bytes;
  b_with_a_id.replace(2, 8, key_a_bytes.substr(2, 8));
  const std::string wrong_key_same_id = with_line(fixtures::key_b_file, 1, base64(b_with_a_id));

  // A's signature relabelled with B's id, checked with B's key: right id, wrong signature.
  std::string signature_bytes = unbase64(line_of(fixtures::prehashed_by_a, 1));
  signature_bytes.replace(2, 8, key_b_bytes.substr(2, 8));
  const std::string relabelled = with_line(fixtures::prehashed_by_a, 1, base64(signature_bytes));

  // The legacy and prehashed algorithm bytes swapped: the same signature read the other way.
  std::string swapped_bytes = unbase64(line_of(fixtures::prehashed_by_a, 1));
  // "ED" marks the prehashed form and "Ed" the legacy one, so this signature over a hash is now
  // checked against the package bytes themselves.
  swapped_bytes[1] = 'd';
  const std::string algorithm_swapped = with_line(fixtures::prehashed_by_a, 1, base64(swapped_bytes));

  struct Case {
    const char* name;
    std::string key;
    std::string signature;
    std::string package;
    const char* reason;
  };
  // The texts also pin the order of the checks. Differing key ids are reported before a signature
  // is tried. With the wrong key under the right id neither signature can verify, and the
  // package's is the one reported. The trusted comment is named only where the package's own
  // signature holds.
  const Case cases[] = {
      {"tampered package", std::string(fixtures::key_a_file), std::string(fixtures::prehashed_by_a), tampered_package,
       "the package's signature does not verify"},
      {"tampered package, legacy", std::string(fixtures::key_a_file), std::string(fixtures::legacy_by_a),
       tampered_package, "the package's signature does not verify"},
      {"empty package", std::string(fixtures::key_a_file), std::string(fixtures::prehashed_by_a), "",
       "the package's signature does not verify"},
      {"tampered trusted comment", std::string(fixtures::key_a_file),
       with_line(fixtures::prehashed_by_a, 2, "trusted comment: tovima 9.9.9 test release"),
       std::string(fixtures::package), "the signature's trusted comment does not verify"},
      {"wrong key id", std::string(fixtures::key_b_file), std::string(fixtures::prehashed_by_a),
       std::string(fixtures::package),
       "the package was signed with key C60C601C00E9EB8B, not with the configured key A71A35806906DA8F"},
      {"wrong key with the right id", wrong_key_same_id, std::string(fixtures::prehashed_by_a),
       std::string(fixtures::package), "the package's signature does not verify"},
      {"signature relabelled to the key", std::string(fixtures::key_b_file), relabelled,
       std::string(fixtures::package), "the package's signature does not verify"},
      {"algorithm swapped", std::string(fixtures::key_a_file), algorithm_swapped, std::string(fixtures::package),
       "the package's signature does not verify"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const UpdateStatus status = verify(c.key, c.signature, c.package);
    // Must stop the test here: the next line dereferences the status, which is empty if the
    // package verified.
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, c.reason);
  }
}

TEST(Minisign, RefusesMalformedFiles) {
  const std::string sig(fixtures::prehashed_by_a);
  // Only the first algorithm byte changes, so the line still decodes to 74 bytes and gets past the
  // length check.
  const std::string unknown_algorithm = [] {
    std::string bytes = unbase64(line_of(fixtures::prehashed_by_a, 1));
    bytes[0] = 'X';
    return with_line(fixtures::prehashed_by_a, 1, base64(bytes));
  }();
  struct Case {
    const char* name;
    std::string file;
    const char* reason;
  };
  // Several rows are exact on purpose. For "three lines" the search starts at size - 2 to skip the
  // final line end, then keeps the one before it. The signature line cut to 96 characters is still
  // valid base64, but of 72 bytes rather than 74. The huge text has no line end, yet must be
  // refused for its length and not for its line count.
  const Case signatures[] = {
      {"empty", "", "expected 4 lines, found 0"},
      {"three lines", sig.substr(0, sig.rfind('\n', sig.size() - 2) + 1), "expected 4 lines, found 3"},
      {"five lines", sig + "extra\n", "expected 4 lines, found 5"},
      {"no untrusted comment", with_line(sig, 0, "comment: x"), "no untrusted comment line"},
      {"no trusted comment", with_line(sig, 2, "tovima 1.0.2 test release"), "no trusted comment line"},
      {"signature line not base64", with_line(sig, 1, "!!!!"), "not 74 bytes of base64"},
      {"signature line short", with_line(sig, 1, line_of(sig, 1).substr(0, 96)), "not 74 bytes of base64"},
      {"unknown algorithm", unknown_algorithm, "unknown algorithm"},
      {"global signature short", with_line(sig, 3, "AAAA"), "global signature is not 64 bytes"},
      {"huge", std::string(100000, 'A'), "too long"},
  };
  for (const Case& c : signatures) {
    SCOPED_TRACE(c.name);
    const base::Result<MinisignSignature> result = parse_signature_file(c.file);
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find(c.reason), std::string::npos) << result.error();
  }

  const std::string key(fixtures::key_a_file);
  // The short key line is valid base64 of 12 bytes, so its length alone is wrong. The last row
  // keeps the id and key bytes and changes only the algorithm to "ED", which is valid on a
  // signature but not on a key.
  const Case keys[] = {
      {"one line", line_of(key, 1), "expected 2 lines, found 1"},
      {"no untrusted comment", with_line(key, 0, "minisign public key"), "no untrusted comment line"},
      {"key line short", with_line(key, 1, "RWSL6+kAHGAMxjy1"), "not 42 bytes of base64"},
      {"signature algorithm on a key", with_line(key, 1, base64("ED" + unbase64(line_of(key, 1)).substr(2))),
       "unknown algorithm"},
  };
  for (const Case& c : keys) {
    SCOPED_TRACE(c.name);
    const base::Result<MinisignPublicKey> result = parse_public_key_file(c.file);
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find(c.reason), std::string::npos) << result.error();
  }
  // The first text fails at the outer base64; the second decodes, but what comes out is not a
  // signature file.
  EXPECT_FALSE(parse_public_key("not base64 at all").ok());
  EXPECT_FALSE(parse_signature(base64("just text")).ok());
}

}  // namespace
}  // namespace tovima::update
