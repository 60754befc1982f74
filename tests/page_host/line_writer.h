// The page host program's output: one JSON text a line on a stream, whole lines only,
// from any thread (the dispatcher answers from its own threads).
#pragma once

#include <cstdio>
#include <mutex>
#include <string_view>

namespace tovima::page_host {

class LineWriter {
 public:
  // `out` must outlive the writer.
  explicit LineWriter(std::FILE* out) : out_(out) {}

  // Writes `line` and a line feed, then flushes, under one lock. `line` holds no line feed
  // of its own (the JSON writer escapes them).
  void write(std::string_view line);

 private:
  std::mutex mutex_;
  std::FILE* out_;
};

}  // namespace tovima::page_host
