/*
 * Checks the rules that tie a signed package to the release on offer. parse_release_comment reads
 * version and file name out of a signature's trusted comment, check_release_comment compares them
 * with what the release description offers, and published_file_name takes the offered name from
 * the download path. The tests demand strictness throughout: one fixed form, exact comparison and
 * an error text that names the difference.
 */
#include "update/release_comment.h"

#include <gtest/gtest.h>

#include <string>

namespace tovima::update {
namespace {

// The end that every refusal by form shares; what comes before it quotes the comment, so the table
// test looks for this part only.
constexpr const char* k_form_error = "is not of the form \"tovima-release version:<version> file:<file name>\"";

TEST(ReleaseComment, ReadsOnlyTheFixedForm) {
  struct Case {
    const char* name;
    std::string text;
    const char* version;  // nothing: refused as not of the form
    const char* file;
  };
  // The form is matched character for character: one blank between fields, lower-case keys, this
  // order and nothing after the file name. The version must be a full semantic version, so "1.0"
  // and "v1.0.2" fail. The file must be a bare name: one with a slash or backslash is refused, and
  // so are ".." and an empty one.
  const Case cases[] = {
      {"as scripts/package writes it", "tovima-release version:1.0.2 file:tovima-1.0.2-setup.exe", "1.0.2",
       "tovima-1.0.2-setup.exe"},
      {"a pre-release with build metadata", "tovima-release version:2.0.0-rc.1+b7 file:tovima-2.0.0-rc.1+b7-setup.exe",
       "2.0.0-rc.1+b7", "tovima-2.0.0-rc.1+b7-setup.exe"},
      {"minisign's own default", "timestamp:1765972800\tfile:tovima-1.0.2-setup.exe\thashed", nullptr, nullptr},
      {"the earlier form of ours", "tovima 1.0.2 tovima-1.0.2-setup.exe", nullptr, nullptr},
      {"empty", "", nullptr, nullptr},
      {"another prefix", "tovima-releases version:1.0.2 file:a.exe", nullptr, nullptr},
      {"fields swapped", "tovima-release file:a.exe version:1.0.2", nullptr, nullptr},
      {"no file", "tovima-release version:1.0.2", nullptr, nullptr},
      {"a field more", "tovima-release version:1.0.2 file:a.exe notes:x", nullptr, nullptr},
      {"two blanks", "tovima-release  version:1.0.2 file:a.exe", nullptr, nullptr},
      {"a trailing blank", "tovima-release version:1.0.2 file:a.exe ", nullptr, nullptr},
      {"a tab for a blank", "tovima-release\tversion:1.0.2 file:a.exe", nullptr, nullptr},
      {"not a semantic version", "tovima-release version:1.0 file:a.exe", nullptr, nullptr},
      {"a leading v", "tovima-release version:v1.0.2 file:a.exe", nullptr, nullptr},
      {"an empty file name", "tovima-release version:1.0.2 file:", nullptr, nullptr},
      {"a path for a file name", "tovima-release version:1.0.2 file:../a.exe", nullptr, nullptr},
      {"a Windows path", "tovima-release version:1.0.2 file:C:\\a.exe", nullptr, nullptr},
      {"the parent folder", "tovima-release version:1.0.2 file:..", nullptr, nullptr},
      {"upper-case keys", "tovima-release VERSION:1.0.2 FILE:a.exe", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const base::Result<ReleaseComment> result = parse_release_comment(c.text);
    if (c.version == nullptr) {
      ASSERT_FALSE(result.ok());
      EXPECT_NE(result.error().find(k_form_error), std::string::npos) << result.error();
      // Refused cases have null expectations and no value, so they must not reach the checks
      // below.
      continue;
    }
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result.value().version, c.version);
    EXPECT_EQ(result.value().file, c.file);
  }
}

TEST(ReleaseComment, QuotesALongCommentShortened) {
  // The text has 501 characters. The error quotes the first 120, the 'x' and 119 of the 'y's, and
  // then "...", which keeps a message bounded however long the comment is.
  const std::string text = "x" + std::string(500, 'y');
  const base::Result<ReleaseComment> result = parse_release_comment(text);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(),
            "the signature's trusted comment \"x" + std::string(119, 'y') + "...\" " + k_form_error);
}

TEST(ReleaseComment, NamesWhatDiffersFromTheOffer) {
  const std::string comment = "tovima-release version:1.0.2 file:tovima-1.0.2-setup.exe";
  // The arguments after the comment are the offered version and the offered file name; no status
  // means that both agree.
  EXPECT_EQ(check_release_comment(comment, "1.0.2", "tovima-1.0.2-setup.exe"), std::nullopt);
  struct Case {
    const char* name;
    const char* version;
    const char* file;
    const char* error;
  };
  // Both fields are compared as exact text. "1.0.2+b2" is refused although build metadata does not
  // count for precedence, and a file name differing only in the case of its extension is refused
  // too. The empty name is what published_file_name gives for a path that ends in a slash.
  const Case cases[] = {
      {"another version", "1.0.3", "tovima-1.0.2-setup.exe",
       "the package is signed as version 1.0.2, but the release description offers 1.0.3"},
      {"the same precedence, other build metadata", "1.0.2+b2", "tovima-1.0.2-setup.exe",
       "the package is signed as version 1.0.2, but the release description offers 1.0.2+b2"},
      {"another file", "1.0.2", "tovima-1.0.2-setup.EXE",
       "the package is signed as tovima-1.0.2-setup.exe, but the release description names "
       "\"tovima-1.0.2-setup.EXE\""},
      {"no file", "1.0.2", "", "the package is signed as tovima-1.0.2-setup.exe, but the release description names \"\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const UpdateStatus status = check_release_comment(comment, c.version, c.file);
    // Guards the dereference below, since a status without a value means that the comment was
    // accepted.
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, c.error);
  }
}

TEST(ReleaseComment, ThePublishedFileNameIsTheLastPathSegment) {
  struct Case {
    const char* path_and_query;
    const char* file;
  };
  // The query has to be cut off before the last slash is looked for: in "?sig=a/b" the last slash
  // belongs to the query, and searching the whole text would give "b". A path ending in a slash
  // gives an empty name, which check_release_comment then refuses.
  const Case cases[] = {
      {"/releases/tovima-1.0.2-setup.exe", "tovima-1.0.2-setup.exe"},
      {"/tovima-1.0.2-setup.exe?sig=a/b", "tovima-1.0.2-setup.exe"},
      {"/releases/", ""},
      {"/", ""},
      {"/?file=tovima-1.0.2-setup.exe", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path_and_query);
    EXPECT_EQ(published_file_name(c.path_and_query), c.file);
  }
}

}  // namespace
}  // namespace tovima::update
