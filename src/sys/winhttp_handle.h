// Owner of a WinHTTP session, connection or request handle. Windows build only.
#pragma once

#include <windows.h>

#include <winhttp.h>

#include "sys/unique_handle.h"

namespace tovima::sys {

struct InternetHandleTraits {
  using Value = HINTERNET;
  static Value invalid() noexcept { return nullptr; }
  static void close(Value v) noexcept { ::WinHttpCloseHandle(v); }
};

using UniqueInternetHandle = UniqueHandle<InternetHandleTraits>;

}  // namespace tovima::sys
