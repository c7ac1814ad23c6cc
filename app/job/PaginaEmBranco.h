#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>

namespace rotulix::pdf {
class TgtPDFDocument;
}

namespace rotulix::app {

// What fixes the size and turn of a page as displayed: its media box, its
// crop box when it has one (both as the four numbers of the PDF array) and
// its rotation (0, 90, 180 or 270).
struct TFormatoPagina {
  std::array<double, 4> caixaMidia{0, 0, 612, 792};
  std::optional<std::array<double, 4>> caixaCorte;
  int rotacao = 0;
};

// The format of the document's last page (own or inherited boxes); the
// default Letter page when the document has no pages.
TFormatoPagina FormatoDaUltimaPagina(pdf::TgtPDFDocument& documento);

// A complete PDF file of one empty page of that format.
std::string PdfDePaginaEmBranco(const TFormatoPagina& formato);
// Writes that file; raises std::system_error when it cannot.
void GravaPaginaEmBranco(const std::filesystem::path& arquivo, const TFormatoPagina& formato);

}  // namespace rotulix::app
