// The built-in tables against the running system.
#include "base/env_var.h"
#include "base/windows_build.h"
#include "index/builtin_tables.h"

namespace tovima::index {

std::vector<model::Entry> builtin_entries(const std::vector<BuiltinRow>& table, std::string_view prefix,
                                   std::string_view subtitle, model::SourceKind source,
                                   base::Language language) {
  // One description serves the whole table, so its rows are judged by the same folders and build.
  // Passing it on also selects the overload that does the work, not this one again.
  const BuiltinSystem system =
      builtin_system(base::env_var("SystemRoot"), base::windows_build(), path_exists);
  return builtin_entries(table, prefix, subtitle, source, language, system);
}

}  // namespace tovima::index
