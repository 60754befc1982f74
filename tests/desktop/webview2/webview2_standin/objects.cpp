#include "objects.h"

#include <deque>
#include <new>

namespace webview2_standin {
namespace {

int live = 0;

// What stays of a released object: its name, behind a table whose every slot logs a fault.
struct Tombstone {
  // Must stay first, where call_slot reads the table from any object.
  Slot* vtable;
  const char* name;
};
static_assert(sizeof(Tombstone) <= sizeof(Object));

template <int N>
std::uintptr_t STDMETHODCALLTYPE called_after_release(Tombstone* self) {
  record("fault: slot " + std::to_string(N) + " called on " + self->name + " after its last Release");
  if constexpr (N == 1 || N == 2) return 0;  // AddRef and Release count nothing
  return static_cast<std::uintptr_t>(static_cast<ULONG>(E_UNEXPECTED));
}

template <int... N>
Slot* tombstone_table(std::integer_sequence<int, N...>) {
  static Slot table[] = {reinterpret_cast<Slot>(&called_after_release<N>)...};
  return table;
}

constexpr int tombstone_slots = 64;  // more than any interface here has
constexpr std::size_t kept_tombstones = 256;

void bury(Object* self) {
  --live;
  // Read before destroy, which ends the object's lifetime.
  const char* name = self->name;
  // Runs only the destructor; the storage stays allocated for the tombstone. Releasing what the
  // object held can enter bury again, so a held object may be queued before its holder.
  self->destroy(self);  // lets go of what the object held
  void* storage = self;
  new (storage) Tombstone{tombstone_table(std::make_integer_sequence<int, tombstone_slots>()), name};
  static std::deque<void*> graves;
  graves.push_back(storage);
  if (graves.size() > kept_tombstones) {
    ::operator delete(graves.front());
    graves.pop_front();
  }
}

}  // namespace

bool same_iid(REFIID iid, const char* text) {
  wchar_t wide[40];
  MultiByteToWideChar(CP_ACP, 0, text, -1, wide, 40);
  IID wanted;
  return SUCCEEDED(IIDFromString(wide, &wanted)) && IsEqualIID(iid, wanted);
}

HRESULT STDMETHODCALLTYPE query_interface(Object* self, REFIID iid, void** out) {
  if (out == nullptr) return E_POINTER;
  bool known = same_iid(iid, "{00000000-0000-0000-C000-000000000046}");
  for (const char* text : self->iids) known = known || same_iid(iid, text);
  if (!known) {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ++self->references;
  *out = self;
  return S_OK;
}

ULONG STDMETHODCALLTYPE object_add_ref(Object* self) { return ++self->references; }

ULONG STDMETHODCALLTYPE object_release(Object* self) {
  const LONG left = --self->references;
  if (left == 0) bury(self);
  return left;
}

int live_objects() { return live; }
void count_made_object() { ++live; }

}  // namespace webview2_standin
