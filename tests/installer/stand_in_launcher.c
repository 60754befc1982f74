/* A program named tovima.exe in the installer tests that is not a working launcher: it
   opens no window and answers nothing, it only sits still for five minutes (the test's
   prefix ends it sooner). As a hung program in the install folder it must be ended by the
   installer; elsewhere it must be left alone. */
#include <windows.h>

int main(void) {
  Sleep(300000);
  return 0;
}
