// Arbitrary bytes as "settings.json" and as set_settings' argument: decoding must never
// crash, hang or allocate without bound, and every record it accepts must come back
// unchanged from both written forms.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/settings.h"

namespace {

using tovima::base::Result;
using tovima::base::Settings;

void check_round_trip(const Settings& settings) {
  for (const std::string& text : {tovima::base::settings_file_text(settings), tovima::base::settings_json(settings)}) {
    const Result<Settings> again = tovima::base::settings_from_text(text);
    if (!again || !(again.value() == settings)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const Result<Settings> decoded = tovima::base::settings_from_text(bytes);
  if (decoded) check_round_trip(decoded.value());

  // The command argument arrives already parsed by the lenient reader.
  const nlohmann::json value = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr,
                                                     /*allow_exceptions=*/false);
  if (!value.is_discarded()) {
    const Result<Settings> argument = tovima::base::settings_from_value(value);
    if (argument) check_round_trip(argument.value());
  }
  return 0;
}
