/*
 * Checks a slot that takes one value and refuses later ones, and guarded holders whose writes must
 * show in later reads.
 */
#include "base/set_once.h"

#include <gtest/gtest.h>

#include <string>

#include "base/guarded.h"

namespace {

TEST(SetOnce, IsEmptyUntilFilledAndKeepsTheFirstValue) {
  tovima::base::SetOnce<std::string> slot;
  EXPECT_EQ(slot.get(), nullptr);
  EXPECT_TRUE(slot.set("first"));
  const std::string* first = slot.get();
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(slot.set("second"));
  // The refused set must leave the stored object in place, so a pointer taken earlier stays
  // usable.
  EXPECT_EQ(slot.get(), first);
  EXPECT_EQ(*slot.get(), "first");
}

TEST(Guarded, WritesAreSeenByLaterReadsAndCopies) {
  tovima::base::RwGuarded<std::string> text("a");
  text.write()->append("b");
  EXPECT_EQ(*text.read(), "ab");
  text.replace("c");
  EXPECT_EQ(text.copy(), "c");

  tovima::base::MutexGuarded<int> number(1);
  *number.lock() += 1;
  EXPECT_EQ(number.copy(), 2);
}

}  // namespace
