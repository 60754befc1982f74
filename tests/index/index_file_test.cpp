/*
 * Pins down the binary index format and the rules for reading and writing it on disk. Encoding is
 * compared byte by byte and decoded back, and decoding is fed hand-built input with the error
 * expected for each fault. Two outcomes are kept apart: malformed bytes reject the whole file,
 * while an entry whose identifier has the wrong form is dropped and the rest kept. On disk, an
 * unusable file loads as empty lists, and a save goes through a temporary sibling so that a
 * failure there leaves the earlier file.
 */
#include "index/index_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "support/temp_dir.h"

namespace tovima::index {
namespace {

using Bytes = std::vector<unsigned char>;

std::string bytes(const Bytes& b) { return std::string(b.begin(), b.end()); }

// A small shell entry for the layout test. Its id ab is not a valid identifier, so a test that
// needs the entry to survive decoding must replace it, as sample_sources does.
model::Entry shell_entry() {
  model::Entry e;
  e.id = "ab";
  e.name = "N";
  e.kind = model::ItemKind::App;
  e.launch = model::ShellLaunch{"x"};
  e.source = model::SourceKind::System;
  return e;
}

// Three entries in three of the lists cover both launch forms, filled and empty aliases and
// non-ASCII text. Their identifiers are 16 lowercase hexadecimal digits, without which the round
// trip would lose them.
model::Sources sample_sources() {
  model::Sources sources;
  model::Entry app;
  app.id = "0123456789abcdef";
  app.name = "Visual Studio Code";
  app.subtitle = "C:\\Program Files\\Microsoft VS Code\\Code.exe";
  app.kind = model::ItemKind::App;
  app.launch = model::FileLaunch{"C:\\Program Files\\Microsoft VS Code\\Code.exe", "--new-window", "C:\\"};
  app.aliases = {"Code", "Editor de código"};
  app.source = model::SourceKind::StartMenu;
  model::list_of(sources, model::SourceKind::StartMenu).push_back(app);

  model::Entry store = app;
  store.id = "fedcba9876543210";
  store.name = "Calculadora";
  store.kind = model::ItemKind::Store;
  store.launch = model::ShellLaunch{"shell:AppsFolder\\Microsoft.WindowsCalculator_8wekyb3d8bbwe!App"};
  store.aliases = {};
  store.source = model::SourceKind::Store;
  model::list_of(sources, model::SourceKind::Store).push_back(store);

  model::Entry setting = shell_entry();
  setting.id = "00000000000000a1";
  setting.kind = model::ItemKind::System;
  setting.source = model::SourceKind::SettingsPages;
  // 300 = 0x012C, so the length is written as 251, 0x2C, 0x01.
  setting.aliases = {std::string(300, 'a')};  // a text length in the 251 form
  model::list_of(sources, model::SourceKind::SettingsPages).push_back(setting);
  return sources;
}

TEST(IndexEncoding, MatchesTheByteLayout) {
  model::Sources empty;
  // Version 3, save time 0, then a zero count for each of the five lists.
  EXPECT_EQ(encode_index(empty, 0), bytes({3, 0, 0, 0, 0, 0, 0}));

  // Skips the version byte; marker 252 announces four bytes, lowest first.
  EXPECT_EQ(encode_index(empty, 1'700'000'000).substr(1, 5),
            bytes({252, 0x00, 0xF1, 0x53, 0x65}));  // 1,700,000,000 = 0x6553F100

  model::Sources one;
  model::list_of(one, model::SourceKind::StartMenu).push_back(shell_entry());
  // From the entry count on: 1 entry, id of length 2, name of length 1, empty subtitle, kind 0,
  // launch tag 1 with a text of length 1, no aliases, source 3.
  EXPECT_EQ(encode_index(one, 0).substr(2, 13),
            bytes({1, 2, 'a', 'b', 1, 'N', 0, 0, 1, 1, 'x', 0, 3}));
}

TEST(IndexEncoding, UsesTheShortestIntegerForms) {
  struct Case {
    const char* name;
    std::uint64_t saved_at;
    Bytes expected;
  };
  // Values up to 250 take one byte. Above that, markers 251, 252 and 253 precede two, four or
  // eight bytes, lowest first; 251 itself needs the longer form because that byte is a marker.
  const Case cases[] = {
      {"largest single byte", 250, {250}},
      {"smallest two-byte", 251, {251, 251, 0}},
      {"largest two-byte", 65535, {251, 0xFF, 0xFF}},
      {"smallest four-byte", 65536, {252, 0, 0, 1, 0}},
      {"largest four-byte", 0xFFFFFFFFull, {252, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"smallest eight-byte", 0x100000000ull, {253, 0, 0, 0, 0, 1, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(encode_index(model::Sources{}, c.saved_at).substr(1, c.expected.size()), bytes(c.expected));
  }
}

TEST(IndexEncoding, RoundTripsEveryField) {
  const model::Sources sources = sample_sources();
  auto decoded = decode_index(encode_index(sources, 1'765'000'000));
  ASSERT_TRUE(decoded.ok());
  const auto& file = decoded.value();
  EXPECT_EQ(file.version, 3u);
  EXPECT_EQ(file.saved_at, 1'765'000'000u);
  EXPECT_EQ(file.sources, sources);
}

// An index with one entry in the first list, built by hand so that single fields can be
// replaced: the version, the time, then [count, entry...] for five lists.
Bytes one_entry_file(unsigned char kind, unsigned char tag, unsigned char source) {
  // The kind sits at index 9, which the decoding test relies on when it overwrites that byte.
  Bytes b = {3, 0, 1, 2, 'a', 'b', 1, 'N', 0, kind, tag};
  if (tag == 0) {
    // Tag 0 is a file launch with three texts, here p and two empty ones; any other tag gets a
    // single text.
    b.insert(b.end(), {1, 'p', 0, 0});
  } else {
    b.insert(b.end(), {1, 'x'});
  }
  // No aliases, the source, then zero counts for the other four lists.
  b.insert(b.end(), {0, source, 0, 0, 0, 0});
  return b;
}

TEST(IndexDecoding, AcceptsOrRejectsEachMalformedInput) {
  struct Case {
    const char* name;
    Bytes input;
    std::optional<DecodeError> error;  // nullopt: decodes
  };
  // For accepted inputs only success is checked: the id ab has the wrong form, so the entry is
  // left out even though the file decodes.
  Bytes valid = one_entry_file(0, 1, 3);
  Bytes with_trailing = valid;
  with_trailing.insert(with_trailing.end(), {9, 9, 9});
  // Fields differ in what they take: the version may use the 251 form although one byte would do,
  // but not the 253 form, which the save time accepts.
  Bytes long_version = {251, 3, 0, 0, 0, 0, 0, 0, 0};
  Bytes wide_version = {253, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  Bytes wide_time = {3, 253, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  Bytes huge_text = {3, 0, 1, 253, 0, 0, 0, 0, 0, 1, 0, 0, 'a', 'b'};  // length 2^40
  Bytes huge_count = {3, 0, 253, 0, 0, 0, 0, 0, 1, 0, 0};               // 2^40 entries
  Bytes bad_utf8 = {3, 0, 1, 2, 0xC3, 0x28, 1, 'N', 0, 0, 1, 1, 'x', 0, 3, 0, 0, 0, 0};
  Bytes marker_254_in_time = {3, 254, 0, 0, 0, 0, 0};
  Bytes marker_255_in_count = {3, 0, 255, 0, 0, 0, 0};
  Bytes wide_kind = valid;
  wide_kind[9] = 253;
  Bytes ends_in_field = {3, 252, 0, 0};
  // The 2^40 cases claim far more than the few bytes that follow, so they count as truncated. Kind
  // 2 and source 4 are the largest values accepted; 3 and 5 are one past them.
  const Case cases[] = {
      {"valid", valid, std::nullopt},
      {"file launch", one_entry_file(2, 0, 4), std::nullopt},
      {"extra bytes after the fifth list", with_trailing, std::nullopt},
      {"version in the longer 251 form", long_version, std::nullopt},
      {"save time in the 253 form", wide_time, std::nullopt},
      {"empty file", {}, DecodeError::Truncated},
      {"ends inside the save time", ends_in_field, DecodeError::Truncated},
      {"ends inside an entry", Bytes(valid.begin(), valid.begin() + 8), DecodeError::Truncated},
      {"version in the 253 form", wide_version, DecodeError::BadIntegerMarker},
      {"254 in the save time", marker_254_in_time, DecodeError::BadIntegerMarker},
      {"255 in a count", marker_255_in_count, DecodeError::BadIntegerMarker},
      {"253 in the kind", wide_kind, DecodeError::BadIntegerMarker},
      {"kind 3", one_entry_file(3, 1, 3), DecodeError::BadItemKind},
      {"launch tag 2", one_entry_file(0, 2, 3), DecodeError::BadLaunchTag},
      {"source 5", one_entry_file(0, 1, 5), DecodeError::BadSourceKind},
      {"text that is not UTF-8", bad_utf8, DecodeError::BadUtf8},
      {"text length of 2^40 in a short file", huge_text, DecodeError::Truncated},
      {"count of 2^40 in a short file", huge_count, DecodeError::Truncated},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto result = decode_index(bytes(c.input));
    if (c.error) {
      ASSERT_FALSE(result.ok());
      EXPECT_EQ(result.error(), *c.error) << decode_error_text(result.error());
    } else {
      EXPECT_TRUE(result.ok());
    }
  }
}

// Identifiers become file names in the icon cache: an entry whose identifier is not one is
// left out, and only that entry.
TEST(IndexDecoding, LeavesOutEntriesWhoseIdentifierIsNotOne) {
  const model::Sources good = sample_sources();
  const char* const bad_ids[] = {"../../../Desktop/x", "0123456789ABCDEF", "0123456789abcde",
                                 "0123456789abcdef0", "", "C:\\Windows\\x"};
  model::Sources stored = good;
  std::size_t list = 0;
  for (const char* id : bad_ids) {
    model::Entry entry = shell_entry();
    entry.id = id;
    // Six identifiers go around the five lists, so the sixth lands in the first list again.
    auto& target = stored[list++ % stored.size()];
    target.insert(target.begin(), entry);  // before the good ones, so decoding goes on past it
  }
  auto decoded = decode_index(encode_index(stored, 5));
  ASSERT_TRUE(decoded.ok());
  EXPECT_EQ(decoded.value().sources, good);
}

class IndexFileOnDisk : public ::testing::Test {
 protected:
  std::filesystem::path index_path() const { return dir_ / "index.bin"; }
  void write_index(const std::string& content) const { dir_.write_file("index.bin", content); }

  tovima::test_support::TempDir dir_;
};

TEST_F(IndexFileOnDisk, LoadsWhatWasSaved) {
  const model::Sources sources = sample_sources();
  ASSERT_TRUE(save_index_to(index_path(), sources, 42));
  EXPECT_EQ(load_index_from(index_path()), sources);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "index.tmp"));
}

TEST_F(IndexFileOnDisk, AnythingUnusableGivesFiveEmptyLists) {
  std::string valid = encode_index(sample_sources(), 7);
  std::string other_version = valid;
  other_version[0] = 4;
  std::string older_version = valid;
  older_version[0] = 2;
  std::string corrupt_last_entry = valid;
  // The settings pages are the fifth list, so the last byte of the file is the source of its last
  // entry.
  corrupt_last_entry.back() = 5;  // the settings page's source becomes 5
  struct Case {
    const char* name;
    std::optional<std::string> content;  // nullopt: no file
  };
  const Case cases[] = {
      {"missing file", std::nullopt},
      {"empty file", std::string()},
      {"format version 4", other_version},
      {"format version 2", older_version},
      {"bad source in the last list empties all lists", corrupt_last_entry},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts without a file; removing an absent one is no error.
    std::filesystem::remove(index_path());
    if (c.content) write_index(*c.content);
    const model::Sources loaded = load_index_from(index_path());
    for (const auto& list : loaded) EXPECT_TRUE(list.empty());
  }
}

TEST_F(IndexFileOnDisk, AnEntryWithAPathForAnIdentifierIsNotLoaded) {
  model::Sources stored = sample_sources();
  model::Entry planted = shell_entry();
  planted.id = "../../../Desktop/x";
  model::list_of(stored, model::SourceKind::StartMenu).push_back(planted);
  write_index(encode_index(stored, 7));
  EXPECT_EQ(load_index_from(index_path()), sample_sources());
}

TEST_F(IndexFileOnDisk, FailedSaveLeavesThePreviousFile) {
  const model::Sources sources = sample_sources();
  ASSERT_TRUE(save_index_to(index_path(), sources, 1));
  // A folder where the temporary sibling should go makes its write fail.
  std::filesystem::create_directory(dir_ / "index.tmp");
  // Saves empty lists, so a file replaced by mistake would show in the load below.
  EXPECT_FALSE(save_index_to(index_path(), model::Sources{}, 2));
  EXPECT_EQ(load_index_from(index_path()), sources);
}

}  // namespace
}  // namespace tovima::index
