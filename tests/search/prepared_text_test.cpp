/*
 * Checks what prepare_text derives from a string: the folded characters, the place of each in the
 * original text, and which of them start a word. Each row states all three, the word starts being
 * written as the letters they fall on.
 */
#include "search/prepared_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tovima::search {
namespace {

// The characters of a prepared text that start a word, as folded text.
std::u32string starts_of(const PreparedText& p) {
  std::u32string out;
  for (std::size_t i = 0; i < p.chars.size(); ++i) {
    if (p.word_starts[i]) out.push_back(p.chars[i]);
  }
  return out;
}

// Positions count characters of the original text, including dropped ones, so "Foo-Bar" skips 3.
struct PrepareCase {
  const char* name;
  std::string text;
  std::u32string chars;
  std::vector<std::uint32_t> positions;
  std::u32string starts;
};

TEST(PrepareText, Table) {
  // Word starts are judged on the original neighbours, before anything is dropped: in "a+b" the b
  // follows a plus sign and starts a word. In "PDFViewer" the V follows another capital, so only
  // the P counts.
  const PrepareCase cases[] = {
      {"empty", "", U"", {}, U""},
      {"punctuation only", "---", U"", {}, U""},
      {"dropped characters skipped in positions", "Foo-Bar", U"foobar", {0, 1, 2, 4, 5, 6}, U"fb"},
      {"start after a dropped character", "a+b", U"ab", {0, 2}, U"ab"},
      {"dotted separator", "A.B", U"ab", {0, 2}, U"ab"},
      {"spaces", "Visual Studio Code", U"visualstudiocode",
       {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17}, U"vsc"},
      {"lower to upper", "OneDrive", U"onedrive", {0, 1, 2, 3, 4, 5, 6, 7}, U"od"},
      {"letter to digit, not digit to digit", "win32", U"win32", {0, 1, 2, 3, 4}, U"w3"},
      {"digit then punctuation then letter", "7-Zip", U"7zip", {0, 2, 3, 4}, U"7z"},
      {"upper after upper", "PDFViewer", U"pdfviewer", {0, 1, 2, 3, 4, 5, 6, 7, 8}, U"p"},
      {"positions count characters, not bytes", "Ação Ótima", U"acaootima",
       {0, 1, 2, 3, 5, 6, 7, 8, 9}, U"ao"},
      {"first char of a longer lower case", "İstanbul", U"istanbul", {0, 1, 2, 3, 4, 5, 6, 7},
       U"i"},
      {"accented upper after lower starts a word", "olÁ", U"ola", {0, 1, 2}, U"oa"},
      {"leading punctuation", "(x86)", U"x86", {1, 2, 3}, U"x8"},
      {"combining mark is not alphanumeric", "e\u0301x", U"ex", {0, 2}, U"ex"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const PreparedText p = prepare_text(row.text);
    EXPECT_EQ(p.chars, row.chars);
    EXPECT_EQ(p.positions, row.positions);
    // starts_of indexes the word starts by character, so the lengths must agree before it is
    // called.
    ASSERT_EQ(p.word_starts.size(), p.chars.size());
    EXPECT_EQ(starts_of(p), row.starts);
  }
}

}  // namespace
}  // namespace tovima::search
