// The updater's platform on this system: WinHTTP, a private temporary folder and the
// Windows shell on Windows; on other systems (the native build) every operation fails with
// a text saying so.
#pragma once

#include <memory>

#include "update/update_platform.h"

namespace tovima::update {

std::unique_ptr<UpdatePlatform> make_system_update_platform();

}  // namespace tovima::update
