/*
 * Decodes the Settings record from JSON, encodes it again, and loads and saves it on disk. File
 * text and already parsed values both become a JsonValue tree first, so decode_settings applies
 * the same field rules to either. Decoding is all or nothing: the first failing step's message
 * travels up and the partly filled record is dropped, which load_settings_from turns into the
 * default record. In the other direction, settings_value builds the ordered object that both text
 * forms are dumped from. Positions in the key tables stand for fields, switches and enum values,
 * so those orders have to change together.
 */
#include "base/settings.h"

#include <array>
#include <exception>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "base/data_dir.h"
#include "base/file_io.h"
#include "base/source_keys.h"

namespace tovima::base {
namespace {

using Kind = JsonValue::Kind;

// A decoding step reports why it failed, or nothing when it went well.
using StepError = std::optional<std::string>;

// A key's index here is the field number that read_field switches on and the element position in
// the array form. Inserting a key earlier shifts every later field, so read_field's cases must
// move with it; settings_value spells the same keys out again.
constexpr std::array<std::string_view, 8> field_keys = {
    "hotkey", "hotkey_alt", "autostart", "language", "sources", "chrome", "accent", "max_results"};

template <std::size_t N>
std::optional<std::size_t> position_of(const std::array<std::string_view, N>& keys, std::string_view key) {
  for (std::size_t i = 0; i < N; ++i) {
    if (keys[i] == key) return i;
  }
  return std::nullopt;
}

// For a string under "autostart" this gives: invalid value for "autostart": expected a boolean,
// found a string.
std::string wrong_value(std::string_view field, std::string_view expected, const JsonValue& found) {
  std::string what = "invalid value for \"";
  what.append(field).append("\": expected ").append(expected).append(", found ");
  what.append(json_kind_name(found.kind));
  return what;
}

std::string repeated_key(std::string_view key) { return "duplicate field \"" + std::string(key) + "\""; }

// The field number (0..7, in declared order) of a key of the record, exact and
// case-sensitive; other keys are not fields and get skipped.
std::optional<std::size_t> settings_field(std::string_view key) { return position_of(field_keys, key); }

// One of a fixed set of names: the plain string, or an object with that name as its only
// key and null as its value ({"en": null}), the other spelling of a unit variant.
template <std::size_t N>
StepError read_name(std::string_view field, const std::array<std::string_view, N>& names,
                  const JsonValue& value, std::size_t& out) {
  // Stays null for a shape that cannot carry a name, such as 5 or {"en": true}. That is reported
  // as a wrong value, while a well-formed but unlisted name such as "fr" gives: unknown language
  // "fr".
  const std::string* name = nullptr;
  if (value.is(Kind::String)) {
    name = &value.text;
  } else if (value.is(Kind::Object) && value.members.size() == 1 && value.members[0].value.is(Kind::Null)) {
    name = &value.members[0].key;
  }
  if (name == nullptr) return wrong_value(field, "one of its names", value);
  const std::optional<std::size_t> position = position_of(names, *name);
  if (!position) return "unknown " + std::string(field) + " \"" + *name + "\"";
  out = *position;
  return std::nullopt;
}

StepError read_language(const JsonValue& value, Language& out) {
  std::size_t position = 0;
  if (StepError error = read_name("language", language_keys, value, position)) return error;
  out = static_cast<Language>(position);
  return std::nullopt;
}

StepError read_chrome(const JsonValue& value, Chrome& out) {
  std::size_t position = 0;
  if (StepError error = read_name("chrome", chrome_keys, value, position)) return error;
  // The cast relies on chrome_keys following the enum's numbering: "acrylic" is found at position
  // 2, which is Chrome::Acrylic.
  out = static_cast<Chrome>(position);
  return std::nullopt;
}

// The switches in source_keys order; `Toggles` is SourceToggles or const SourceToggles.
template <typename Toggles>
auto source_switches(Toggles& toggles) {
  // The pointers lead into the caller's object and are valid only as long as it lives. All five
  // have the same type, so a swapped pair would still compile and silently exchange two sources.
  return std::array{&toggles.start_menu, &toggles.store, &toggles.app_paths, &toggles.system,
                    &toggles.settings_pages};
}

StepError read_sources(const JsonValue& value, SourceToggles& out) {
  // Decoding fills a fresh record in which every source is on, so a switch that is not mentioned
  // ends up on, and `out` is left untouched when an entry fails.
  SourceToggles toggles;
  if (value.is(Kind::Object)) {
    std::array<bool, 5> seen{};
    for (const JsonMember& member : value.members) {
      const std::optional<std::size_t> position = position_of(source_keys, member.key);
      if (!position) continue;
      if (seen[*position]) return repeated_key(member.key);
      seen[*position] = true;
      if (!member.value.is(Kind::Boolean)) return wrong_value(member.key, "a boolean", member.value);
      *source_switches(toggles)[*position] = member.value.boolean;
    }
  } else if (value.is(Kind::Array)) {
    // This bound keeps i inside both source_keys and the switch array. A shorter array is fine:
    // [false, true] turns start_menu off and store on, and leaves the other three on.
    if (value.elements.size() > source_keys.size()) return "\"sources\" has more than five elements";
    for (std::size_t i = 0; i < value.elements.size(); ++i) {
      if (!value.elements[i].is(Kind::Boolean)) return wrong_value(source_keys[i], "a boolean", value.elements[i]);
      *source_switches(toggles)[i] = value.elements[i].boolean;
    }
  } else {
    return wrong_value("sources", "an object or an array", value);
  }
  out = toggles;
  return std::nullopt;
}

// An explicit null clears the text, which makes it the counterpart of optional_text on the writing
// side. An empty string is kept as a present value.
StepError read_optional_text(std::string_view field, const JsonValue& value, std::optional<std::string>& out) {
  if (value.is(Kind::Null)) {
    out.reset();
  } else if (value.is(Kind::String)) {
    out = value.text;
  } else {
    return wrong_value(field, "a string or null", value);
  }
  return std::nullopt;
}

StepError read_field(std::size_t field, const JsonValue& value, Settings& out) {
  const std::string_view name = field_keys[field];
  switch (field) {
    case 0:
      if (!value.is(Kind::String)) return wrong_value(name, "a string", value);
      out.hotkey = value.text;
      return std::nullopt;
    case 1:
      return read_optional_text(name, value, out.hotkey_alt);
    case 2:
      if (!value.is(Kind::Boolean)) return wrong_value(name, "a boolean", value);
      out.autostart = value.boolean;
      return std::nullopt;
    case 3:
      return read_language(value, out.language);
    case 4:
      return read_sources(value, out.sources);
    case 5:
      return read_chrome(value, out.chrome);
    case 6:
      return read_optional_text(name, value, out.accent);
    // Reached for field 7, max_results, because callers pass only positions inside field_keys; an
    // eighth index would land here too unless it gets its own case. 8 and 0 are accepted, while
    // 8.0 arrives as Float and is refused, as is -1.
    default: {
      const std::optional<std::uint64_t> number = json_unsigned(value);
      if (!number) return wrong_value(name, "an integer from 0 to 18446744073709551615", value);
      out.max_results = *number;
      return std::nullopt;
    }
  }
}

// The record from its object form (keys in any order, each at most once, unknown ones
// skipped) or its positional array form (up to eight fields in declared order). Whatever
// is missing keeps its default.
Result<Settings> decode_settings(const JsonValue& value) {
  Settings settings;
  if (value.is(Kind::Object)) {
    std::array<bool, field_keys.size()> seen{};
    for (const JsonMember& member : value.members) {
      const std::optional<std::size_t> field = settings_field(member.key);
      if (!field) continue;
      // Even a repeat with an equal value is refused, and it is noticed before the second value is
      // looked at. Repeats of unknown keys were skipped above and do no harm.
      if (seen[*field]) return fail(repeated_key(member.key));
      seen[*field] = true;
      if (StepError error = read_field(*field, member.value, settings)) return fail(std::move(*error));
    }
    return settings;
  }
  if (value.is(Kind::Array)) {
    // Checked before the loop because read_field indexes field_keys with the element's position.
    if (value.elements.size() > field_keys.size()) return fail("settings have more than eight elements");
    for (std::size_t field = 0; field < value.elements.size(); ++field) {
      if (StepError error = read_field(field, value.elements[field], settings)) return fail(std::move(*error));
    }
    return settings;
  }
  return fail("expected the settings as an object or an array, found " + std::string(json_kind_name(value.kind)));
}

// An absent text is written as null instead of being left out, so the object has the same keys for
// every record.
nlohmann::ordered_json optional_text(const std::optional<std::string>& text) {
  return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json(nullptr);
}

std::string dump(const Settings& settings, int indent) {
  // Texts that arrived through JSON are valid UTF-8; `replace` only keeps a stray invalid
  // byte from turning a save into an exception.
  return settings_value(settings).dump(indent, ' ', /*ensure_ascii=*/false,
                                       nlohmann::ordered_json::error_handler_t::replace);
}

std::filesystem::path settings_path() { return data_dir() / "settings.json"; }

}  // namespace

std::string_view language_key(Language language) {
  const auto position = static_cast<std::size_t>(language);
  // An enum can hold a number outside its named values through a cast; such a value is written as
  // "auto" instead of indexing past the table.
  return position < language_keys.size() ? language_keys[position] : language_keys[0];
}

std::string_view chrome_key(Chrome chrome) {
  const auto position = static_cast<std::size_t>(chrome);
  return position < chrome_keys.size() ? chrome_keys[position] : chrome_keys[0];
}

// ordered_json keeps insertion order, so the sequence of assignments sets the key order of the
// output. The decoder looks keys up by name and does not depend on it.
nlohmann::ordered_json settings_value(const Settings& settings) {
  nlohmann::ordered_json sources = nlohmann::ordered_json::object();
  const auto switches = source_switches(settings.sources);
  for (std::size_t i = 0; i < source_keys.size(); ++i) sources[std::string(source_keys[i])] = *switches[i];

  nlohmann::ordered_json document = nlohmann::ordered_json::object();
  document["hotkey"] = settings.hotkey;
  document["hotkey_alt"] = optional_text(settings.hotkey_alt);
  document["autostart"] = settings.autostart;
  document["language"] = language_key(settings.language);
  document["sources"] = std::move(sources);
  document["chrome"] = chrome_key(settings.chrome);
  document["accent"] = optional_text(settings.accent);
  document["max_results"] = settings.max_results;
  return document;
}

Settings load_settings() { return load_settings_from(settings_path()); }

Settings load_settings_from(const std::filesystem::path& file) {
  const std::optional<std::string> bytes = read_file(file);
  if (!bytes) return Settings{};
  try {
    // The error text is dropped here. One bad field therefore gives the defaults for the whole
    // record, not just for that field.
    Result<Settings> decoded = settings_from_text(*bytes);
    if (decoded) return std::move(decoded).value();
  } catch (const std::exception&) {
    // Out of memory while decoding: as good as unreadable.
  }
  return Settings{};
}

Result<Settings> settings_from_text(std::string_view text) {
  Result<JsonValue> parsed = parse_strict_json(text);
  if (!parsed) return fail(std::move(parsed).error());
  return decode_settings(parsed.value());
}

// A nlohmann::json object holds each key once, so the decoder's duplicate checks can only fire for
// input that came through settings_from_text.
Result<Settings> settings_from_value(const nlohmann::json& value) {
  Result<JsonValue> converted = json_value_from(value);
  if (!converted) return fail(std::move(converted).error());
  return decode_settings(converted.value());
}

std::string settings_file_text(const Settings& settings) { return dump(settings, 2); }

// An indent of -1 selects nlohmann-json's compact output on a single line.
std::string settings_json(const Settings& settings) { return dump(settings, -1); }

void save_settings(const Settings& settings) { save_settings_to(settings_path(), settings); }

// The complete text is built before replace_file is called, so an exception while encoding cannot
// touch the existing file.
void save_settings_to(const std::filesystem::path& file, const Settings& settings) {
  // A failed write or rename leaves the previous file whole; the caller carries on with
  // the new record in memory either way.
  (void)replace_file(file, settings_file_text(settings));
}

}  // namespace tovima::base
