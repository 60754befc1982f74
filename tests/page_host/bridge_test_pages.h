// The pages of the bridge's browser tests, served by the page host program in its test mode
// through the same asset protocol and page policy as the program's own pages:
//   /bridge.html      the page: a script of our origin, an inline script and a script of
//                     another origin (the policy must refuse the last two), drag regions
//   /bridge-test.js   records which scripts ran and what the policy refused
#pragma once

#include "desktop/assets/asset_table.h"

namespace tovima::page_host {

// Static data, built on the first call; safe from any thread.
desktop::AssetTable bridge_test_pages();

}  // namespace tovima::page_host
