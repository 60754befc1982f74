#include <windows.h>

#include "base/named_thread.h"
#include "sys/utf16.h"

namespace tovima::base {

void set_current_thread_name(std::string_view name) {
  // SetThreadDescription is looked up at run time: this toolchain's headers do not declare
  // it. Best effort: a thread without a description works all the same.
  using SetDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);
  static const auto set_description = reinterpret_cast<SetDescription>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription")));
  if (set_description == nullptr) return;
  set_description(::GetCurrentThread(), sys::to_utf16(name).c_str());
}

}  // namespace tovima::base
