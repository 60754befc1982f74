/*
 * Splits a byte stream into lines, either on the caller's thread or on a named thread that reports
 * the end after the last line.
 */
#include "page_host/line_reader.h"

#include <utility>

#include "base/named_thread.h"

namespace tovima::page_host {

void read_lines(std::FILE* in, const std::function<void(std::string)>& on_line) {
  std::string line;
  bool pending = false;
  // An int keeps the byte 0xff distinct from EOF; a read error ends the loop just as the end of
  // the stream does.
  for (int c = std::fgetc(in); c != EOF; c = std::fgetc(in)) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      on_line(std::exchange(line, {}));
      pending = false;
    } else {
      line.push_back(static_cast<char>(c));
      pending = true;
    }
  }
  // No CR is removed here: input ending in "a\r" hands on "a\r".
  if (pending) on_line(std::move(line));  // a last line without its line feed
}

std::optional<std::thread> start_line_reader(std::FILE* in, std::function<void(std::string)> on_line,
                                             std::function<void()> on_end) {
  return base::start_named_thread("tovima-page-host-input",
                                  [in, on_line = std::move(on_line), on_end = std::move(on_end)] {
                                    read_lines(in, on_line);
                                    on_end();
                                  });
}

}  // namespace tovima::page_host
