/*
 * Prepares lists of entries and compares the resulting catalogue with prepare_text run on the same
 * strings one by one. The slices for names and aliases must give back the same folded characters
 * and word starts, and the masks must equal the bits gathered here by hand. Further tests cover a
 * copy that outlives its source, a list of 40,000 entries and an empty one.
 */
#include "search/catalog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tovima::search {
namespace {

// The identifier is made from the name, so two entries with equal names also share an identifier.
model::Entry entry_named(std::string name, std::vector<std::string> aliases = {}) {
  model::Entry e;
  // Built before the move below, which leaves name unspecified.
  e.id = "id-" + name;
  e.name = std::move(name);
  e.aliases = std::move(aliases);
  return e;
}

// The catalogue keeps characters and word starts; positions are worked out for hits only.
void expect_same(const Catalog& catalog, const TextSlice& slice, const PreparedText& text) {
  EXPECT_EQ(catalog.chars_of(slice), text.chars);
  EXPECT_EQ(catalog.word_starts_of(slice), text.word_starts);
}

TEST(PrepareSearchItems, KeepsEntriesAndPreparesEveryNameAndAlias) {
  const std::vector<model::Entry> entries = {
      entry_named("Gerenciador de Tarefas", {"Task Manager", "taskmgr"}),
      entry_named("---", {"Dash"}),
      entry_named("Notepad"),
      entry_named(""),
      entry_named("Ærø 2½ 東京"),
  };
  const Catalog catalog = prepare_search_items(entries);

  EXPECT_EQ(catalog.entries, entries);
  ASSERT_EQ(catalog.prepared.size(), entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(entries[i].name);
    const PreparedText name = prepare_text(entries[i].name);
    expect_same(catalog, catalog.name_slice(i), name);
    // The name's mask is the OR of char_bit over its folded characters, so a name that folds to
    // nothing, such as "---", has mask 0.
    std::uint64_t mask = 0;
    for (char32_t c : name.chars) mask |= char_bit(c);
    EXPECT_EQ(catalog.prepared[i].name.mask, mask);
    // The item's mask starts from the name's and gathers the aliases too: "---" with the alias
    // "Dash" has an empty name mask but an item mask with the bits of d, a, s and h.
    std::uint64_t item_mask = mask;
    // Stops here on a wrong count, since the loop below asks the catalogue for aliases by index.
    ASSERT_EQ(catalog.alias_count(i), entries[i].aliases.size());
    for (std::size_t k = 0; k < entries[i].aliases.size(); ++k) {
      const PreparedText alias = prepare_text(entries[i].aliases[k]);
      expect_same(catalog, catalog.alias_slice(i, k), alias);
      for (char32_t c : alias.chars) item_mask |= char_bit(c);
    }
    EXPECT_EQ(catalog.prepared[i].mask, item_mask);
  }
  EXPECT_EQ(catalog.name_slice(1).length, 0u);  // found only through its alias
  EXPECT_FALSE(catalog.name_slice(2).wide());   // "Notepad": one byte per character
  EXPECT_TRUE(catalog.name_slice(4).wide());    // "Ærø 2½ 東京": 東 needs four
}

// The inner scope destroys the original before the checks, so a copy whose slices still led into
// the original's storage would fail here.
TEST(PrepareSearchItems, CopiedCatalogStandsAlone) {
  Catalog copy;
  {
    const Catalog original = prepare_search_items({entry_named("Paint", {"mspaint"})});
    copy = original;
  }
  expect_same(copy, copy.name_slice(0), prepare_text("Paint"));
  expect_same(copy, copy.alias_slice(0, 0), prepare_text("mspaint"));
}

TEST(PrepareSearchItems, LargeCatalogueComesOutInOrder) {
  // Big enough to be prepared in parts on several threads where there are several cores.
  const char* const names[] = {"Notepad", "東京 Map", "", "Ærø", "Visual Studio Code", "---"};
  std::vector<model::Entry> entries;
  // The number appended makes each name distinct, so an entry that lands in the wrong place shows.
  // Names repeat with period 6 and aliases come with period 7, so the pairings vary: entry 21 is
  // "Ærø 21" with the alias "Дом Ærø 21".
  for (std::size_t i = 0; i < 40'000; ++i) {
    const std::string name = std::string(names[i % 6]) + " " + std::to_string(i);
    entries.push_back(entry_named(name, i % 7 == 0 ? std::vector<std::string>{"Дом " + name}
                                                   : std::vector<std::string>{}));
  }
  const Catalog catalog = prepare_search_items(entries);
  ASSERT_EQ(catalog.size(), entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const PreparedText name = prepare_text(entries[i].name);
    // ASSERT stops at the first wrong entry and prints its index, instead of reporting thousands
    // that follow from it.
    ASSERT_EQ(catalog.chars_of(catalog.name_slice(i)), name.chars) << i;
    ASSERT_EQ(catalog.word_starts_of(catalog.name_slice(i)), name.word_starts) << i;
    ASSERT_EQ(catalog.alias_count(i), entries[i].aliases.size()) << i;
    if (!entries[i].aliases.empty()) {
      ASSERT_EQ(catalog.chars_of(catalog.alias_slice(i, 0)),
                prepare_text(entries[i].aliases[0]).chars)
          << i;
    }
  }
}

TEST(PrepareSearchItems, EmptyListGivesEmptyCatalog) {
  const Catalog catalog = prepare_search_items({});
  EXPECT_EQ(catalog.size(), 0u);
  EXPECT_TRUE(catalog.prepared.empty());
}

}  // namespace
}  // namespace tovima::search
