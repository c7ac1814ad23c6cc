// Stamping throughput: the labelling job's stamps on one exam, N times in
// one process. Each copy is loaded from the exam's bytes, stamped (three
// label lines and the rule on page 1, the logo on every page) and saved
// whole into memory, where it is loaded again (SaveChanges with reload),
// as the job does with every copy.
//
//   stamp_bench EXAM.pdf LOGO.jpg [COPIES]
//
// Prints the time per copy, the size of a stamped copy and the process's
// peak resident memory.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "app/job/Etiquetagem.h"
#include "app/job/LayoutDaEtiqueta.h"
#include "pdf/bytes/MemoryStream.h"
#include "pdf/draw/DocumentDrawing.h"
#include "pdf/facade/PDFDocument.h"
#include "pdf/text/FontChain.h"
#include "platform/JPEGImage.h"

namespace {

std::string ReadFile(const char* path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error(std::string("cannot read ") + path);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

double PeakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace rotulix;
  if (argc < 3) {
    std::cerr << "usage: stamp_bench EXAM.pdf LOGO.jpg [COPIES]\n";
    return 2;
  }
  const std::string exam = ReadFile(argv[1]);
  const std::string logoBytes = ReadFile(argv[2]);
  const int copies = argc > 3 ? std::stoi(argv[3]) : 200;

  const auto start = std::chrono::steady_clock::now();
  pdf::TgtFontChain fonts(app::kFonteDaEtiqueta);
  app::TLayoutDaEtiqueta layout(fonts);
  std::int64_t copySize = 0;
  int pages = 0;
  for (int i = 0; i < copies; ++i) {
    pdf::TgtPDFDocument document;
    pdf::TgtMemoryStream source(exam);
    document.LoadFromStream(source);
    // The job reads the logo it fetches for every copy.
    pdf::TgtDocumentDrawing drawing(*document.GetPDDocument(), fonts);
    layout.EtiquetaDocumento(drawing,
                             {"Aluno: " + std::to_string(1000 + i) + " - Fulana de Tal",
                              "Turma: 3\xC2\xBA Ano B", "Disciplina: Matem\xC3\xA1tica"},
                             logoBytes, "aluno");
    document.SaveChanges(true);
    copySize = document.GetFileSize();
    pages = document.GetPageCount();
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "rotulix  copies %d  pages/copy %d  total %.2f s  per copy %.2f ms  "
      "copy %.0f KB (exam %.0f KB)  peak RSS %.1f MB\n",
      copies, pages, seconds, seconds * 1000.0 / copies, copySize / 1024.0, exam.size() / 1024.0,
      PeakResidentMegabytes());
  return 0;
}
