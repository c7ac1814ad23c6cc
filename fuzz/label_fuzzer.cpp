// The labelling job's drawing road on arbitrary documents and names: the
// input is the bytes of a PDF, and the student's name is what follows its
// last "%%EOF" (line breaks dropped, at most 512 bytes; readers ignore
// bytes after the end marker), so real PDFs are seeds as they are. The
// document is loaded, labelled as a copy (lines, rule, the demo logo),
// saved and loaded again.
//
// Promises checked: a name no installed font shows is refused before
// anything is drawn; a document that loads is labelled and written, or
// refused with a PDF error; what is written loads again with the same
// number of pages.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "app/job/LayoutDaEtiqueta.h"
#include "fuzz/FuzzPromises.h"
#include "pdf/bytes/MemoryStream.h"
#include "pdf/bytes/PDExceptions.h"
#include "pdf/core/PDSaveFlags.h"
#include "pdf/document/PDDocument.h"
#include "pdf/draw/DocumentDrawing.h"
#include "pdf/text/FontChain.h"

namespace {

using namespace rotulix;

constexpr std::size_t kMaxName = 512;
constexpr std::uint64_t kMaxDecoded = 64u << 20;

// The demo school's logo, read once from the checkout (the fuzzer runs
// from its root).
const std::string& Logo() {
  static const std::string logo = [] {
    std::ifstream file("appserver/demo/logo-escola.jpg", std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    if (bytes.str().empty()) {
      std::cerr << "run from the checkout's root: appserver/demo/logo-escola.jpg is needed\n";
      std::abort();
    }
    return bytes.str();
  }();
  return logo;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string pdfBytes(reinterpret_cast<const char*>(data), size);
  std::string name;
  if (const std::size_t end = pdfBytes.rfind("%%EOF"); end != std::string::npos) {
    for (const char c : pdfBytes.substr(end + 5, kMaxName)) {
      if (c != '\r' && c != '\n') name.push_back(c);
    }
  }
  const std::vector<std::string> lines = {"Aluno: 1 - " + name, "Turma: 9º A", "Disciplina: Artes"};
  app::TLayoutDaEtiqueta layout(fuzz::LabelFonts());
  try {
    layout.VerificaFontes(lines, "fuzz");
  } catch (const app::ESemFonte&) {
    return 0;  // refused before anything was drawn
  }
  std::string written;
  int pages = 0;
  try {
    pdf::TgtPDDocument document;
    document.SetMaxDecodedStreamSize(kMaxDecoded);
    document.LoadDocument(std::make_shared<pdf::TgtMemoryStream>(pdfBytes));
    pages = document.GetPageCount();
    if (pages <= 0 || pages > 200) return 0;
    pdf::TgtDocumentDrawing drawing(document, fuzz::LabelFonts());
    layout.EtiquetaDocumento(drawing, lines, Logo(), "fuzz");
    pdf::TgtMemoryStream out;
    document.SaveDocument(out, pdf::TgtPDSaveFlags{});
    written = out.Data();
  } catch (const pdf::ExPDFError&) {
    return 0;  // refused with a clear message
  } catch (const app::EEtiquetaNaoCabe&) {
    return 0;  // a first page too small for a readable label, refused
  }
  try {
    pdf::TgtPDDocument again;
    again.LoadDocument(std::make_shared<pdf::TgtMemoryStream>(written));
    if (again.GetPageCount() != pages)
      fuzz::Broken("the labelled copy has the pages of the source");
  } catch (const pdf::ExPDFError& error) {
    std::cerr << error.what() << "\n";
    fuzz::Broken("what was written loads again");
  }
  return 0;
}
