// Compact output of the labelling job against plain output: the same pages,
// text and pixels, while the exam's bytes and the logo are stored once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/job/Etiquetagem.h"
#include "appserver/Logotipo.h"
#include "pdf/filters/FlateEncode.h"
#include "tests/support/OutsideJudges.h"
#include "tests/support/PdfBuilder.h"
#include "tests/support/TempFiles.h"

namespace rotulix::test {
namespace {

namespace fs = std::filesystem;

// Picture bytes that do not compress away.
std::string Ruido(std::size_t tamanho) {
  std::string bytes(tamanho, '\0');
  // A xorshift generator with a fixed start gives the same bytes on every run. The start must not
  // be zero, because shifts and xors would then yield zeros for ever, which compress to almost
  // nothing.
  std::uint32_t estado = 2463534242u;
  for (char& c : bytes) {
    estado ^= estado << 13;
    estado ^= estado >> 17;
    estado ^= estado << 5;
    c = static_cast<char>(estado);
  }
  return bytes;
}

// A two-page exam: text in one font and one picture on both pages.
std::string Prova(const std::string& imagem) {
  test::PdfBuilder pdf;
  pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  // Font and picture are declared on the page tree node and inherited, so both pages draw the same
  // object 6 and the source holds the picture once.
  pdf.Add(2,
          "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 595 842] /Resources "
          "<< /Font << /F1 5 0 R >> /XObject << /Im1 6 0 R >> >> >>");
  pdf.Add(3, "<< /Type /Page /Parent 2 0 R /Contents 7 0 R >>");
  pdf.Add(4, "<< /Type /Page /Parent 2 0 R /Contents 8 0 R >>");
  pdf.Add(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  // The data must arrive already deflated, as the dictionary declares FlateDecode and gives the
  // size of the raw picture: 64 * 64 * 3 = 12288 bytes.
  pdf.AddStream(6,
                "/Type /XObject /Subtype /Image /Width 64 /Height 64 /ColorSpace /DeviceRGB "
                "/BitsPerComponent 8 /Filter /FlateDecode",
                imagem);
  for (int pagina : {1, 2}) {
    // Page 1 gets object 7 and page 2 object 8, the numbers that the two page objects name as
    // their contents.
    pdf.AddStream(6 + pagina, "",
                  "q 200 0 0 200 150 300 cm /Im1 Do Q BT /F1 18 Tf 72 200 Td (Questao " +
                      std::to_string(pagina) + ") Tj ET");
  }
  return pdf.Build();
}

int Ocorrencias(const std::string& texto, const std::string& trecho) {
  int n = 0;
  for (auto at = texto.find(trecho); at != std::string::npos; at = texto.find(trecho, at + 1)) ++n;
  return n;
}

TEST(SaidaCompactaTest, SamePagesAsPlainOutputWithTheSharedPartsStoredOnce) {
  test::TempDir pasta;
  // The deflated bytes are kept because they serve as a search key in the finished files, which
  // works only while the job copies the stream unchanged.
  const std::string imagem = pdf::FlateEncode(Ruido(64 * 64 * 3));
  const std::vector<app::TAlunoSelecionado> alunos = {
      {"5001", "Ana Lima", "9º ano B", "Ciências", "1"},
      {"5002", "Bruno Dias", "9º ano B", "Ciências", "2"},
      {"5003", "Caio Souza", "9º ano B", "Ciências", "3"},
  };
  app::TEntradaEtiquetagem entrada;
  entrada.pdfOrigem = pasta.Write("prova.pdf", Prova(imagem));
  // Three students and the teacher make four copies of two pages, hence the 8 pages expected of
  // each output.
  entrada.copiaDoProfessor = true;

  struct Saida {
    fs::path arquivo;
    std::string bytes;
  };
  Saida saidas[2];
  for (const bool compacto : {false, true}) {
    app::TGeradorPdfEtiquetado job;
    job.AbreSaida = false;
    job.Logotipo = [] { return std::string(appserver::LogotipoDemo()); };
    entrada.compacto = compacto;
    entrada.arquivoSaida = pasta.Path() / (compacto ? "compacta.pdf" : "inteira.pdf");
    job.GerarPDFEtiquetado(alunos, entrada);
    // Path and bytes are saved now because the next round sets entrada.arquivoSaida to another
    // file.
    saidas[compacto] = {entrada.arquivoSaida, test::ReadFile(entrada.arquivoSaida)};
    EXPECT_TRUE(test::QpdfAccepts(entrada.arquivoSaida.string()));
    EXPECT_EQ(test::QpdfPageCount(entrada.arquivoSaida.string()), 8);
  }
  const Saida& inteira = saidas[0];
  const Saida& compacta = saidas[1];

  EXPECT_EQ(test::PageTexts(compacta.arquivo.string()), test::PageTexts(inteira.arquivo.string()));
  const auto pixelsInteira = test::RenderedPageFiles(inteira.arquivo, pasta.Path() / "inteira", 30);
  const auto pixelsCompacta =
      test::RenderedPageFiles(compacta.arquivo, pasta.Path() / "compacta", 30);
  // The count comes first so that two empty renderings cannot pass as equal.
  ASSERT_EQ(pixelsInteira.size(), 8u);
  EXPECT_TRUE(pixelsCompacta == pixelsInteira) << "the pages look the same";

  // The exam's picture once instead of once per copy; the logo's share of
  // each copy goes too.
  EXPECT_EQ(Ocorrencias(inteira.bytes, imagem), 4);
  // The plain file holds four, one per copy and not one per page, since the two pages of a copy
  // share the picture.
  EXPECT_EQ(Ocorrencias(compacta.bytes, imagem), 1);
  // Four pictures of about 12 KB against one would give nearly a factor of four; asking for more
  // than three leaves room for what each copy still needs of its own.
  EXPECT_LT(compacta.bytes.size() * 3, inteira.bytes.size());
}

}  // namespace
}  // namespace rotulix::test
