// The names of the private temporary folders that packages are downloaded into:
// "tovima-update-" and 16 lower-case hexadecimal digits of random bytes, so that nobody can
// prepare one in advance. An installer started from such a folder cannot remove it, so the
// next start of the program removes the earlier ones; only names of exactly this form are
// taken for ours.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tovima::update {

inline constexpr std::string_view download_folder_prefix = "tovima-update-";

std::string download_folder_name(const std::array<unsigned char, 8>& random);

bool is_download_folder_name(std::string_view name);

}  // namespace tovima::update
