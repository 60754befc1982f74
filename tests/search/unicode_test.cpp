/*
 * Checks character properties and case mappings with tables of single characters, then the lower-
 * and upper-casing of whole UTF-8 texts. The character tests pin down what the text functions
 * build on: a mapping may give several characters, and some characters map in one direction only.
 * The text tests add what a single character cannot show: the final sigma rule, which depends on
 * the neighbours, and the replacement of invalid bytes. A last test holds ASCII text to the same
 * results as the full mapping.
 */
#include "search/unicode.h"

#include <gtest/gtest.h>

#include <string>

namespace tovima::search {
namespace {

// The flags are independent and not a classification: U+2160 is alphabetic, numeric and uppercase
// at once, while an emoji has none of them.
struct PropertyCase {
  const char* name;
  char32_t c;
  bool alphabetic;
  bool numeric;
  bool lowercase;
  bool uppercase;
  bool white_space;
};

TEST(UnicodeProperties, SpotChecks) {
  // Numeric is wider than decimal digits, as superscript two and the vulgar half show. Lowercase
  // does not imply an uppercase partner either: U+00AA is lowercase by property alone. The last
  // row lies beyond U+10FFFF, where the lookups must still answer, with false.
  const PropertyCase cases[] = {
      {"ascii upper", U'A', true, false, false, true, false},
      {"ascii lower", U'z', true, false, true, false, false},
      {"ascii digit", U'7', false, true, false, false, false},
      {"ascii space", U' ', false, false, false, false, true},
      {"ascii tab", U'\t', false, false, false, false, true},
      {"ascii punct", U'+', false, false, false, false, false},
      {"no-break space", 0x00A0, false, false, false, false, true},
      {"feminine ordinal (Lo, Other_Lowercase)", 0x00AA, true, false, true, false, false},
      {"superscript two (No)", 0x00B2, false, true, false, false, false},
      {"vulgar half (No)", 0x00BD, false, true, false, false, false},
      {"division sign", 0x00F7, false, false, false, false, false},
      {"c cedilla", U'ç', true, false, true, false, false},
      {"ae capital", U'Æ', true, false, false, true, false},
      {"sharp s", U'ß', true, false, true, false, false},
      {"greek capital sigma", 0x03A3, true, false, false, true, false},
      {"combining acute (Mn, not Alphabetic)", 0x0301, false, false, false, false, false},
      {"combining ypogegrammeni (Alphabetic Mn)", 0x0345, true, false, true, false, false},
      {"arabic-indic digit (Nd)", 0x0663, false, true, false, false, false},
      {"devanagari vowel sign (Alphabetic Mc)", 0x093E, true, false, false, false, false},
      {"roman numeral one (Nl, Uppercase)", 0x2160, true, true, false, true, false},
      {"ideographic space", 0x3000, false, false, false, false, true},
      {"cjk ideograph (range entry)", 0x4E2D, true, false, false, false, false},
      {"hangul syllable (range entry)", 0xAC00, true, false, false, false, false},
      {"fullwidth digit", 0xFF11, false, true, false, false, false},
      {"emoji", 0x1F600, false, false, false, false, false},
      {"math bold capital A", 0x1D400, true, false, false, true, false},
      {"past the last code point", 0x110000, false, false, false, false, false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(is_alphabetic(row.c), row.alphabetic);
    EXPECT_EQ(is_numeric(row.c), row.numeric);
    EXPECT_EQ(is_lowercase(row.c), row.lowercase);
    EXPECT_EQ(is_uppercase(row.c), row.uppercase);
    EXPECT_EQ(is_white_space(row.c), row.white_space);
  }
}

struct MappingCase {
  const char* name;
  char32_t c;
  std::u32string lower;
  std::u32string upper;
};

TEST(UnicodeCaseMapping, FullMappings) {
  // Mappings need not be reversible: the Kelvin sign lowers to ASCII "k", but "k" uppers to "K".
  // Title-case U+01C5 is neither of its own mappings, as it lowers to U+01C6 and uppers to U+01C4.
  const MappingCase cases[] = {
      {"ascii", U'Q', U"q", U"Q"},
      {"digit maps to itself", U'5', U"5", U"5"},
      {"latin-1 accented", U'É', U"é", U"É"},
      {"y diaeresis upper is outside latin-1", U'ÿ', U"ÿ", U"Ÿ"},
      {"capital I with dot: two characters", U'İ', U"i\u0307", U"İ"},
      {"dotless i", U'ı', U"ı", U"I"},
      {"sharp s uppers to SS", U'ß', U"ß", U"SS"},
      {"fi ligature", 0xFB01, U"\uFB01", U"FI"},
      {"alternating pair (Latin Extended-A)", 0x0102, U"\u0103", U"\u0102"},
      {"alternating pair, lower side", 0x0103, U"\u0103", U"\u0102"},
      {"greek capital sigma without context", 0x03A3, U"\u03C3", U"\u03A3"},
      {"final sigma uppers to capital", 0x03C2, U"\u03C2", U"\u03A3"},
      {"iota with dialytika and tonos: three", 0x0390, U"\u0390", U"\u0399\u0308\u0301"},
      {"cyrillic", U'Ж', U"ж", U"Ж"},
      {"deseret (supplementary plane)", 0x10400, U"\U00010428", U"\U00010400"},
      {"title-case dz", 0x01C5, U"\u01C6", U"\u01C4"},
      {"kelvin sign", 0x212A, U"k", U"\u212A"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(to_lower_full(row.c).view(), row.lower);
    EXPECT_EQ(to_upper_full(row.c).view(), row.upper);
    // Only the first character of the full mapping is returned, so U+0130 gives a plain "i" here
    // and loses the combining dot that to_lower_full keeps.
    EXPECT_EQ(to_lower_first(row.c), row.lower.front());
  }
}

struct TextCase {
  const char* name;
  std::string input;
  std::string lower;
  std::string upper;
};

TEST(UnicodeCaseMapping, WholeTexts) {
  // A sigma becomes final when a letter comes before it and none after, looking past
  // case-ignorable characters such as the apostrophe: in "ΣΑΣ ΣΑ" only the third letter does.
  // Literals are split after some hex escapes because a following "B" or "b" would be read as one
  // more hex digit.
  const TextCase cases[] = {
      {"empty", "", "", ""},
      {"portuguese", "Configurações", "configurações", "CONFIGURAÇÕES"},
      {"dotted capital I grows", "İstanbul", "i\xCC\x87stanbul", "İSTANBUL"},
      {"sharp s", "Straße", "straße", "STRASSE"},
      {"final sigma at word end", "ΟΔΟΣ", "οδος", "ΟΔΟΣ"},
      {"sigma inside a word", "ΣΑΣ ΣΑ", "σας σα", "ΣΑΣ ΣΑ"},
      {"lone sigma is not final", "Σ", "σ", "Σ"},
      {"sigma before a case-ignorable then a letter", "ΑΣ'Α", "ασ'α", "ΑΣ'Α"},
      {"sigma after letter and case-ignorable, then end", "Α'Σ", "α'ς", "Α'Σ"},
      {"sigma before punctuation", "ΑΣ.", "ας.", "ΑΣ."},
      {"invalid bytes become U+FFFD", "A\xFF" "B", "a\xEF\xBF\xBD" "b", "A\xEF\xBF\xBD" "B"},
      {"truncated sequence", "\xC3", "\xEF\xBF\xBD", "\xEF\xBF\xBD"},
      {"ascii path", "C:\\Program Files\\App 2\\RUN.EXE|/S", "c:\\program files\\app 2\\run.exe|/s",
       "C:\\PROGRAM FILES\\APP 2\\RUN.EXE|/S"},
      {"path with accents", "C:\\AÇÃO\\Setup.EXE", "c:\\ação\\setup.exe", "C:\\AÇÃO\\SETUP.EXE"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(lowercase_text(row.input), row.lower);
    EXPECT_EQ(uppercase_text(row.input), row.upper);
    std::string appended = "ΑΣ|";  // what is already there is not context for the sigma rule
    // Only the new text is lowered; the capitals already in the buffer, sigma included, must stay
    // as they are.
    append_lowercase(appended, row.input);
    EXPECT_EQ(appended, "ΑΣ|" + row.lower);
  }
}

// Whole ASCII texts and ASCII characters inside other texts are lower-cased without the
// tables; both must agree with the full mapping of each character.
TEST(UnicodeCaseMapping, AsciiCharactersFollowTheFullMapping) {
  // Starts at NUL, which the strings below can hold because they are built from a length and not
  // from a terminator.
  for (char32_t c = 0; c < 0x80; ++c) {
    SCOPED_TRACE(static_cast<int>(c));
    const std::string alone(1, static_cast<char>(c));
    const std::string lower(1, static_cast<char>(to_lower_full(c).front()));
    // The cast above keeps only the front character, so the comparisons below are complete only if
    // the mapping has exactly one.
    ASSERT_EQ(to_lower_full(c).size, 1);
    EXPECT_EQ(lowercase_text(alone), lower);
    // The accented and Greek neighbours make the text as a whole non-ASCII, so the same character
    // is also tested outside the whole-ASCII case.
    EXPECT_EQ(lowercase_text("É" + alone + "Ω"), "é" + lower + "ω");
  }
}

}  // namespace
}  // namespace tovima::search
