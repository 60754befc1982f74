/*
 * Feeds byte strings to read_lines through a temporary file and compares the lines it hands on.
 */
#include "page_host/line_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace tovima::page_host {
namespace {

struct CloseFile {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

std::vector<std::string> lines_of(const std::string& input) {
  // tmpfile opens in binary mode, so CR LF reaches the reader unchanged; if it fails, the deleter
  // does not run on the null pointer.
  const std::unique_ptr<std::FILE, CloseFile> file(std::tmpfile());
  EXPECT_NE(file, nullptr);
  if (!file) return {};
  std::fwrite(input.data(), 1, input.size(), file.get());
  // A stream must be repositioned between writing and reading; this also returns to the first
  // byte.
  std::rewind(file.get());
  std::vector<std::string> lines;
  read_lines(file.get(), [&lines](std::string line) { lines.push_back(std::move(line)); });
  return lines;
}

TEST(PageHostLineReader, SplitsLinesAndDropsTheirEndings) {
  struct Case {
    std::string input;
    std::vector<std::string> lines;
  };
  // Explicit sizes keep the embedded NUL: five bytes go in, four come out.
  const Case cases[] = {
      {"", {}},
      {"{\"kind\":\"open\"}\n", {"{\"kind\":\"open\"}"}},
      {"a\nb\r\n\nc", {"a", "b", "", "c"}},       // CR LF too, an empty line, no last line feed
      {"x\ry\n", {"x\ry"}},                       // a CR inside a line stays
      {std::string("n\0ul\n", 5), {std::string("n\0ul", 4)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(lines_of(c.input), c.lines);
  }
}

}  // namespace
}  // namespace tovima::page_host
