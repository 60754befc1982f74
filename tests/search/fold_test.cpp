/*
 * Pins the folding that search text goes through, first for single characters and then for whole
 * strings. A character is lowered, stripped of its accent where the table says so, or dropped
 * altogether. The string tests check that normalize_text and append_normalized agree on the
 * result, and that chars_to_string writes it as UTF-8.
 */
#include "search/fold.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tovima::search {
namespace {

// An empty folded value means that the character is dropped.
struct FoldCase {
  const char* name;
  char32_t c;
  std::optional<char32_t> folded;
};

TEST(FoldChar, Table) {
  const FoldCase cases[] = {
      {"ascii upper lowers", U'Q', U'q'},
      {"ascii digit stays", U'0', U'0'},
      {"ascii punctuation drops", U'-', std::nullopt},
      {"space drops", U' ', std::nullopt},
      {"a grave", U'à', U'a'},
      {"A ring (upper, lowered first)", U'Å', U'a'},
      {"c cedilla", U'Ç', U'c'},
      {"e circumflex", U'ê', U'e'},
      {"i diaeresis", U'Ï', U'i'},
      {"n tilde", U'Ñ', U'n'},
      {"o tilde", U'õ', U'o'},
      {"u diaeresis", U'Ü', U'u'},
      {"y acute", U'Ý', U'y'},
      {"y diaeresis", U'ÿ', U'y'},
      {"ae stays", U'Æ', U'æ'},
      {"eth stays", U'Ð', U'ð'},
      {"o stroke stays", U'Ø', U'ø'},
      {"thorn stays", U'Þ', U'þ'},
      {"sharp s stays", U'ß', U'ß'},
      {"division sign drops", U'÷', std::nullopt},
      {"multiplication sign drops", U'×', std::nullopt},
      {"no-break space drops", 0x00A0, std::nullopt},
      {"copyright sign drops", 0x00A9, std::nullopt},
      {"feminine ordinal stays", 0x00AA, 0x00AA},
      {"superscript two stays itself", U'²', U'²'},
      {"vulgar half stays itself", U'½', U'½'},
      {"capital I with dot: first char only", U'İ', U'i'},
      {"kelvin sign lowers into ascii", 0x212A, U'k'},
      {"greek capital lowers", U'Ω', U'ω'},
      {"combining acute drops", 0x0301, std::nullopt},
      {"cjk ideograph stays", 0x4E2D, 0x4E2D},
      {"emoji drops", 0x1F600, std::nullopt},
      {"replacement char drops", 0xFFFD, std::nullopt},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(fold_char(row.c), row.folded);
  }
}

struct NormalizeCase {
  const char* name;
  std::string text;
  std::u32string folded;
};

TEST(NormalizeText, Table) {
  // The literal in the last row is split in two because a hex escape takes as many hex digits as
  // follow, and b is one: unsplit, \xFF would swallow it.
  const NormalizeCase cases[] = {
      {"portuguese accents", "Configurações", U"configuracoes"},
      {"punctuation dropped", "Ação!", U"acao"},
      {"ae kept", "ÆON", U"æon"},
      {"plus signs dropped", "Notepad++", U"notepad"},
      {"spaces only", "   ", U""},
      {"empty", "", U""},
      {"shouting", "CONFIGURACOES!", U"configuracoes"},
      {"dotted capital I", "İstanbul", U"istanbul"},
      {"invalid bytes dropped", "a\xFF" "b", U"ab"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(normalize_text(row.text), row.folded);
    // Starting from a string that is not empty shows that append_normalized adds to its target and
    // does not replace it.
    std::string appended = "kept|";
    append_normalized(appended, row.text);
    EXPECT_EQ(appended, "kept|" + chars_to_string(row.folded));
  }
}

TEST(NormalizeText, TextFormRoundTripsThroughUtf8) {
  // The spaces go and é loses its accent, while æ, ø and ½ stay as they are.
  EXPECT_EQ(chars_to_string(normalize_text("Ærø Café 2½")), "ærøcafe2½");
  EXPECT_EQ(chars_to_string(U""), "");
  // A character above U+FFFF has to come out as one sequence of four bytes.
  EXPECT_EQ(chars_to_string(U"\U0001D7D9"), "\xF0\x9D\x9F\x99");
}

}  // namespace
}  // namespace tovima::search
