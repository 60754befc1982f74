// Owner of a WinHTTP session, connection or request handle. Windows build only.
#pragma once

#include <windows.h>

#include <winhttp.h>

#include "sys/unique_handle.h"

namespace tovima::sys {

using UniqueInternetHandle = UniqueHandle<NullHandleTraits<HINTERNET, ::WinHttpCloseHandle>>;

}  // namespace tovima::sys
