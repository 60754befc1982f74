/*
 * Checks a JSON reader that is stricter and more detailed than a plain tree: it keeps repeated
 * keys, tells number kinds apart and limits nesting to 127 levels. json_value_from turns an
 * nlohmann tree into the same value type under the same limit. parse_bounded_json takes the other
 * course with deep input, leaving out what exceeds the limit and flagging it instead of failing.
 */
#include "base/strict_json.h"

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tovima::base {
namespace {

using Kind = JsonValue::Kind;

// nested_arrays(127) is the deepest text that is accepted, and one level more is refused.
std::string nested_arrays(std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); }

bool parses(std::string_view text) { return parse_strict_json(text).ok(); }

TEST(ParseStrictJson, KeepsRepeatedKeysInDocumentOrder) {
  const Result<JsonValue> parsed = parse_strict_json(R"({"b": 1, "a": 2, "b": 3})");
  ASSERT_TRUE(parsed.ok());
  const JsonValue& root = parsed.value();
  ASSERT_EQ(root.kind, Kind::Object);
  // The size is asserted first because the lines below index into the members.
  ASSERT_EQ(root.members.size(), 3u);
  EXPECT_EQ(root.members[0].key, "b");
  EXPECT_EQ(root.members[0].value.unsigned_integer, 1u);
  EXPECT_EQ(root.members[1].key, "a");
  EXPECT_EQ(root.members[2].key, "b");
  EXPECT_EQ(root.members[2].value.unsigned_integer, 3u);
}

TEST(ParseStrictJson, TellsNumberKindsApart) {
  struct Case {
    const char* text;
    Kind kind;
    std::optional<std::uint64_t> as_unsigned;
  };
  // 18446744073709551615 is the largest 64-bit value, so one more falls over to Float and has no
  // unsigned reading. "-0" is an Integer because of its sign, yet json_unsigned still gives 0 for
  // it.
  const Case cases[] = {
      {"0", Kind::Unsigned, 0},
      {"18446744073709551615", Kind::Unsigned, 18446744073709551615u},
      {"18446744073709551616", Kind::Float, std::nullopt},
      {"-1", Kind::Integer, std::nullopt},
      {"-0", Kind::Integer, 0},
      {"1.0", Kind::Float, std::nullopt},
      {"1e2", Kind::Float, std::nullopt},
      {"1E-2", Kind::Float, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Result<JsonValue> parsed = parse_strict_json(c.text);
    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ(parsed.value().kind, c.kind);
    EXPECT_EQ(json_unsigned(parsed.value()), c.as_unsigned);
  }
}

TEST(ParseStrictJson, RefusesWhatRfc8259Refuses) {
  struct Case {
    const char* name;
    std::string text;
    bool accepted;
  };
  // Rows with a NUL byte give their length, as the string would otherwise end at that byte.
  // Objects count toward the depth like arrays: 127 brackets around "{}" make 128 levels. The
  // 100,000 open brackets must give an ordinary refusal, however deep the text goes.
  const Case cases[] = {
      {"empty", "", false},
      {"only whitespace", " \n", false},
      {"byte-order mark", "\xEF\xBB\xBF{}", false},
      {"whitespace around", " \t\r\n{} \t\r\n", true},
      {"trailing value", "{} 1", false},
      {"form feed is not whitespace", "{}\f", false},
      {"line comment", "{} // x", false},
      {"trailing comma", "[1,]", false},
      {"leading zero", "01", false},
      {"single quotes", "'a'", false},
      {"NaN", "NaN", false},
      {"huge exponent", "1e400", false},
      {"lone surrogate escape", "\"\\ud800\"", false},
      {"surrogate pair escape", "\"\\ud83d\\ude00\"", true},
      {"encoded surrogate", "\"\xED\xA0\x80\"", false},
      {"overlong encoding", "\"\xC0\xAF\"", false},
      {"NUL byte after the value", std::string("{}\0x", 4), false},
      {"NUL byte in a string", std::string("\"a\0\"", 4), false},
      {"127 levels", nested_arrays(127), true},
      {"128 levels", nested_arrays(128), false},
      {"128 levels of objects", std::string(127, '[') + "{}" + std::string(127, ']'), false},
      {"deep unclosed", std::string(100000, '['), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(parses(c.text), c.accepted);
  }
}

TEST(JsonValueFrom, CopiesAParsedValueWithTheSameKinds) {
  // Sorting gives the order a, f, n, s, u, which is where the indexes below come from: members[1]
  // is the 1.5 and members[4] the 3.
  const nlohmann::json value = {{"n", -2}, {"u", 3}, {"f", 1.5}, {"s", "x"}, {"a", {true, nullptr}}};
  const Result<JsonValue> converted = json_value_from(value);
  ASSERT_TRUE(converted.ok());
  const JsonValue& root = converted.value();
  ASSERT_EQ(root.kind, Kind::Object);
  ASSERT_EQ(root.members.size(), 5u);
  // nlohmann's objects are sorted by key.
  EXPECT_EQ(root.members[0].key, "a");
  ASSERT_EQ(root.members[0].value.elements.size(), 2u);
  EXPECT_TRUE(root.members[0].value.elements[0].boolean);
  EXPECT_EQ(root.members[0].value.elements[1].kind, Kind::Null);
  EXPECT_EQ(root.members[1].value.kind, Kind::Float);
  EXPECT_EQ(root.members[2].value.integer, -2);
  EXPECT_EQ(root.members[3].value.text, "x");
  EXPECT_EQ(json_unsigned(root.members[4].value), 3u);
}

TEST(JsonValueFrom, RefusesNestingBeyondTheLimit) {
  // nlohmann's own parser takes both depths, so the refusal of 128 comes from the conversion.
  EXPECT_TRUE(json_value_from(nlohmann::json::parse(nested_arrays(127))).ok());
  EXPECT_FALSE(json_value_from(nlohmann::json::parse(nested_arrays(128))).ok());
}

TEST(ParseBoundedJson, LeavesOutWhatNestsTooDeepAndKeepsTheRest) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t max_depth;
    bool too_deep;
    nlohmann::json kept;  // the tree without the parts left out
  };
  // The enclosing object is level 1, so 127 arrays inside it reach level 128 and the innermost is
  // dropped, leaving 126. With 3,000 arrays the same 126 remain, and the "id" after them must
  // still be read. At a limit of 1, "args" and "list" go together with their keys, while plain
  // values stay.
  const Case cases[] = {
      {"127 levels", nested_arrays(127), max_json_depth, false, nlohmann::json::parse(nested_arrays(127))},
      {"128 levels inside a member", R"({"id":7,"v":)" + nested_arrays(127) + "}", max_json_depth, true,
       {{"id", 7}, {"v", nlohmann::json::parse(nested_arrays(126))}}},
      {"3,000 levels, a member after them", R"({"v":)" + nested_arrays(3000) + R"(,"id":7})", max_json_depth,
       true, {{"v", nlohmann::json::parse(nested_arrays(126))}, {"id", 7}}},
      {"only the outermost level", R"({"id":7,"args":{"q":"x"},"list":[1],"kind":"invoke"})", 1, true,
       {{"id", 7}, {"kind", "invoke"}}},
      {"flat within one level", R"({"id":7})", 1, false, {{"id", 7}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BoundedJson parsed = parse_bounded_json(c.text, c.max_depth);
    EXPECT_EQ(parsed.too_deep, c.too_deep);
    EXPECT_EQ(parsed.value, c.kept);
  }
  // Broken text is a different outcome from deep text: it yields nlohmann's discarded value.
  EXPECT_TRUE(parse_bounded_json("{\"id\":").value.is_discarded());
}

}  // namespace
}  // namespace tovima::base
