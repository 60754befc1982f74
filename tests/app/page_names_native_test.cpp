// Names that the native side and the pages must spell alike, each kept once per language:
// the TypeScript declarations are read from ui/src and compared with the C++ tables, so a
// name changed on one side only fails here instead of silently in the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/page_events.h"
#include "base/settings.h"
#include "base/source_keys.h"
#include "desktop/framework/shortcut.h"
#include "model/entry.h"

namespace tovima::app {
namespace {

std::string read_page_source(const std::string& relative) {
  std::ifstream file(std::string(TOVIMA_SOURCE_DIR) + "/ui/src/" + relative, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The double-quoted texts of the array or object literal assigned in `declaration`
// ("const sourceKeys"), in their order; nothing (and a failure) when there is no such
// declaration. The literals compared here hold no nested brackets and no escaped quotes.
std::vector<std::string> quoted_texts(const std::string& source, std::string_view declaration) {
  const std::size_t declared = source.find(declaration);
  const std::size_t assigned = declared == std::string::npos ? declared : source.find('=', declared);
  const std::size_t open = assigned == std::string::npos ? assigned : source.find_first_of("[{", assigned);
  if (open == std::string::npos) {
    ADD_FAILURE() << "no literal assigned in \"" << declaration << "\"";
    return {};
  }
  const std::size_t close = source.find(source[open] == '[' ? ']' : '}', open);
  std::vector<std::string> texts;
  std::size_t start = source.find('"', open);
  while (start < close) {
    const std::size_t end = source.find('"', start + 1);
    if (end > close) {
      ADD_FAILURE() << "an unclosed text in \"" << declaration << "\"";
      break;
    }
    texts.push_back(source.substr(start + 1, end - start - 1));
    start = source.find('"', end + 1);
  }
  return texts;
}

template <typename Names>
std::vector<std::string> texts_of(const Names& names) {
  return std::vector<std::string>(names.begin(), names.end());
}

std::vector<std::string> sorted(std::vector<std::string> texts) {
  std::sort(texts.begin(), texts.end());
  return texts;
}

std::vector<std::string> named_key_names() {
  std::vector<std::string> names;
  for (const desktop::NamedKey& key : desktop::named_keys) names.emplace_back(key.name);
  return names;
}

struct SharedNames {
  const char* what;
  const char* page_file;
  const char* declaration;
  std::vector<std::string> native;
  bool order_matters;  // the pages show or send them in the native order
};

TEST(PageNames, EachNameIsSpelledAlikeInTheProgramAndThePages) {
  const SharedNames cases[] = {
      {"source keys", "types.ts", "const sourceKeys", texts_of(base::source_keys), true},
      {"item kinds", "types.ts", "const itemKinds", texts_of(model::item_kind_names), false},
      {"languages of the settings", "types.ts", "const languageKeys", texts_of(base::language_keys), false},
      {"window styles of the settings", "types.ts", "const chromeKeys", texts_of(base::chrome_keys), false},
      {"events", "events.ts", "const pageEvents", texts_of(base::page_events), false},
      {"named keys of shortcuts", "settings/accelerator.ts", "const namedKeys", named_key_names(), false},
  };
  for (const SharedNames& names : cases) {
    SCOPED_TRACE(names.what);
    const std::vector<std::string> pages = quoted_texts(read_page_source(names.page_file), names.declaration);
    if (names.order_matters) {
      EXPECT_EQ(pages, names.native);
    } else {
      EXPECT_EQ(sorted(pages), sorted(names.native));
    }
  }
}

}  // namespace
}  // namespace tovima::app
