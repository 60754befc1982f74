/*
 * Holds the hand-over message to a lossless round trip, with an empty argument and non-ASCII text
 * among the samples, and to refusing text that is not JSON, lacks a field or has one of the wrong
 * type.
 */
#include "desktop/framework/hand_over.h"

#include <gtest/gtest.h>

namespace tovima::desktop {
namespace {

TEST(HandOver, RoundTripsAndRefusesMalformedMessages) {
  const HandOver sent{{"C:\\Tovima\\tovima.exe", "--flag", "", "\xC3\xA7"}, "C:\\Users\\ana"};
  EXPECT_EQ(decode_hand_over(encode_hand_over(sent)), sent);

  const char* refused[] = {
      "",
      "not json",
      "[]",
      R"({"arguments": ["a"]})",
      R"({"working_folder": "C:\\"})",
      R"({"arguments": "a", "working_folder": "C:\\"})",
      R"({"arguments": ["a", 1], "working_folder": "C:\\"})",
      R"({"arguments": [], "working_folder": null})",
      R"({"arguments": [], "working_folder": "C:\\")",
  };
  for (const char* message : refused) {
    SCOPED_TRACE(message);
    EXPECT_EQ(decode_hand_over(message), std::nullopt);
  }
  // Empty values are valid as long as both fields are present with the right types.
  const std::optional<HandOver> empty = decode_hand_over(R"({"arguments": [], "working_folder": ""})");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->arguments.empty());
}

}  // namespace
}  // namespace tovima::desktop
