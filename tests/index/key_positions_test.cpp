/*
 * Checks a map from whole text keys to positions, where the first position given for a key is the
 * one that stays. Each test fills a fresh map through insert_if_absent, whose result tells whether
 * the key was new, and then reads back with find, which gives nullopt for an unknown key.
 */
#include "index/key_positions.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tovima::index {
namespace {

TEST(KeyPositions, InsertIfAbsentKeepsTheFirstPosition) {
  KeyPositions map;
  EXPECT_TRUE(map.insert_if_absent("notepad", 3));
  EXPECT_FALSE(map.insert_if_absent("notepad", 7));
  EXPECT_TRUE(map.insert_if_absent("Notepad", 9));
  EXPECT_EQ(map.find("notepad"), std::optional<std::size_t>(3));
  EXPECT_EQ(map.find("Notepad"), std::optional<std::size_t>(9));
  EXPECT_EQ(map.find("notepad.exe"), std::nullopt);
  EXPECT_EQ(map.size(), 2u);
}

TEST(KeyPositions, KeysAreWholeTexts) {
  KeyPositions map;
  ASSERT_TRUE(map.insert_if_absent("c:\\a.exe|", 0));
  ASSERT_TRUE(map.insert_if_absent("", 1));
  // The explicit length keeps the NUL and the b; built from the bare literal, the key would end at
  // "a".
  ASSERT_TRUE(map.insert_if_absent(std::string("a\0b", 3), 2));
  EXPECT_EQ(map.find("c:\\a.exe"), std::nullopt);
  EXPECT_EQ(map.find("c:\\a.exe|x"), std::nullopt);
  EXPECT_EQ(map.find(""), std::optional<std::size_t>(1));
  EXPECT_EQ(map.find("a"), std::nullopt);
  EXPECT_EQ(map.find(std::string("a\0b", 3)), std::optional<std::size_t>(2));
}

// Growing many times over moves every key, and the first position of each stays.
TEST(KeyPositions, GrowingKeepsEveryKeyAndItsFirstPosition) {
  constexpr std::size_t count = 5000;
  KeyPositions map(4);
  for (std::size_t i = 0; i < count; ++i) {
    ASSERT_TRUE(map.insert_if_absent("key " + std::to_string(i), i));
    // Key i / 2 is already stored, and count + i is no key's first position, so an overwrite would
    // show below.
    ASSERT_FALSE(map.insert_if_absent("key " + std::to_string(i / 2), count + i));
  }
  EXPECT_EQ(map.size(), count);
  for (std::size_t i = 0; i < count; ++i) {
    ASSERT_EQ(map.find("key " + std::to_string(i)), std::optional<std::size_t>(i)) << i;
  }
  EXPECT_EQ(map.find("key " + std::to_string(count)), std::nullopt);
}

}  // namespace
}  // namespace tovima::index
