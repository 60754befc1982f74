// The tray may use the state every room shares, but not the commands, which stand above it.
#include "app/app_state.h"
#include "app/commands/commands.h"
