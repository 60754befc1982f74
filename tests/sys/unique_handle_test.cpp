#include "sys/unique_handle.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace tovima::sys {
namespace {

// Handles are small integers; closing one records it, so every test sees exactly what was
// freed and when.
std::vector<int> closed;

struct CountingTraits {
  using Value = int;
  static Value invalid() noexcept { return -1; }
  static void close(Value v) noexcept { closed.push_back(v); }
};
using Owner = UniqueHandle<CountingTraits>;

class UniqueHandleTest : public ::testing::Test {
 protected:
  void SetUp() override { closed.clear(); }
};

TEST_F(UniqueHandleTest, ClosesOnceAtTheEndOfItsLife) {
  { Owner owner(7); EXPECT_TRUE(owner); }
  EXPECT_EQ(closed, std::vector<int>{7});
  { Owner empty; EXPECT_FALSE(empty); }
  EXPECT_EQ(closed, std::vector<int>{7});
}

TEST_F(UniqueHandleTest, MoveAssignmentFreesTheOldValue) {
  {
    Owner a(1);
    Owner b(2);
    a = std::move(b);
    EXPECT_EQ(closed, std::vector<int>{1});
    EXPECT_EQ(a.get(), 2);
    EXPECT_FALSE(b);
    Owner c(std::move(a));
    EXPECT_EQ(c.get(), 2);
    EXPECT_FALSE(a);
  }
  EXPECT_EQ(closed, (std::vector<int>{1, 2}));
}

TEST_F(UniqueHandleTest, SelfMoveAssignmentKeepsTheValue) {
  Owner a(3);
  Owner& alias = a;
  a = std::move(alias);
  EXPECT_EQ(a.get(), 3);
  EXPECT_TRUE(closed.empty());
}

TEST_F(UniqueHandleTest, PutFreesBeforeHandingOutTheSlot) {
  {
    Owner owner(4);
    int* slot = owner.put();
    EXPECT_EQ(closed, std::vector<int>{4});
    EXPECT_EQ(*slot, -1);
    *slot = 5;  // as an API writes its result
    EXPECT_EQ(owner.get(), 5);
  }
  EXPECT_EQ(closed, (std::vector<int>{4, 5}));
}

TEST_F(UniqueHandleTest, ResetToTheHeldValueKeepsItOpen) {
  {
    Owner owner(6);
    owner.reset(owner.get());
    EXPECT_TRUE(closed.empty());
    EXPECT_EQ(owner.get(), 6);
  }
  EXPECT_EQ(closed, std::vector<int>{6});
}

TEST_F(UniqueHandleTest, ResetAndReleaseHandOverOwnership) {
  Owner owner(8);
  owner.reset(9);
  EXPECT_EQ(closed, std::vector<int>{8});
  EXPECT_EQ(owner.release(), 9);
  EXPECT_FALSE(owner);
  owner.reset();
  EXPECT_EQ(closed, std::vector<int>{8});  // a released value is the caller's to close
}

// The same shape around a real kernel object: after the owner lets go, the handle is gone.
TEST_F(UniqueHandleTest, ClosesARealKernelHandle) {
  HANDLE raw = nullptr;
  {
    UniqueKernelHandle event(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ASSERT_TRUE(event);
    raw = event.get();
    DWORD flags = 0;
    EXPECT_TRUE(::GetHandleInformation(raw, &flags));
  }
  DWORD flags = 0;
  EXPECT_FALSE(::GetHandleInformation(raw, &flags));
}

}  // namespace
}  // namespace tovima::sys
