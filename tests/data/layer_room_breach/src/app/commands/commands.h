// The commands may use the launcher's rooms below them.
#pragma once
#include "app/launcher/tray.h"
