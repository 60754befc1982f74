/*
 * Gathers stream output in a string and writes it out on a flush; with no put area set, single
 * characters arrive through overflow and runs through xsputn.
 */
#include "sys/handle_output.h"

#include <algorithm>

namespace tovima::sys {

HandleStreamBuf::int_type HandleStreamBuf::overflow(int_type c) {
  if (!traits_type::eq_int_type(c, traits_type::eof())) pending_.push_back(traits_type::to_char_type(c));
  return traits_type::not_eof(c);
}

std::streamsize HandleStreamBuf::xsputn(const char* text, std::streamsize count) {
  pending_.append(text, static_cast<std::size_t>(count));
  return count;
}

int HandleStreamBuf::sync() {
  const bool usable = handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE;
  std::size_t written = 0;
  while (usable && written < pending_.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(pending_.size() - written, 1u << 20));
    DWORD done = 0;
    // A write may take only part of the chunk, so the loop resumes after the bytes done; stopping
    // at zero keeps it from spinning forever.
    if (!::WriteFile(handle_, pending_.data() + written, chunk, &done, nullptr) || done == 0) break;
    written += done;
  }
  pending_.clear();
  return 0;
}

}  // namespace tovima::sys
