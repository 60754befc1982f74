// The blocking jobs that start an item, reveal one in Explorer and open the product's web
// page. Each runs on a thread of the blocking pool from start to end, with its own COM
// apartment and its own copies of the texts; none touches shared state. Several may run
// at once. Every failure comes back as one message in the language that ui_language
// resolves from `language` when the failure happens.
//
// Defined by the Windows build only; the commands reach them through ShellJobs
// (app/commands/command_context.h) so that tests on other systems can stand in for the shell.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/language.h"

namespace tovima::app {

// Our own product page, opened by "open_site".
inline constexpr std::string_view product_site_url = "https://tovima.sarvint.com/";

// ShellExecuteW of `file` with `params` and `dir` as separate values, through the verb
// "runas" when `elevated` (the shell asks for consent) and "open" otherwise.
std::optional<std::string> shell_execute(const std::string& file, const std::string& params,
                                         const std::string& dir, bool elevated, base::Language language);

// The job of "launch": exactly shell_execute.
std::optional<std::string> start_entry(const std::string& file, const std::string& params,
                                       const std::string& dir, bool elevated, base::Language language);

// The job of "reveal_in_explorer": the item at `path` selected in its folder.
std::optional<std::string> select_in_explorer(const std::string& path, base::Language language);

// The job of "open_site": the product page with the verb "open".
std::optional<std::string> open_product_site(base::Language language);

}  // namespace tovima::app
