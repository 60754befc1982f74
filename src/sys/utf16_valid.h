// Whether UTF-16 from the system is well formed. Windows names and values may hold
// unpaired surrogates, which have no UTF-8 form: code that must hand a text back to the
// system unchanged checks first instead of decoding it leniently.
#pragma once

#include <string_view>

namespace tovima::sys {

inline bool is_valid_utf16(std::wstring_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const wchar_t unit = text[i];
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
      ++i;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      return false;
    }
  }
  return true;
}

}  // namespace tovima::sys
