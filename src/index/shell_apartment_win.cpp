/*
 * Pairs a successful CoInitializeEx, including S_FALSE for an already initialised thread, with one
 * CoUninitialize, which must run on the same thread.
 */
#include "index/shell_apartment.h"

#include <objbase.h>

namespace tovima::index {

ShellApartment::ShellApartment()
    : opened_(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}

ShellApartment::~ShellApartment() {
  if (opened_) ::CoUninitialize();
}

}  // namespace tovima::index
