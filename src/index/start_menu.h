// The Start Menu scanner: walks the machine-wide and the per-user Start Menu "Programs"
// folders and turns every usable ".lnk" and ".url" file into an entry of the StartMenu
// source.
//
// Windows only (defined in start_menu_win.cpp). The calling thread must be in an
// apartment-threaded COM apartment; without one every ".lnk" file is skipped. Nothing here
// reports an error: whatever cannot be read is left out and the scan goes on.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "model/entry.h"

namespace tovima::index {

// The Start Menu folders to scan and watch: the machine-wide one (from "ProgramData"),
// then the per-user one (from "AppData"); only those that exist as folders.
std::vector<std::filesystem::path> start_menu_roots();

// Every entry found under start_menu_roots(), in the order the walk met them; duplicates
// stay (the merge removes them).
std::vector<model::Entry> scan_start_menu();

// Appends the entries of `folder` and its sub-folders to `list`. Roots have depth 0;
// folders more than eight levels below a root are not read, and links or junctions to
// folders are never followed.
void walk_start_menu(const std::filesystem::path& folder, int depth, std::vector<model::Entry>& list);

// The entry for one ".lnk" file, or nothing when it is junk, cannot be loaded or its
// target is empty, excluded or missing.
std::optional<model::Entry> resolve_shortcut(const std::filesystem::path& path);

}  // namespace tovima::index
