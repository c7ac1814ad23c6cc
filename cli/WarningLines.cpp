#include "cli/WarningLines.h"

#include "platform/text/TerminalText.h"

namespace rotulix::cli {

void PrintWarnings(const pdf::TgtPDWarnings& warnings, const char* prefix, std::ostream& out) {
  for (const pdf::TgtPDWarning& warning : warnings.Items()) {
    out << prefix << platform::EscapeForTerminal(pdf::DescribeWarning(warning)) << "\n";
  }
  if (warnings.Dropped() > 0) {
    out << prefix << warnings.Dropped() << " more warnings not listed\n";
  }
}

}  // namespace rotulix::cli
