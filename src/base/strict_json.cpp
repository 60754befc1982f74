#include "base/strict_json.h"

#include <iterator>
#include <utility>

#include <nlohmann/json.hpp>

namespace tovima::base {
namespace {

using nlohmann::json;

// Builds the tree from SAX events. `open_` holds the containers being filled, innermost
// last; a container's vector only grows after its open child has closed, so the pointers
// stay valid.
class TreeBuilder final : public nlohmann::json_sax<json> {
 public:
  bool null() override {
    place().kind = JsonValue::Kind::Null;
    return true;
  }
  bool boolean(bool value) override {
    JsonValue& v = place();
    v.kind = JsonValue::Kind::Boolean;
    v.boolean = value;
    return true;
  }
  bool number_integer(number_integer_t value) override {
    JsonValue& v = place();
    v.kind = JsonValue::Kind::Integer;
    v.integer = value;
    return true;
  }
  bool number_unsigned(number_unsigned_t value) override {
    JsonValue& v = place();
    v.kind = JsonValue::Kind::Unsigned;
    v.unsigned_integer = value;
    return true;
  }
  bool number_float(number_float_t, const string_t&) override {
    place().kind = JsonValue::Kind::Float;
    return true;
  }
  bool string(string_t& value) override {
    JsonValue& v = place();
    v.kind = JsonValue::Kind::String;
    v.text = std::move(value);
    return true;
  }
  bool binary(binary_t&) override {
    error_ = "binary values are not JSON";
    return false;
  }
  bool start_object(std::size_t) override { return open(JsonValue::Kind::Object); }
  bool key(string_t& name) override {
    open_.back()->members.push_back(JsonMember{std::move(name), JsonValue{}});
    return true;
  }
  bool end_object() override {
    open_.pop_back();
    return true;
  }
  bool start_array(std::size_t) override { return open(JsonValue::Kind::Array); }
  bool end_array() override {
    open_.pop_back();
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
    error_ = ex.what();
    return false;
  }

  JsonValue take_root() { return std::move(root_); }
  const std::string& error() const { return error_; }

 private:
  // Where the value that is arriving goes: the root, the next array element, or the
  // member whose key came just before.
  JsonValue& place() {
    if (open_.empty()) return root_;
    JsonValue& parent = *open_.back();
    if (parent.kind == JsonValue::Kind::Array) return parent.elements.emplace_back();
    return parent.members.back().value;
  }

  bool open(JsonValue::Kind kind) {
    if (open_.size() >= max_json_depth) {
      error_ = json_too_deep_error;
      return false;
    }
    JsonValue& v = place();
    v.kind = kind;
    open_.push_back(&v);
    return true;
  }

