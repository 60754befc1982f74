// Owners for Windows handles: one move-only template with a close function and an invalid
// value, and one alias per handle family. Windows build only.
#pragma once

#include <windows.h>

#include <objbase.h>

#include <utility>

namespace tovima::sys {

template <typename Traits>
class UniqueHandle {
 public:
  using Value = typename Traits::Value;

  UniqueHandle() noexcept = default;
  explicit UniqueHandle(Value value) noexcept : value_(value) {}
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  UniqueHandle(UniqueHandle&& other) noexcept : value_(other.release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  ~UniqueHandle() { reset(); }

  Value get() const noexcept { return value_; }
  explicit operator bool() const noexcept { return value_ != Traits::invalid(); }

  Value release() noexcept { return std::exchange(value_, Traits::invalid()); }

  // Takes `value` and frees the one held before; resetting to the value already held
  // keeps it open (closing it would leave the owner holding a closed handle).
  void reset(Value value = Traits::invalid()) noexcept {
    const Value old = std::exchange(value_, value);
    if (old != Traits::invalid() && old != value) Traits::close(old);
  }

  // Frees the current value, then hands out its address for an API that writes a new one.
  Value* put() noexcept {
    reset();
    return &value_;
  }

 private:
  Value value_ = Traits::invalid();
};

// Traits of the handle families whose invalid value is null; `Close` frees one.
template <typename T, auto Close>
struct NullHandleTraits {
  using Value = T;
  static Value invalid() noexcept { return nullptr; }
  static void close(Value v) noexcept { Close(v); }
};
// CreateFile and FindFirstFile report failure as INVALID_HANDLE_VALUE, not null.
template <auto Close>
struct InvalidValueHandleTraits {
  using Value = HANDLE;
  static Value invalid() noexcept { return INVALID_HANDLE_VALUE; }
  static void close(Value v) noexcept { Close(v); }
};

// A window class registered for this program's module (GetModuleHandleW(nullptr)), kept
// by its atom.
struct WindowClassTraits {
  using Value = ATOM;
  static Value invalid() noexcept { return 0; }
  static void close(Value atom) noexcept { ::UnregisterClassW(MAKEINTATOM(atom), ::GetModuleHandleW(nullptr)); }
};

using UniqueKernelHandle = UniqueHandle<NullHandleTraits<HANDLE, ::CloseHandle>>;
using UniqueFileHandle = UniqueHandle<InvalidValueHandleTraits<::CloseHandle>>;
using UniqueFindHandle = UniqueHandle<InvalidValueHandleTraits<::FindClose>>;
using UniqueHkey = UniqueHandle<NullHandleTraits<HKEY, ::RegCloseKey>>;
using UniqueHicon = UniqueHandle<NullHandleTraits<HICON, ::DestroyIcon>>;
using UniqueHbitmap = UniqueHandle<NullHandleTraits<HBITMAP, ::DeleteObject>>;
// A module from LoadLibrary or LoadLibraryEx.
using UniqueModule = UniqueHandle<NullHandleTraits<HMODULE, ::FreeLibrary>>;
// A memory device context from CreateCompatibleDC.
using UniqueMemoryDc = UniqueHandle<NullHandleTraits<HDC, ::DeleteDC>>;
// Unregistering fails, harmlessly, while windows of the class are still open.
using UniqueWindowClass = UniqueHandle<WindowClassTraits>;
// A thread-pool timer; its owner cancels it and waits for its callbacks before closing.
using UniqueThreadpoolTimer = UniqueHandle<NullHandleTraits<PTP_TIMER, ::CloseThreadpoolTimer>>;
template <typename T>
using UniqueCoTaskMem = UniqueHandle<NullHandleTraits<T*, ::CoTaskMemFree>>;

// A screen device context from GetDC, released to the window it came from.
class WindowDc {
 public:
  explicit WindowDc(HWND window) noexcept : window_(window), dc_(::GetDC(window)) {}
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  ~WindowDc() {
    if (dc_) ::ReleaseDC(window_, dc_);
  }
  HDC get() const noexcept { return dc_; }
  explicit operator bool() const noexcept { return dc_ != nullptr; }

 private:
  HWND window_;
  HDC dc_;
};

}  // namespace tovima::sys
