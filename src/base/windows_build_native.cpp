// The native build runs the portable core on Linux, where there is no Windows build to
// read: it answers as a Windows too old for any build-dependent feature.
#include "base/windows_build.h"

namespace tovima::base {

std::uint32_t windows_build() { return 0; }

}  // namespace tovima::base
