/*
 * One lock spans text, line feed and flush, so lines from different threads cannot mix.
 */
#include "page_host/line_writer.h"

namespace tovima::page_host {

void LineWriter::write(std::string_view line) {
  const std::lock_guard<std::mutex> lock(mutex_);
  std::fwrite(line.data(), 1, line.size(), out_);
  std::fputc('\n', out_);
  std::fflush(out_);
}

}  // namespace tovima::page_host
