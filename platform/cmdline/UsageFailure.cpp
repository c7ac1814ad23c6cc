/*
 * Prints a refusal as a reason, a usage line and a help hint, with the verb joining the program's
 * name in the first and last.
 */
#include "platform/cmdline/UsageFailure.h"

#include "platform/text/MessageFormat.h"
#include "platform/text/TerminalText.h"
#include "platform/text/Translation.h"

namespace rotulix::platform::cmdline {

void WriteUsageFailure(const std::string& program, const std::string& verb,
                       const std::string& usage, const std::string& reason, std::ostream& out) {
  // An empty verb adds no space, so the hint reads 'rotulix-cli --help'.
  const std::string who = verb.empty() ? program : program + " " + verb;
  out << who << ": " << EscapeLinesForTerminal(reason, '\n') << "\n"
      << FormatText(_("usage: {0} {1}"), program, usage) << "\n"
      << FormatText(_("try '{0} --help'"), who) << "\n";
}

}  // namespace rotulix::platform::cmdline
