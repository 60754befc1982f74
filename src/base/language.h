// The interface language setting. Auto follows the Windows locale and is resolved by
// ui_language before any message is looked up.
#pragma once

#include <cstdint>

namespace tovima::base {

enum class Language : std::uint8_t { Auto = 0, PtBr = 1, En = 2 };

}  // namespace tovima::base
