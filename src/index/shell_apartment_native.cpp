/*
 * Lets callers hold the guard unconditionally; `opened_` keeps its false.
 */
#include "index/shell_apartment.h"

namespace tovima::index {

ShellApartment::ShellApartment() = default;
ShellApartment::~ShellApartment() = default;

}  // namespace tovima::index
