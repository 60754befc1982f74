/*
 * Runs the blocking shell jobs on Windows: each holds a COM apartment on its thread around one
 * system call, then turns the result into an error text or nothing. Starting an item and opening
 * the product page both go through shell_execute, while revealing has its own path.
 */
#include "app/commands/shell_jobs.h"

#include "app/commands/command_context.h"
#include "app/commands/shell_errors.h"
#include "sys/com.h"
#include "sys/shell_execute.h"

namespace tovima::app {

std::optional<std::string> shell_execute(const std::string& file, const std::string& params,
                                         const std::string& dir, bool elevated, base::Language language) {
  // A thread already in another apartment still starts the item; the apartment only
  // balances what it initialised.
  const sys::ComApartment apartment;
  const ShellCall call = shell_call_for(file, params, dir, elevated);
  return shell_execute_error(sys::shell_execute(call.verb, call.file, call.params, call.dir), language);
}

std::optional<std::string> start_entry(const std::string& file, const std::string& params,
                                       const std::string& dir, bool elevated, base::Language language) {
  return shell_execute(file, params, dir, elevated, language);
}

std::optional<std::string> select_in_explorer(const std::string& path, base::Language language) {
  const sys::ComApartment apartment;
  const sys::RevealResult reveal = sys::open_folder_and_select(path);
  // Tested before the HRESULT, so that a path which never became a shell item gets its own message
  // instead of a bare code.
  if (!reveal.item_created) return explorer_bad_path_error(language);
  return explorer_error(static_cast<std::int32_t>(reveal.result), language);
}

std::optional<std::string> open_product_site(base::Language language) {
  return shell_execute(std::string(product_site_url), {}, {}, false, language);
}

// The values are matched by position: start, reveal, open site.
ShellJobs system_shell_jobs() { return {start_entry, select_in_explorer, open_product_site}; }

}  // namespace tovima::app
