// An apartment-threaded COM apartment for the calling thread's code that asks the shell
// for icons, held for the object's lifetime. Windows: CoInitializeEx, balanced only when it
// succeeded. The native build has no COM and does nothing.
#pragma once

namespace tovima::index {

class ShellApartment {
 public:
  ShellApartment();
  ShellApartment(const ShellApartment&) = delete;
  ShellApartment& operator=(const ShellApartment&) = delete;
  ~ShellApartment();

 private:
  bool opened_ = false;
};

}  // namespace tovima::index
