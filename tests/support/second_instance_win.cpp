/*
 * Enters run_app with one hidden window and a setup hook that always fails; run_app must not
 * return, as second_instance_main is declared noreturn.
 */
#include "support/second_instance_win.h"

#include "desktop/framework/app_win.h"

namespace tovima::test_support {

void second_instance_main(const char* identifier) {
  desktop::AppHooks hooks;
  hooks.identifier = identifier;
  desktop::WindowDeclaration window;
  window.label = "main";
  window.visible = false;
  hooks.windows.push_back(window);
  hooks.setup = [](desktop::App&) {
    return desktop::Status::failure("a second instance must not get this far");
  };
  desktop::run_app(std::move(hooks), "TovimaTest");
}

}  // namespace tovima::test_support
