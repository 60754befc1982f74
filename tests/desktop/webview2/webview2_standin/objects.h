// The stand-in's COM objects, laid out as COM lays out an interface: the vtable pointer
// first (tables of function pointers written out slot by slot), then a reference count and
// the interfaces the object answers to.
//
// An object lives while references to it are held, as the runtime's do: the stand-in holds
// its own while it uses one (an event's arguments while the event runs, a controller's web
// view), the host holds what it was handed or took. The last Release runs the object's
// destructor, which lets go of what the object held in turn. The number of objects still
// referenced is what the tests read to see that the host let go of everything it obtained.
//
// In place of a released object stays a tombstone for a while, whose every slot logs a
// fault: a host that releases an object once too often, or calls one it no longer holds,
// shows up in the log ("fault: ...") instead of crashing the test that reveals it. The
// oldest tombstones are freed, so the memory stays bounded. One thread only.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "call_log.h"

namespace webview2_standin {

using Slot = void*;

// Calls a method of a COM object (ours or the host's), by slot.
template <class R, class... Args>
R call_slot(void* object, int slot, Args... args) {
  auto table = *static_cast<Slot**>(object);
  return reinterpret_cast<R(STDMETHODCALLTYPE*)(void*, Args...)>(table[slot])(object, args...);
}
inline void add_ref(void* object) { call_slot<ULONG>(object, 1); }
inline ULONG release(void* object) { return call_slot<ULONG>(object, 2); }

struct Object {
  Slot* vtable = nullptr;
  LONG references = 1;  // the maker's
  const char* name = "";
  std::vector<const char*> iids;  // besides IUnknown
  void (*destroy)(Object*) = nullptr;  // the object's own destructor, set by make_object
};

HRESULT STDMETHODCALLTYPE query_interface(Object* self, REFIID iid, void** out);
ULONG STDMETHODCALLTYPE object_add_ref(Object* self);
ULONG STDMETHODCALLTYPE object_release(Object* self);

bool same_iid(REFIID iid, const char* text);

// Slots a test never expects: each records its own number, so a host that calls one by
// mistake shows up in the log.
template <int N>
HRESULT STDMETHODCALLTYPE unexpected(void* self) {
  record("unexpected slot " + std::to_string(N) + " of object " +
         std::to_string(reinterpret_cast<std::uintptr_t>(self) % 100000));
  return E_NOTIMPL;
}

template <int... N>
void fill_unexpected(Slot* table, std::integer_sequence<int, N...>) {
  ((table[N] = reinterpret_cast<Slot>(&unexpected<N>)), ...);
}

template <int Slots>
struct Table {
  Slot slots[Slots];
  Table() {
    fill_unexpected(slots, std::make_integer_sequence<int, Slots>());
    slots[0] = reinterpret_cast<Slot>(&query_interface);
    slots[1] = reinterpret_cast<Slot>(&object_add_ref);
    slots[2] = reinterpret_cast<Slot>(&object_release);
  }
  template <class F>
  void set(int slot, F function) { slots[slot] = reinterpret_cast<Slot>(function); }
};

// How many objects make_object has made that still have references.
int live_objects();
void count_made_object();

// A new object of type T with one reference, the caller's.
template <class T>
T* make_object(Slot* vtable, const char* name, std::vector<const char*> iids) {
  static_assert(std::is_base_of_v<Object, T>);
  // COM objects own themselves: the last Release destroys this one (object_release).
  T* object = new T();
  object->vtable = vtable;
  object->name = name;
  object->iids = std::move(iids);
  object->destroy = [](Object* dying) { static_cast<T*>(dying)->~T(); };
  count_made_object();
  return object;
}

// One reference the stand-in holds on a COM object, one of its own or one of the host's.
template <class T = void>
class Ref {
 public:
  Ref() = default;
  // Takes over the reference the caller holds.
  static Ref adopt(T* object) {
    Ref held;
    held.object_ = object;
    return held;
  }
  // Adds a reference of its own.
  static Ref add(T* object) {
    if (object) add_ref(object);
    return adopt(object);
  }
  Ref(const Ref& other) : object_(other.object_) {
    if (object_) add_ref(object_);
  }
  Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  Ref& operator=(Ref other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~Ref() { reset(); }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  void reset() {
    if (T* old = std::exchange(object_, nullptr)) release(old);
  }

 private:
  T* object_ = nullptr;
};

}  // namespace webview2_standin