  JsonValue root_;
  std::vector<JsonValue*> open_;
  std::string error_;
};

Result<JsonValue> convert(const json& value, std::size_t depth) {
  JsonValue out;
  switch (value.type()) {
    case json::value_t::null:
      return out;
    case json::value_t::boolean:
      out.kind = JsonValue::Kind::Boolean;
      out.boolean = value.get<bool>();
      return out;
    case json::value_t::number_integer:
      // A value built in code holds small positive numbers as signed; keep the kinds as
      // the parser would have given them.
      if (value.get<std::int64_t>() >= 0) {
        out.kind = JsonValue::Kind::Unsigned;
        out.unsigned_integer = static_cast<std::uint64_t>(value.get<std::int64_t>());
      } else {
        out.kind = JsonValue::Kind::Integer;
        out.integer = value.get<std::int64_t>();
      }
      return out;
    case json::value_t::number_unsigned:
      out.kind = JsonValue::Kind::Unsigned;
      out.unsigned_integer = value.get<std::uint64_t>();
      return out;
    case json::value_t::number_float:
      out.kind = JsonValue::Kind::Float;
      return out;
    case json::value_t::string:
      out.kind = JsonValue::Kind::String;
      out.text = value.get_ref<const std::string&>();
      return out;
    case json::value_t::array:
    case json::value_t::object:
      break;
    case json::value_t::binary:
    case json::value_t::discarded:
      return fail("not a JSON value");
  }
  if (depth >= max_json_depth) return fail(std::string(json_too_deep_error));
  if (value.is_array()) {
    out.kind = JsonValue::Kind::Array;
    out.elements.reserve(value.size());
    for (const json& element : value) {
      Result<JsonValue> converted = convert(element, depth + 1);
      if (!converted) return fail(std::move(converted).error());
      out.elements.push_back(std::move(converted).value());
    }
    return out;
  }
  out.kind = JsonValue::Kind::Object;
  out.members.reserve(value.size());
  for (const auto& [name, member] : value.items()) {
    Result<JsonValue> converted = convert(member, depth + 1);
    if (!converted) return fail(std::move(converted).error());
    out.members.push_back(JsonMember{name, std::move(converted).value()});
  }
  return out;
}

}  // namespace

Result<JsonValue> parse_strict_json(std::string_view text) {
  // nlohmann-json skips a leading byte-order mark; RFC 8259 text must not carry one.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") return fail("the text starts with a byte-order mark");
  // nlohmann-json's lexer takes a NUL byte for the end of the input, which would let
  // anything after one pass as trailing nothing. JSON has no place for a raw NUL at all.
  if (text.find('\0') != std::string_view::npos) return fail("the text holds a NUL byte");
  TreeBuilder builder;
  const bool ok = json::sax_parse(text.begin(), text.end(), &builder, json::input_format_t::json,
                                  /*strict=*/true, /*ignore_comments=*/false);
  if (!ok) return fail(builder.error().empty() ? "invalid JSON" : builder.error());
  return builder.take_root();
}

Result<JsonValue> json_value_from(const json& value) { return convert(value, 0); }

BoundedJson parse_bounded_json(std::string_view text, std::size_t max_depth) {
  BoundedJson result;
  // `depth` counts the objects and arrays already open around the event's value. A container
  // refused here is skipped by the parser, its contents included, without being built.
  const json::parser_callback_t within_depth = [&](int depth, json::parse_event_t event, json& parsed) {
    const bool opens = event == json::parse_event_t::object_start || event == json::parse_event_t::array_start;
    if (opens && static_cast<std::size_t>(depth) >= max_depth) {
      result.too_deep = true;
      return false;
    }
    // nlohmann-json drops a left-out object from its parent object but leaves a left-out
    // array there as a discarded member; take those out once the object is complete.
    if (event == json::parse_event_t::object_end && result.too_deep) {
      for (auto member = parsed.begin(); member != parsed.end();) {
        member = member->is_discarded() ? parsed.erase(member) : std::next(member);
      }
    }
    return true;
  };
  result.value = json::parse(text.begin(), text.end(), within_depth, /*allow_exceptions=*/false);
  return result;
}

std::optional<std::uint64_t> json_unsigned(const JsonValue& value) {
  if (value.kind == JsonValue::Kind::Unsigned) return value.unsigned_integer;
  // "-0" is an integer literal with a minus sign but not a negative number.
  if (value.kind == JsonValue::Kind::Integer && value.integer >= 0) {
    return static_cast<std::uint64_t>(value.integer);
  }
  return std::nullopt;
}

std::string_view json_kind_name(JsonValue::Kind kind) {
  switch (kind) {
    case JsonValue::Kind::Null: return "null";
    case JsonValue::Kind::Boolean: return "a boolean";
    case JsonValue::Kind::Integer: return "a negative integer";
    case JsonValue::Kind::Unsigned: return "an integer";
    case JsonValue::Kind::Float: return "a number with a fraction or exponent";
    case JsonValue::Kind::String: return "a string";
    case JsonValue::Kind::Array: return "an array";
    case JsonValue::Kind::Object: return "an object";
  }
  return "a value";
}

}  // namespace tovima::base
