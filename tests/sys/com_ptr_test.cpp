/*
 * Checks when ComPtr gives up a COM reference, using objects that count AddRef and Release. Each
 * Counted starts with one reference, which reset() takes over without adding another, so a single
 * Release brings it to zero. The freed flag lives in the test, outside the object.
 */
#include <gtest/gtest.h>

#include "sys/com.h"

namespace tovima::sys {
namespace {

// A COM object that counts its references and remembers when it was freed.
class Counted : public IUnknown {
 public:
  explicit Counted(bool& freed) : freed_(freed) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    // Interfaces other than IUnknown get a null pointer, as COM requires, and leave the count
    // alone.
    if (iid != IID_IUnknown) {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    *out = static_cast<IUnknown*>(this);
    // A successful query hands out a reference of its own, which the caller must release.
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references;
    // Sets a flag instead of deleting itself, because the tests keep these objects on the stack
    // and read them after the last release.
    if (left == 0) freed_ = true;
    return left;
  }
  ULONG references = 1;  // the creator's

 private:
  bool& freed_;
};

TEST(ComPtrTest, ReleasesItsReferenceOnce) {
  bool freed = false;
  Counted object(freed);
  { ComPtr<IUnknown> owner; owner.reset(&object); }
  EXPECT_TRUE(freed);
  EXPECT_EQ(object.references, 0u);
}

TEST(ComPtrTest, MoveAssignmentReleasesTheOldInterface) {
  bool freed_a = false, freed_b = false;
  Counted a(freed_a), b(freed_b);
  ComPtr<IUnknown> first, second;
  first.reset(&a);
  second.reset(&b);
  // The reference to b changes owner without being counted again, while a loses its only one.
  first = std::move(second);
  EXPECT_TRUE(freed_a);
  EXPECT_FALSE(freed_b);
  EXPECT_EQ(first.get(), &b);
  EXPECT_FALSE(second);
}

TEST(ComPtrTest, PutReleasesBeforeHandingOutTheSlot) {
  bool freed = false;
  Counted object(freed);
  ComPtr<IUnknown> owner;
  owner.reset(&object);
  // An API writes straight into this slot, so an interface still held there would be overwritten
  // and its reference lost.
  IUnknown** slot = owner.put();
  EXPECT_TRUE(freed);
  EXPECT_EQ(*slot, nullptr);
}

TEST(ComPtrTest, ResetToTheHeldInterfaceKeepsItsReference) {
  bool freed = false;
  Counted object(freed);
  ComPtr<IUnknown> owner;
  owner.reset(&object);
  // Releasing first would take the count from 1 to 0 and free the object that is about to be kept.
  owner.reset(owner.get());
  EXPECT_FALSE(freed);
  EXPECT_EQ(object.references, 1u);
  owner.reset();
  EXPECT_TRUE(freed);
}

TEST(ComPtrTest, QueryAddsAReferenceOrGivesNothing) {
  bool freed = false;
  Counted object(freed);
  ComPtr<IUnknown> owner;
  owner.reset(&object);
  {
    ComPtr<IUnknown> same = owner.query<IUnknown>();
    EXPECT_EQ(same.get(), &object);
    EXPECT_EQ(object.references, 2u);
    // Counted refuses IStream; the count of 1 after the block shows that the failed query left no
    // reference behind.
    EXPECT_FALSE(owner.query<IStream>());
  }
  EXPECT_EQ(object.references, 1u);
  EXPECT_FALSE(freed);
}

}  // namespace
}  // namespace tovima::sys
