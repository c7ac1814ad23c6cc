#pragma once

#include <filesystem>

#include "pdf/draw/PageFrame.h"

namespace rotulix::pdf {
class TgtPDFDocument;
}

namespace rotulix::app {

// The format of the document's last page (own or inherited boxes); the
// default Letter page when the document has no pages.
pdf::TgtPageFormat FormatoDaUltimaPagina(pdf::TgtPDFDocument& documento);

// Writes a PDF file of one empty page of that format.
void GravaPaginaEmBranco(const std::filesystem::path& arquivo, const pdf::TgtPageFormat& formato);

}  // namespace rotulix::app
