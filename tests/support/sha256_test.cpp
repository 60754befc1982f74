#include "support/sha256.h"

#include <gtest/gtest.h>

namespace tovima::test_support {
namespace {

// The tests of the embedded scripts' hashes trust this digest, so it is checked first
// against the FIPS 180-4 examples and RFC 4648's base64 vectors.
TEST(Sha256ForTests, MatchesThePublishedExamples) {
  struct Case {
    std::string input;
    std::string expected_base64;
  };
  const Case cases[] = {
      // e3b0c442 98fc1c14 ...: the empty message
      {"", "47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU="},
      // ba7816bf 8f01cfea ...: "abc", one block
      {"abc", "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0="},
      // 248d6a61 d20638b8 ...: 56 bytes, so the length spills into a second block
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "JI1qYdIGOLjlwCaTDD5gOaM85Flk/yFn9uzt1BnbBsE="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(base64(sha256(c.input)), c.expected_base64);
  }
}

TEST(Base64ForTests, MatchesRfc4648) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},          {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(base64(input), expected) << input;
}

}  // namespace
}  // namespace tovima::test_support
