/*
 * Holds the one table of verbs, filled by static VerbRegistration objects before main reads it.
 */
#include "cli/VerbRegistry.h"

#include <CLI/CLI.hpp>

#include "platform/text/Translation.h"

namespace rotulix::cli {

std::map<std::string, Verb>& Verbs() {
  // Built on the first call, so registrations may run in whatever order.
  static std::map<std::string, Verb> verbs;
  return verbs;
}

VerbRegistration::VerbRegistration(Verb verb) {
  // Copied first, since verb itself is moved from below; emplace keeps the earlier entry on a
  // duplicate name.
  auto name = verb.name;
  Verbs().emplace(std::move(name), std::move(verb));
}

void DeclareQuiet(CLI::App& verb, bool& quiet, const char* help) {
  verb.add_flag("-q,--quiet", quiet,
                help ? help
                     : _("Print no progress and no warning lines (the exit code still says "
                         "that the input was repaired)"));
}

}  // namespace rotulix::cli
