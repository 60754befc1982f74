// A test program that faults prints where, and ends at once with a failure.
//
// Without this, Wine starts its debugger on an unhandled exception and the test sits there
// until CTest's time limit, with nothing to say what happened. The report names each frame
// by module and offset: `x86_64-w64-mingw32-addr2line -e <unstripped exe> <image base +
// offset>` turns it into a source line.
#include <windows.h>

#include <cstdio>

namespace {

void print_frame(int depth, DWORD64 address) {
  HMODULE module = nullptr;
  wchar_t name[MAX_PATH] = L"?";
  if (::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCWSTR>(address), &module)) {
    ::GetModuleFileNameW(module, name, MAX_PATH);
  }
  const auto base = reinterpret_cast<DWORD64>(module);
  std::fprintf(stderr, "  #%-2d %016llx  %ls+0x%llx\n", depth, static_cast<unsigned long long>(address), name,
               static_cast<unsigned long long>(address - base));
}

LONG WINAPI report_and_end(EXCEPTION_POINTERS* pointers) {
  const EXCEPTION_RECORD& record = *pointers->ExceptionRecord;
  std::fprintf(stderr, "\nunhandled exception 0x%08lx on thread %lu", record.ExceptionCode, ::GetCurrentThreadId());
  if (record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION && record.NumberParameters >= 2) {
    std::fprintf(stderr, " (%s %016llx)", record.ExceptionInformation[0] == 1 ? "write to" : "read of",
                 static_cast<unsigned long long>(record.ExceptionInformation[1]));
  }
  std::fputs("\n", stderr);

  CONTEXT context = *pointers->ContextRecord;
  for (int depth = 0; depth < 48 && context.Rip != 0; ++depth) {
    print_frame(depth, context.Rip);
    DWORD64 image_base = 0;
    RUNTIME_FUNCTION* function = ::RtlLookupFunctionEntry(context.Rip, &image_base, nullptr);
    if (function == nullptr) {  // a leaf function: the return address is on top of the stack
      context.Rip = *reinterpret_cast<DWORD64*>(context.Rsp);
      context.Rsp += 8;
      continue;
    }
    void* handler_data = nullptr;
    DWORD64 establisher = 0;
    ::RtlVirtualUnwind(UNW_FLAG_NHANDLER, image_base, context.Rip, function, &context, &handler_data,
                       &establisher, nullptr);
  }
  std::fflush(stderr);
  ::TerminateProcess(::GetCurrentProcess(), 3);
  return EXCEPTION_EXECUTE_HANDLER;
}

const bool installed = [] {
  ::SetUnhandledExceptionFilter(report_and_end);
  return true;
}();

}  // namespace
