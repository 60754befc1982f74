// Strict reading of the program's own JSON files ("settings.json", "usage.json") and of
// set_settings' argument, and the depth-bounded reading of the pages' bridge messages.
//
// nlohmann-json's DOM quietly keeps the last of two equal keys, skips a byte-order mark
// and turns every number into one of three kinds that the caller can no longer tell
// apart from how it was written. Our files have rules about exactly those things, so the
// reader builds its own small tree from the SAX events instead: object members stay in
// document order with repeats kept, integers stay integers (a fraction, an exponent or a
// value beyond 64 bits arrives as Float), and nesting deeper than max_json_depth stops
// the parse. The decoders of each file then apply their own rules to the tree.
//
// Memory is linear in the input and the tree is never deeper than max_json_depth, so
// arbitrary bytes cannot exhaust the stack or the heap beyond a constant factor.
//
// A page's bridge message goes on to the commands as nlohmann-json's own tree, whose copies,
// comparisons and writers recurse; parse_bounded_json holds that tree to the same depth.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/result.h"

namespace tovima::base {

// Objects and arrays nest at most this deep; the outermost value is level 1.
inline constexpr std::size_t max_json_depth = 127;
// What deeper nesting is refused with.
inline constexpr std::string_view json_too_deep_error = "nested deeper than 127 levels";
static_assert(max_json_depth == 127, "json_too_deep_error names the limit");

struct JsonMember;

struct JsonValue {
  enum class Kind : std::uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };

  Kind kind = Kind::Null;
  bool boolean = false;
  std::int64_t integer = 0;            // Kind::Integer: a literal with a minus sign
  std::uint64_t unsigned_integer = 0;  // Kind::Unsigned
  std::string text;                    // Kind::String
  std::vector<JsonValue> elements;     // Kind::Array
  std::vector<JsonMember> members;     // Kind::Object, document order, repeats kept

  bool is(Kind k) const { return kind == k; }
};

struct JsonMember {
  std::string key;
  JsonValue value;
};

// Parses one JSON text by RFC 8259: no comments, no byte-order mark, nothing but
// whitespace after the value, nesting up to max_json_depth. A failure says why, worded for
// a developer (the decoders of each file put it behind their own words).
Result<JsonValue> parse_strict_json(std::string_view text);

// The same tree for a value parsed elsewhere (a command argument). Deeper nesting than
// max_json_depth is refused here too, which also bounds the recursion.
Result<JsonValue> json_value_from(const nlohmann::json& value);

// nlohmann-json's own tree of one JSON text. The parse itself is iterative; objects and
// arrays nested deeper than `max_depth` levels (at least 1: the outermost value is level 1)
// are left out of the tree, and `too_deep` says that something was. A caller then refuses
// the text but may still read what lies shallower (a message's id, to answer it).
// `value` is discarded (is_discarded()) when the text is not JSON.
struct BoundedJson {
  nlohmann::json value;
  bool too_deep = false;
};
BoundedJson parse_bounded_json(std::string_view text, std::size_t max_depth = max_json_depth);

// An integer written without fraction or exponent and in 0..2^64-1, or nothing.
std::optional<std::uint64_t> json_unsigned(const JsonValue& value);

// "null", "a boolean", "an integer", ... for error texts.
std::string_view json_kind_name(JsonValue::Kind kind);

}  // namespace tovima::base
