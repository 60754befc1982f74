/*
 * Makes and recognises download folder names: a fixed prefix plus 16 lowercase hex digits, two for
 * each of 8 bytes.
 */
#include "update/download_folder.h"

#include <algorithm>

namespace tovima::update {
namespace {

constexpr char hex_digits[] = "0123456789abcdef";

}  // namespace

std::string download_folder_name(const std::array<unsigned char, 8>& random) {
  std::string name(download_folder_prefix);
  for (const unsigned char byte : random) {
    // High half first: 0x0f gives "0f", so the length never varies.
    name += hex_digits[byte >> 4];
    name += hex_digits[byte & 0xf];
  }
  return name;
}

bool is_download_folder_name(std::string_view name) {
  if (name.size() != download_folder_prefix.size() + 16 || name.substr(0, download_folder_prefix.size()) != download_folder_prefix) {
    return false;
  }
  const std::string_view digits = name.substr(download_folder_prefix.size());
  // Uppercase digits are refused, since download_folder_name never writes them.
  return std::all_of(digits.begin(), digits.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace tovima::update
