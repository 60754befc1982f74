/*
 * Checks the user interface texts in English and Portuguese, the filling of their {} placeholder
 * and the choice of language. One test compares chosen texts byte by byte; two others walk the ids
 * from 0 to message_count - 1 and check rules that hold for the whole set. The rest run tables of
 * cases through fill_placeholder and language_for_locale, and check that ui_language leaves an
 * explicit choice as it is.
 */
#include "base/messages.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using tovima::base::fill_placeholder;
using tovima::base::Language;
using tovima::base::language_for_locale;
using tovima::base::message_count;
using tovima::base::message_text;
using tovima::base::MessageId;
using tovima::base::ui_language;

// Some literals are split where the letter after an escape is itself a hex digit: "\xB5" "es"
// keeps the e out of the escape. The rows for the first and last ids would show texts that are
// shifted against their ids.
TEST(Messages, TextsWithBytesEasyToGetWrong) {
  struct Case {
    const char* name;
    MessageId id;
    Language language;
    std::string expected;
  };
  // Spelled as bytes so that an editor's "smart" substitution cannot make both sides agree.
  const Case cases[] = {
      {"ellipsis is one character (en)", MessageId::SettingsMenu, Language::En,
       "Settings\xE2\x80\xA6"},
      {"ellipsis is one character (pt)", MessageId::SettingsMenu, Language::PtBr,
       "Configura\xC3\xA7\xC3\xB5" "es\xE2\x80\xA6"},
      {"em dash (en)", MessageId::ExecAccessDenied, Language::En,
       "Access denied \xE2\x80\x94 elevation was refused or the file is blocked."},
      {"em dash (pt)", MessageId::ExecAccessDenied, Language::PtBr,
       "Acesso negado \xE2\x80\x94 a eleva\xC3\xA7\xC3\xA3o foi recusada ou o arquivo "
       "est\xC3\xA1 bloqueado."},
      {"accented index", MessageId::ItemGone, Language::PtBr,
       "Este item saiu do \xC3\xADndice."},
      {"accented register", MessageId::RegisterFailed, Language::PtBr,
       "N\xC3\xA3o foi poss\xC3\xADvel registrar {}"},
      {"first id", MessageId::Open, Language::PtBr, "Abrir"},
      {"last id", MessageId::ExplorerRefused, Language::En, "Explorer refused the operation ({})."},
      {"last id (pt)", MessageId::ExplorerRefused, Language::PtBr,
       "O Explorer recusou a opera\xC3\xA7\xC3\xA3o ({})."},
      {"settings title", MessageId::SettingsTitle, Language::PtBr,
       "Configura\xC3\xA7\xC3\xB5" "es do Tovima"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(message_text(c.id, c.language), c.expected);
  }
}

TEST(Messages, EveryMessageHasTwoDistinctTrimmedTexts) {
  for (std::size_t i = 0; i < message_count; ++i) {
    SCOPED_TRACE(i);
    // The cast gives a real id only while the ids run from 0 without gaps.
    const auto id = static_cast<MessageId>(i);
    const std::string& en = message_text(id, Language::En);
    const std::string& pt = message_text(id, Language::PtBr);
    EXPECT_FALSE(en.empty());
    // Equal texts would suggest a missing translation, so a new message that reads the same in
    // both languages fails here.
    EXPECT_NE(en, pt);
    // Pointers let one loop check both texts without copying them.
    for (const std::string* text : {&en, &pt}) {
      EXPECT_NE(text->front(), ' ');
      EXPECT_NE(text->back(), ' ');
      EXPECT_NE(text->back(), '\n');
    }
    // A placeholder in one language and not the other would lose the value.
    EXPECT_EQ(en.find("{}") != std::string::npos, pt.find("{}") != std::string::npos);
  }
}

TEST(Messages, OnlyTheFourValueMessagesHavePlaceholders) {
  int with_placeholder = 0;
  for (std::size_t i = 0; i < message_count; ++i) {
    // English alone is enough, since the test above requires a placeholder in both languages or in
    // neither.
    if (message_text(static_cast<MessageId>(i), Language::En).find("{}") != std::string::npos) {
      ++with_placeholder;
    }
  }
  // Adding or removing a message with a {} means changing this count and the test's name.
  EXPECT_EQ(with_placeholder, 4);
}

TEST(Messages, FillPlaceholder) {
  struct Case {
    const char* name;
    // The first rows take their template from message_text, so they also fix the wording of those
    // messages.
    std::string tmpl;
    std::string value;
    std::string expected;
  };
  // Only the first {} is replaced, and the value goes in as it is. With "[{}] {}" and the value
  // "{}" the result equals the template: the inserted braces are not filled again, and the second
  // {} stays.
  const Case cases[] = {
      {"shortcut message", message_text(MessageId::InvalidShortcut, Language::En), "Ctrl+Q",
       "Invalid shortcut: Ctrl+Q"},
      {"result code (en)", message_text(MessageId::ExecRefused, Language::En), "11",
       "Windows refused to run it (code 11)."},
      {"result code (pt)", message_text(MessageId::ExecRefused, Language::PtBr), "11",
       "O Windows recusou a execu\xC3\xA7\xC3\xA3o (c\xC3\xB3" "digo 11)."},
      {"negative HRESULT", message_text(MessageId::ExplorerRefused, Language::En), "-2147024891",
       "Explorer refused the operation (-2147024891)."},
      {"only the first of two", "a {} b {} c", "X", "a X b {} c"},
      {"value with braces is literal", "[{}] {}", "{}", "[{}] {}"},
      {"no placeholder", "plain text", "X", "plain text"},
      {"lone braces are not a placeholder", "{ } }{", "X", "{ } }{"},
      {"empty value", "x{}y", "", "xy"},
      {"placeholder only", "{}", "v", "v"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fill_placeholder(c.tmpl, c.value), c.expected);
  }
}

TEST(Messages, LanguageForLocale) {
  struct Case {
    const char* name;
    // An empty optional is a locale that is not known; it gives English, as an empty text does.
    std::optional<std::string> locale;
    Language expected;
  };
  // Only the first two letters decide, in either case, and nothing checks what follows them:
  // "Pt-br" and "pt" followed by an accented letter both give Portuguese. "p" is too short, and
  // "xpt" has the letters too late.
  const Case cases[] = {
      {"pt-BR", "pt-BR", Language::PtBr},
      {"pt-PT", "pt-PT", Language::PtBr},
      {"upper-case PT alone", "PT", Language::PtBr},
      {"mixed case", "Pt-br", Language::PtBr},
      {"en-US", "en-US", Language::En},
      {"es-ES", "es-ES", Language::En},
      {"single letter p", "p", Language::En},
      {"empty", "", Language::En},
      {"missing", std::nullopt, Language::En},
      {"pt not at the start", "xpt", Language::En},
      {"non-ASCII after pt", "pt\xC3\xA9", Language::PtBr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(language_for_locale(c.locale), c.expected);
  }
}

TEST(Messages, ExplicitLanguageSettingsAreKept) {
  // These two answers must be the same on every machine, whatever its locale.
  EXPECT_EQ(ui_language(Language::PtBr), Language::PtBr);
  EXPECT_EQ(ui_language(Language::En), Language::En);
}

}  // namespace
