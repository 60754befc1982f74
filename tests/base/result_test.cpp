/*
 * Checks Result, which holds either a value or an error made by fail. The tests cover a value and
 * an error of the same type, an error type of its own, conversion to the value type, and moving
 * the content out. Reading the side that is not held throws std::bad_variant_access.
 */
#include "base/result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>

namespace tovima::base {
namespace {

// A text result whose value is a text too: only fail() makes the error side.
Result<std::string> name_or_reason(bool found) {
  if (!found) return fail("no name");
  return std::string("no name");  // the same text, as a value
}

TEST(Result, ATextValueAndATextErrorStayApart) {
  const Result<std::string> found = name_or_reason(true);
  ASSERT_TRUE(found.ok());
  EXPECT_TRUE(static_cast<bool>(found));
  EXPECT_EQ(found.value(), "no name");
  // The cast discards the result, since the call is made only for its throw.
  EXPECT_THROW(static_cast<void>(found.error()), std::bad_variant_access);

  const Result<std::string> missing = name_or_reason(false);
  ASSERT_FALSE(missing.ok());
  EXPECT_FALSE(static_cast<bool>(missing));
  EXPECT_EQ(missing.error(), "no name");
  EXPECT_THROW(static_cast<void>(missing.value()), std::bad_variant_access);
}

TEST(Result, AnErrorTypeOfItsOwnKeepsItsReason) {
  enum class Reason { Truncated, Corrupt };
  const Result<int, Reason> cut = fail(Reason::Truncated);
  ASSERT_FALSE(cut.ok());
  EXPECT_EQ(cut.error(), Reason::Truncated);
  const Result<int, Reason> read = 7;
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.value(), 7);
}

TEST(Result, TakesWhatConvertsToItsValueAndHandsAMoveOnlyValueOut) {
  struct Base {
    // The Derived object is deleted through a Base pointer, which needs a virtual destructor.
    virtual ~Base() = default;
    int n = 3;
  };
  struct Derived : Base {};
  Result<std::unique_ptr<Base>> made = std::make_unique<Derived>();
  ASSERT_TRUE(made.ok());
  // A unique_ptr cannot be copied, so value() is called on an rvalue to move the pointer out.
  std::unique_ptr<Base> taken = std::move(made).value();
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->n, 3);

  Result<std::unique_ptr<Base>> refused = fail(std::string("no memory"));
  EXPECT_EQ(std::move(refused).error(), "no memory");
}

}  // namespace
}  // namespace tovima::base
