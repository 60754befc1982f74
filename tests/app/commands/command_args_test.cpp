/*
 * Feeds payloads for a command named "search" through CommandArgs::of and checks what the typed
 * readers return or refuse. There are two levels of failure: args_of fails when the payload as a
 * whole cannot serve as arguments, and a reader such as optional_unsigned or required_text fails
 * when its one key is missing or of the wrong kind. A test therefore gets past the first level
 * before it looks at the second.
 */
#include "app/commands/command_args.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tovima::app {
namespace {

using nlohmann::json;

// The arguments refer into the payload, which must outlive them: each payload is kept.
base::Result<CommandArgs> args_of(desktop::CommandPayload payload) {
  static const std::string command = "search";
  static std::vector<std::unique_ptr<desktop::CommandPayload>> kept;
  // Each payload gets its own heap block, so a growing vector moves pointers only and the payloads
  // that earlier arguments refer into stay where they are.
  kept.push_back(std::make_unique<desktop::CommandPayload>(std::move(payload)));
  return CommandArgs::of(command, *kept.back());
}

// What counts is how the JSON parser stored the number, not whether its value is whole: 8.0 and
// 1e2 are stored as floating point and refused, and so is 18446744073709551616, one more than 64
// bits hold. -0 is stored as the integer 0 and passes.
TEST(CommandArgsTest, DecodesLimitOnlyFromPlainNonNegativeIntegers) {
  struct Case {
    const char* name;
    const char* payload;
    std::optional<std::uint64_t> expected;  // nothing: absent
    bool valid;
  };
  const Case cases[] = {
      {"zero", R"({"limit":0})", 0, true},
      {"32", R"({"limit":32})", 32, true},
      {"33 stays 33 here; the search cuts it", R"({"limit":33})", 33, true},
      {"the largest unsigned value", R"({"limit":18446744073709551615})", 18446744073709551615u, true},
      {"minus zero is zero", R"({"limit":-0})", 0, true},
      {"null is absent", R"({"limit":null})", std::nullopt, true},
      {"absent", R"({})", std::nullopt, true},
      {"negative", R"({"limit":-1})", std::nullopt, false},
      {"fraction", R"({"limit":2.5})", std::nullopt, false},
      {"exponent of a whole value", R"({"limit":1e2})", std::nullopt, false},
      {"whole value with a fraction part", R"({"limit":8.0})", std::nullopt, false},
      {"beyond 64 bits", R"({"limit":18446744073709551616})", std::nullopt, false},
      {"string", R"({"limit":"8"})", std::nullopt, false},
      {"boolean", R"({"limit":true})", std::nullopt, false},
      {"array", R"({"limit":[8]})", std::nullopt, false},
      {"object", R"({"limit":{"n":8}})", std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto args = args_of(json::parse(c.payload));
    ASSERT_TRUE(args.ok());
    const auto limit = args.value().optional_unsigned("limit");
    ASSERT_EQ(limit.ok(), c.valid);
    if (c.valid) {
      EXPECT_EQ(limit.value(), c.expected);
    } else {
      // The wording of the message is left open, but it must quote both the key and the command.
      EXPECT_NE(limit.error().find("\"limit\""), std::string::npos) << limit.error();
      EXPECT_NE(limit.error().find("\"search\""), std::string::npos) << limit.error();
    }
  }
}

TEST(CommandArgsTest, TextsAndBooleansTakeTheirOwnKindOnly) {
  const auto args = args_of(json::parse(
      R"({"id":"a1","flag":true,"number":5,"null":null,"text":"true","extra":[1]})")).value();
  EXPECT_EQ(args.required_text("id").value(), "a1");
  EXPECT_TRUE(args.required_bool("flag").value());
  // Nothing is converted between kinds: 5 is no text and "true" is no boolean. A null, which reads
  // as absent for an optional limit, is an error for a required text.
  EXPECT_FALSE(args.required_text("number").ok());
  EXPECT_FALSE(args.required_text("null").ok());
  EXPECT_FALSE(args.required_bool("text").ok());
  EXPECT_FALSE(args.required_bool("number").ok());
  const auto missing = args.required_text("query");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), desktop::missing_argument_error("search", "query"));
}

TEST(CommandArgsTest, RefusesPayloadsThatAreNoArgumentObject) {
  EXPECT_EQ(args_of(desktop::RawPayload{1, 2, 3}).error(), desktop::raw_payload_error("search"));
  EXPECT_EQ(args_of(json::parse("[1]")).error(), desktop::arguments_not_object_error("search"));
  EXPECT_EQ(args_of(json::parse("\"q\"")).error(), desktop::arguments_not_object_error("search"));
  // No arguments at all reads as an object without keys.
  const auto none = args_of(json());
  ASSERT_TRUE(none.ok());
  EXPECT_EQ(none.value().required_text("query").error(), desktop::missing_argument_error("search", "query"));
}

}  // namespace
}  // namespace tovima::app
