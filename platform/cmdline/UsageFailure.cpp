#include "platform/cmdline/UsageFailure.h"

#include "platform/text/TerminalText.h"

namespace rotulix::platform::cmdline {

void WriteUsageFailure(const std::string& program, const std::string& verb,
                       const std::string& usage, const std::string& reason, std::ostream& out) {
  const std::string who = verb.empty() ? program : program + " " + verb;
  out << who << ": " << EscapeLinesForTerminal(reason, '\n') << "\n"
      << "usage: " << program << " " << usage << "\n"
      << "try '" << who << " --help'\n";
}

}  // namespace rotulix::platform::cmdline
