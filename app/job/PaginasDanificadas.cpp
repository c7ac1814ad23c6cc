/*
 * Turns the list of pages with unusable content into a refusal: an empty list lets the caller go
 * on, otherwise an exception stops it.
 */
#include "app/job/PaginasDanificadas.h"

#include <string>
#include <vector>

#include "pdf/document/PDDocument.h"
#include "pdf/document/UnusablePageContents.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::app {

void RecusaPaginasDanificadas(pdf::TgtPDDocument& documento, const std::filesystem::path& arquivo) {
  const std::vector<int> paginas = pdf::PagesWithUnusableContents(documento);
  if (paginas.empty()) return;
  // The message gives the first listed page and the file's name without its folders.
  throw EPaginaDanificada(platform::FormatText(
      _("Page {0} of {1} is damaged and would come out blank: its content could not be read. "
        "Nothing was written; make the exam's PDF again."),
      paginas.front(), arquivo.filename().string()));
}

}  // namespace rotulix::app
