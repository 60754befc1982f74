// The native build has no shell: every start, reveal and site opening fails as an item
// that nothing can open.
#include "app/commands/command_context.h"

#include "app/commands/shell_errors.h"

namespace tovima::app {

ShellJobs system_shell_jobs() {
  const auto nothing_opens = [](base::Language language) { return shell_execute_error(31, language); };
  return {
      [nothing_opens](const std::string&, const std::string&, const std::string&, bool, base::Language language) {
        return nothing_opens(language);
      },
      [nothing_opens](const std::string&, base::Language language) { return nothing_opens(language); },
      nothing_opens,
  };
}

}  // namespace tovima::app
