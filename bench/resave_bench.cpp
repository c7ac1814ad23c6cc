// Resaves a large generated document (2000 pages, each with Flate text
// content and its own image) with rotulix-cli and with qpdf, in one run, and
// prints the wall time and peak memory of both.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench/support/TimedRun.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "pdf/filters/FlateEncode.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPages = 2000;
constexpr int kImageSide = 96;

std::string PageContent(int page) {
  // The image covers 200 by 200 points. TL sets a leading of 14, and the ' operator used below
  // moves down by it before showing its text, so the 45 lines run from y = 746 to y = 130 and stay
  // on the page.
  std::string text = "q 200 0 0 200 350 550 cm /Im1 Do Q\nBT /F1 11 Tf 14 TL 56 760 Td\n";
  for (int line = 0; line < 45; ++line) {
    text += "(Page " + std::to_string(page) + ", line " + std::to_string(line) +
            ": Prova de Matematica - questao com enunciado longo o bastante) '\n";
  }
  return text + "ET\n";
}

std::string ImagePixels(int page) {
  std::string pixels;
  // Three bytes per pixel, row by row, as DeviceRGB with 8 bits per component requires: 96 * 96 *
  // 3 = 27648 bytes.
  pixels.reserve(kImageSide * kImageSide * 3);
  for (int y = 0; y < kImageSide; ++y) {
    for (int x = 0; x < kImageSide; ++x) {
      // The page number shifts each colour, so neighbouring pages get different pixels. The masks
      // make the pattern repeat after 256 pages.
      pixels.push_back(static_cast<char>((x * 3 + page) & 0xFF));
      pixels.push_back(static_cast<char>((y * 5 + page * 7) & 0xFF));
      pixels.push_back(static_cast<char>(((x ^ y) + page) & 0xFF));
    }
  }
  return pixels;
}

// Writes the document straight to disk, object by object.
void WriteDocument(const fs::path& path) {
  std::ofstream out(path, std::ios::binary);
  std::vector<std::size_t> offsets;
  // Running file position, from which the cross-reference offsets are taken. All output must go
  // through emit, or the offsets after it would be wrong.
  std::size_t written = 0;
  auto emit = [&](const std::string& bytes) {
    out << bytes;
    written += bytes.size();
  };
  auto object = [&](int number, const std::string& body) {
    if (static_cast<int>(offsets.size()) <= number) offsets.resize(number + 1);
    // Noted before the object is written, because a cross-reference entry points at the first
    // digit of its "N 0 obj" header.
    offsets[number] = written;
    emit(std::to_string(number) + " 0 obj\n" + body + "\nendobj\n");
  };
  auto stream = [&](int number, const std::string& dict, const std::string& data) {
    const std::string packed = rotulix::pdf::FlateEncode(data);
    // Length counts the packed bytes alone, without the line breaks that separate them from the
    // stream and endstream keywords.
    object(number, "<< " + dict + " /Filter /FlateDecode /Length " + std::to_string(packed.size()) +
                       " >>\nstream\n" + packed + "\nendstream");
  };
  // The comment line with four bytes above 127 tells transfer tools that the file is binary.
  emit("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
  std::string kids;
  // Each page takes three consecutive numbers after the three shared objects: page, content,
  // image. The first page is 4, 5, 6 and the last 6001, 6002, 6003. The object loop below must use
  // the same formula.
  for (int i = 0; i < kPages; ++i) kids += std::to_string(4 + 3 * i) + " 0 R ";
  object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  object(2, "<< /Type /Pages /Count " + std::to_string(kPages) + " /Kids [" + kids + "] >>");
  object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  for (int i = 0; i < kPages; ++i) {
    const int page = 4 + 3 * i;
    object(page,
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 "
           "3 0 R >> /XObject << /Im1 " +
               std::to_string(page + 2) + " 0 R >> >> /Contents " + std::to_string(page + 1) +
               " 0 R >>");
    stream(page + 1, "", PageContent(i + 1));
    stream(page + 2,
           "/Type /XObject /Subtype /Image /Width " + std::to_string(kImageSide) + " /Height " +
               std::to_string(kImageSide) + " /ColorSpace /DeviceRGB /BitsPerComponent 8",
           ImagePixels(i));
  }
  // Taken before the table is emitted, since startxref must give the table's own offset.
  const std::size_t xref = written;
  // The count includes entry 0, the head of the free list, so 6003 objects give 6004 here and in
  // Size.
  std::string table = "xref\n0 " + std::to_string(offsets.size()) + "\n0000000000 65535 f\r\n";
  char line[32];
  for (std::size_t n = 1; n < offsets.size(); ++n) {
    // An entry must be exactly 20 bytes, since readers find entry n by multiplication: 10 digits,
    // a space, 5 digits, a space, the letter n, CR and LF.
    std::snprintf(line, sizeof line, "%010zu 00000 n\r\n", offsets[n]);
    table += line;
  }
  emit(table + "trailer\n<< /Size " + std::to_string(offsets.size()) +
       " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n");
}

using rotulix::bench::Run;
using rotulix::bench::RunResult;

}  // namespace

int main(int argc, char** argv) {
  const fs::path self = fs::canonical("/proc/self/exe");
  const fs::path cli =
      argc > 1 ? fs::path(argv[1]) : self.parent_path().parent_path() / "cli" / "rotulix-cli";
  const fs::path dir =
      fs::temp_directory_path() / ("rotulix-resave-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path input = dir / "large.pdf";
  WriteDocument(input);
  std::printf("input: %d pages, %.1f MB\n", kPages,
              static_cast<double>(fs::file_size(input)) / (1024.0 * 1024.0));
  for (int round = 0; round < 2; ++round) {
    const RunResult ours =
        Run({cli.string(), "resave", input.string(), "--out", (dir / "ours.pdf").string()});
    const RunResult qpdf = Run({"qpdf", input.string(), (dir / "qpdf.pdf").string()});
    std::printf("round %d\n", round + 1);
    std::printf("  %-24s %7.2f s  %8.1f MB peak  exit %d  output %.1f MB\n", "rotulix-cli resave",
                ours.seconds, ours.peakKiB / 1024.0, ours.exitCode,
                static_cast<double>(fs::file_size(dir / "ours.pdf")) / (1024.0 * 1024.0));
    std::printf("  %-24s %7.2f s  %8.1f MB peak  exit %d  output %.1f MB\n", "qpdf IN OUT",
                qpdf.seconds, qpdf.peakKiB / 1024.0, qpdf.exitCode,
                static_cast<double>(fs::file_size(dir / "qpdf.pdf")) / (1024.0 * 1024.0));
  }
  fs::remove_all(dir);
  return 0;
}
