#include "update/release_description.h"

#include <set>

#include "base/strict_json.h"
#include "update/semver.h"

namespace tovima::update {
namespace {

using base::JsonMember;
using base::JsonValue;

UpdateError bad_description(std::string why) { return update_error("invalid release description: " + why); }

// The members of an object by key, refusing repeats (which JSON leaves undefined).
UpdateResult<const std::vector<JsonMember>*> unique_members(const JsonValue& object, std::string_view where) {
  if (!object.is(JsonValue::Kind::Object)) return bad_description(std::string(where) + " is not an object");
  std::set<std::string_view> seen;
  for (const JsonMember& member : object.members) {
    if (!seen.insert(member.key).second) return bad_description("\"" + member.key + "\" appears twice in " + std::string(where));
  }
  return &object.members;
}

const JsonValue* find(const std::vector<JsonMember>& members, std::string_view key) {
  for (const JsonMember& member : members) {
    if (member.key == key) return &member.value;
  }
  return nullptr;
}

// A required text member; an error names the key and what was found instead.
UpdateResult<std::string> required_text(const std::vector<JsonMember>& members, std::string_view key) {
  const JsonValue* value = find(members, key);
  if (value == nullptr) return bad_description("\"" + std::string(key) + "\" is missing");
  if (!value->is(JsonValue::Kind::String)) {
    return bad_description("\"" + std::string(key) + "\" is " + std::string(base::json_kind_name(value->kind)) + ", not a text");
  }
  return value->text;
}

UpdateResult<std::string> optional_text(const std::vector<JsonMember>& members, std::string_view key) {
  if (find(members, key) == nullptr) return std::string();
  return required_text(members, key);
}

// "url" and "signature" of a platform entry or of the description itself.
UpdateStatus read_package(const std::vector<JsonMember>& members, ReleaseDescription& out) {
  UpdateResult<std::string> url = required_text(members, "url");
  if (auto* error = std::get_if<UpdateError>(&url)) return *error;
  UpdateResult<HttpsUrl> parsed = parse_https_url(std::get<std::string>(url));
  if (auto* error = std::get_if<UpdateError>(&parsed)) return *error;
  out.url = std::get<HttpsUrl>(std::move(parsed));

  UpdateResult<std::string> signature = required_text(members, "signature");
  if (auto* error = std::get_if<UpdateError>(&signature)) return *error;
  out.signature = std::get<std::string>(std::move(signature));
  if (out.signature.empty()) return bad_description("\"signature\" is empty");
  return std::nullopt;
}

}  // namespace

UpdateResult<ReleaseDescription> parse_release_description(std::string_view text, std::string_view platform) {
  if (text.size() > max_release_description_bytes) {
    return bad_description("larger than " + std::to_string(max_release_description_bytes) + " bytes");
  }
  base::Decoded<JsonValue> parsed = base::parse_strict_json(text);
  if (auto* error = std::get_if<base::DecodeError>(&parsed)) return bad_description(error->what);
  const JsonValue& root = std::get<JsonValue>(parsed);

  auto top = unique_members(root, "the description");
  if (auto* error = std::get_if<UpdateError>(&top)) return *error;
  const std::vector<JsonMember>& members = *std::get<const std::vector<JsonMember>*>(top);

  ReleaseDescription out;
  UpdateResult<std::string> version = required_text(members, "version");
  if (auto* error = std::get_if<UpdateError>(&version)) return *error;
  out.version = std::get<std::string>(std::move(version));
  if (!parse_semantic_version(out.version)) {
    return bad_description("version \"" + out.version.substr(0, 100) + "\" is not a semantic version");
  }
  UpdateResult<std::string> notes = optional_text(members, "notes");
  if (auto* error = std::get_if<UpdateError>(&notes)) return *error;
  out.notes = std::get<std::string>(std::move(notes));
  UpdateResult<std::string> pub_date = optional_text(members, "pub_date");
  if (auto* error = std::get_if<UpdateError>(&pub_date)) return *error;
  out.pub_date = std::get<std::string>(std::move(pub_date));

  if (const JsonValue* platforms = find(members, "platforms")) {
    auto entries = unique_members(*platforms, "\"platforms\"");
    if (auto* error = std::get_if<UpdateError>(&entries)) return *error;
    const JsonValue* entry = find(*std::get<const std::vector<JsonMember>*>(entries), platform);
    if (entry == nullptr) return bad_description("no package for " + std::string(platform));
    auto entry_members = unique_members(*entry, "the " + std::string(platform) + " entry");
    if (auto* error = std::get_if<UpdateError>(&entry_members)) return *error;
    if (UpdateStatus error = read_package(*std::get<const std::vector<JsonMember>*>(entry_members), out)) return *error;
  } else if (UpdateStatus error = read_package(members, out)) {
    return *error;
  }
  return out;
}

}  // namespace tovima::update
