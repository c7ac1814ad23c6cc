/*
 * Makes the job's texts fit for a terminal, splitting the success text so that its path is escaped
 * separately.
 */
#ifdef ROTULIX_HAVE_APP
#include "cli/JobText.h"

#include "app/job/Etiquetagem.h"
#include "platform/text/TerminalText.h"

namespace rotulix::cli {

std::string ForTerminal(const std::string& text) {
  return platform::EscapeLinesForTerminal(text, '\r');
}

std::string SuccessForTerminal(const std::filesystem::path& output) {
  const std::string text = app::TextoSucesso(output);
  // For "Ok\r/tmp/a.pdf" find gives 2 and path is 3, so the first part keeps its line break.
  const std::size_t path = text.find('\r') + 1;  // 0 when there is no line
  return ForTerminal(text.substr(0, path)) + platform::EscapeForTerminal(text.substr(path));
}

}  // namespace rotulix::cli
#endif
