/* A stand-in for a running launcher in the installer test: sits still for a minute, so the
   test sees whether the installer closes it before replacing its program file. */
#include <windows.h>

int main(void) {
  Sleep(60000);
  return 0;
}
