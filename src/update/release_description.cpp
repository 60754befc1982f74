/*
 * Turns the JSON text of a release description into the values for one platform, or into the first
 * error met. The size is checked before parsing; then the version, the optional texts and finally
 * the package are read, each step returning at once on failure. The member lists passed between
 * the helpers point into the parsed JSON value, which has to outlive them, while the texts in the
 * result are its own copies.
 */
#include "update/release_description.h"

#include <set>

#include "base/strict_json.h"
#include "update/semver.h"

namespace tovima::update {
namespace {

using base::JsonMember;
using base::JsonValue;

std::string bad_description(const std::string& why) { return "invalid release description: " + why; }

// The members of an object by key, refusing repeats (which JSON leaves undefined).
base::Result<const std::vector<JsonMember>*> unique_members(const JsonValue& object, std::string_view where) {
  if (!object.is(JsonValue::Kind::Object)) return base::fail(bad_description(std::string(where) + " is not an object"));
  // Holds views of the keys in `object`, not copies; `insert` reports false in `second` when the
  // key was already there.
  std::set<std::string_view> seen;
  for (const JsonMember& member : object.members) {
    if (!seen.insert(member.key).second) {
      return base::fail(bad_description("\"" + member.key + "\" appears twice in " + std::string(where)));
    }
  }
  // Points into `object`, so the result must not be used after the JSON value is gone.
  return &object.members;
}

// Returns the first match, which is the only one because the lists passed here have gone through
// `unique_members`. Null means that the key is absent, not that its value is a JSON null.
const JsonValue* find(const std::vector<JsonMember>& members, std::string_view key) {
  for (const JsonMember& member : members) {
    if (member.key == key) return &member.value;
  }
  return nullptr;
}

// A required text member; an error names the key and what was found instead.
base::Result<std::string> required_text(const std::vector<JsonMember>& members, std::string_view key) {
  const JsonValue* value = find(members, key);
  if (value == nullptr) return base::fail(bad_description("\"" + std::string(key) + "\" is missing"));
  if (!value->is(JsonValue::Kind::String)) {
    return base::fail(bad_description("\"" + std::string(key) + "\" is " +
                                      std::string(base::json_kind_name(value->kind)) + ", not a text"));
  }
  return value->text;
}

// Only an absent key gives the empty text. A key that is present with a value of another kind is
// still an error, raised by `required_text`.
base::Result<std::string> optional_text(const std::vector<JsonMember>& members, std::string_view key) {
  if (find(members, key) == nullptr) return std::string();
  return required_text(members, key);
}

// "url" and "signature" of a platform entry or of the description itself.
UpdateStatus read_package(const std::vector<JsonMember>& members, ReleaseDescription& out) {
  // Fills `out` as it goes, so after an error the URL may already be set; the caller then drops
  // the whole description.
  base::Result<std::string> url = required_text(members, "url");
  if (!url) return url.error();
  base::Result<HttpsUrl> parsed = parse_https_url(url.value());
  if (!parsed) return parsed.error();
  out.url = std::move(parsed).value();

  base::Result<std::string> signature = required_text(members, "signature");
  if (!signature) return signature.error();
  out.signature = std::move(signature).value();
  // Only presence is checked here; the signature is neither decoded nor verified at this point.
  if (out.signature.empty()) return bad_description("\"signature\" is empty");
  return std::nullopt;
}

}  // namespace

base::Result<ReleaseDescription> parse_release_description(std::string_view text, std::string_view platform) {
  if (text.size() > max_release_description_bytes) {
    return base::fail(bad_description("larger than " + std::to_string(max_release_description_bytes) + " bytes"));
  }
  // Must stay alive to the end of the function: `members`, `entries` and `entry` below all lead
  // into it.
  const base::Result<JsonValue> parsed = base::parse_strict_json(text);
  if (!parsed) return base::fail(bad_description(parsed.error()));
  const JsonValue& root = parsed.value();

  const auto top = unique_members(root, "the description");
  if (!top) return base::fail(top.error());
  const std::vector<JsonMember>& members = *top.value();

  ReleaseDescription out;
  base::Result<std::string> version = required_text(members, "version");
  if (!version) return base::fail(std::move(version).error());
  out.version = std::move(version).value();
  if (!parse_semantic_version(out.version)) {
    return base::fail(bad_description("version \"" + out.version.substr(0, 100) + "\" is not a semantic version"));
  }
  base::Result<std::string> notes = optional_text(members, "notes");
  if (!notes) return base::fail(std::move(notes).error());
  out.notes = std::move(notes).value();
  base::Result<std::string> pub_date = optional_text(members, "pub_date");
  if (!pub_date) return base::fail(std::move(pub_date).error());
  out.pub_date = std::move(pub_date).value();

  // The key alone decides where the package is read from. A "platforms" that is empty or not an
  // object fails here, even if the top level has a "url" and a "signature".
  if (const JsonValue* platforms = find(members, "platforms")) {
    const auto entries = unique_members(*platforms, "\"platforms\"");
    if (!entries) return base::fail(entries.error());
    const JsonValue* entry = find(*entries.value(), platform);
    if (entry == nullptr) return base::fail(bad_description("no package for " + std::string(platform)));
    // Repeated keys are looked for in the chosen entry only; the contents of entries for other
    // platforms are not examined here.
    const auto entry_members = unique_members(*entry, "the " + std::string(platform) + " entry");
    if (!entry_members) return base::fail(entry_members.error());
    if (UpdateStatus error = read_package(*entry_members.value(), out)) return base::fail(std::move(*error));
  } else if (UpdateStatus error = read_package(members, out)) {
    return base::fail(std::move(*error));
  }
  return out;
}

}  // namespace tovima::update
