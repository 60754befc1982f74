// COM set-up and ownership. Code that uses COM initialises an apartment-threaded apartment
// on its own thread for as long as it needs it. Windows build only.
#pragma once

#include <objbase.h>
#include <unknwn.h>

#include <utility>

namespace tovima::sys {

// CoInitializeEx(COINIT_APARTMENTTHREADED) for the lifetime of the object; uninitialises
// only when the initialisation succeeded (S_FALSE counts: it must be balanced too).
class ComApartment {
 public:
  ComApartment() noexcept
      : result_(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
  ~ComApartment() {
    if (SUCCEEDED(result_)) ::CoUninitialize();
  }
  bool ok() const noexcept { return SUCCEEDED(result_); }
  HRESULT result() const noexcept { return result_; }

 private:
  HRESULT result_;
};

// Owns one reference to a COM interface.
template <typename T>
class ComPtr {
 public:
  ComPtr() noexcept = default;
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ComPtr(ComPtr&& other) noexcept : ptr_(other.release()) {}
  ComPtr& operator=(ComPtr&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  ~ComPtr() { reset(); }

  T* get() const noexcept { return ptr_; }
  T* operator->() const noexcept { return ptr_; }
  explicit operator bool() const noexcept { return ptr_ != nullptr; }

  T* release() noexcept { return std::exchange(ptr_, nullptr); }
  // Takes over the reference `value` carries and releases the one held before; resetting
  // to the interface already held keeps its one reference (releasing it could free the
  // object this pointer still names).
  void reset(T* value = nullptr) noexcept {
    T* old = std::exchange(ptr_, value);
    if (old && old != value) old->Release();
  }
  // Releases the current interface and hands out the slot for an API that fills it.
  T** put() noexcept {
    reset();
    return &ptr_;
  }
  void** put_void() noexcept { return reinterpret_cast<void**>(put()); }

  // QueryInterface for U; empty on failure.
  template <typename U>
  ComPtr<U> query() const noexcept {
    ComPtr<U> other;
    if (ptr_) ptr_->QueryInterface(__uuidof(U), other.put_void());
    return other;
  }

 private:
  T* ptr_ = nullptr;
};

}  // namespace tovima::sys
