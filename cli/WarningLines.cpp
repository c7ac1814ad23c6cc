/*
 * Prints the warnings collected from a PDF to a stream, either plainly or as translated "mended"
 * lines. Both forms escape a warning's text before it reaches the terminal, and both close with a
 * count when the list dropped some.
 */
#include "cli/WarningLines.h"

#include "platform/text/TerminalText.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::cli {

namespace {

// dropped is passed twice, first to choose the plural form and then to fill {0}: 1 gives "1 more
// warning not listed".
std::string DroppedText(std::size_t dropped) {
  return platform::FormatText(
      P_("{0} more warning not listed", "{0} more warnings not listed", dropped), dropped);
}

}  // namespace

void PrintWarnings(const pdf::TgtPDWarnings& warnings, const char* prefix, std::ostream& out) {
  for (const pdf::TgtPDWarning& warning : warnings.Items()) {
    out << prefix << platform::EscapeForTerminal(pdf::DescribeWarning(warning)) << "\n";
  }
  if (warnings.Dropped() > 0) out << prefix << DroppedText(warnings.Dropped()) << "\n";
}

void PrintMendedLines(const pdf::TgtPDWarnings& warnings, const std::string& prefix,
                      std::ostream& out) {
  // {0}: what the PDF library says it mended, in its own English.
  const char* mended = _("mended: {0}");
  for (const pdf::TgtPDWarning& warning : warnings.Items()) {
    out << prefix
        << platform::FormatText(mended, platform::EscapeForTerminal(pdf::DescribeWarning(warning)))
        << "\n";
  }
  if (warnings.Dropped() > 0) {
    // The count becomes the {0} of the mended line.
    out << prefix << platform::FormatText(mended, DroppedText(warnings.Dropped())) << "\n";
  }
}

}  // namespace rotulix::cli
