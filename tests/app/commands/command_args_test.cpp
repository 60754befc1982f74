#include "app/commands/command_args.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tovima::app {
namespace {

using nlohmann::json;

// The arguments refer into the payload, which must outlive them: each payload is kept.
Arg<CommandArgs> args_of(desktop::CommandPayload payload) {
  static const std::string command = "search";
  static std::vector<std::unique_ptr<desktop::CommandPayload>> kept;
  kept.push_back(std::make_unique<desktop::CommandPayload>(std::move(payload)));
  return CommandArgs::of(command, *kept.back());
}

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
    ASSERT_FALSE(failed(args));
    const auto limit = std::get<CommandArgs>(args).optional_unsigned("limit");
    ASSERT_EQ(!failed(limit), c.valid);
    if (c.valid) {
      EXPECT_EQ(std::get<std::optional<std::uint64_t>>(limit), c.expected);
    } else {
      EXPECT_NE(error_of(limit).find("\"limit\""), std::string::npos) << error_of(limit);
      EXPECT_NE(error_of(limit).find("\"search\""), std::string::npos) << error_of(limit);
    }
  }
}

TEST(CommandArgsTest, TextsAndBooleansTakeTheirOwnKindOnly) {
  const auto args = std::get<CommandArgs>(args_of(json::parse(
      R"({"id":"a1","flag":true,"number":5,"null":null,"text":"true","extra":[1]})")));
  EXPECT_EQ(std::get<std::string>(args.required_text("id")), "a1");
  EXPECT_TRUE(std::get<bool>(args.required_bool("flag")));
  EXPECT_TRUE(failed(args.required_text("number")));
  EXPECT_TRUE(failed(args.required_text("null")));
  EXPECT_TRUE(failed(args.required_bool("text")));
  EXPECT_TRUE(failed(args.required_bool("number")));
  const auto missing = args.required_text("query");
  ASSERT_TRUE(failed(missing));
  EXPECT_EQ(error_of(missing), desktop::missing_argument_error("search", "query"));
}

TEST(CommandArgsTest, RefusesPayloadsThatAreNoArgumentObject) {
  EXPECT_EQ(error_of(args_of(desktop::RawPayload{1, 2, 3})), desktop::raw_payload_error("search"));
  EXPECT_EQ(error_of(args_of(json::parse("[1]"))), desktop::arguments_not_object_error("search"));
  EXPECT_EQ(error_of(args_of(json::parse("\"q\""))), desktop::arguments_not_object_error("search"));
  // No arguments at all reads as an object without keys.
  const auto none = args_of(json());
  ASSERT_FALSE(failed(none));
  EXPECT_EQ(error_of(std::get<CommandArgs>(none).required_text("query")),
            desktop::missing_argument_error("search", "query"));
}

}  // namespace
}  // namespace tovima::app
