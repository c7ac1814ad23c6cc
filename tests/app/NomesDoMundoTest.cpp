// Every student's name printed exactly, whatever its script: both roads of
// the job and the stamp verb, judged by poppler (pdftotext, pdffonts,
// pdfimages, pdftoppm).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/job/Etiquetagem.h"
#include "app/job/LayoutDaEtiqueta.h"
#include "appserver/Logotipo.h"
#include "tests/app/ProvaDeTeste.h"
#include "tests/support/CliRun.h"
#include "tests/support/OutsideJudges.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempFiles.h"

namespace rotulix::test {
namespace {

namespace fs = std::filesystem;

// Labels an exam for students whose names span many scripts and reads the result back with outside
// tools. One table of names feeds both the labelling job, run plain and compact, and the stamp
// verb; small helpers reduce the tools' output to a page's first line or its list of fonts. Page
// numbers are worked out from a name's place in the table, so its order and the exam's page count
// go together. Further tests cover names that must be cut, a character that no font has, and how
// the logo is stored.
struct Nome {
  const char* caso;
  std::string nome;
};

std::string NomeLongo() {
  // The phrase is 29 bytes long and substr counts bytes: 20 whole phrases make 580, and the last
  // 20 bytes are "Maria Eduarda da Con". The cut falls after plain ASCII, so no character is
  // split; another length or phrase could break one.
  std::string nome;
  while (nome.size() < 600) nome += "Maria Eduarda da Conceição ";
  return nome.substr(0, 600);
}

const std::vector<Nome>& Nomes() {
  // Entry i is student i of the job, so its label is looked for on page 2 * i + 1. The first field
  // also names the output file in the stamp test, so it must stay unique and usable as a file
  // name.
  static const std::vector<Nome> nomes = {
      {"ascii", "Ana Lima"},
      {"portugues", "Ângela Araújo Câmara Gonçalves Müller Ñoño Àlvares"},
      {"guarani", "Ĩandé Ũbirajara Ỹva G̃uyra g̃"},
      {"polones", "Łukasz Żółć"},
      {"turco", "Şule Ağaoğlu İlkay"},
      {"vietnamita", "Nguyễn Văn An"},
      {"chines", "李小龙"},
      {"japones", "山田 はなこ カタカナ"},
      {"arabe", "محمد الحسن"},
      {"hebraico", "יוסף כהן"},
      {"devanagari", "प्रिया"},
      {"tailandes", "น้ำ"},
      {"arabe com lam-alef", "الأحمد"},
      {"hebraico com pontos", "שָׁלוֹם"},
      {"marcas", "Zoe\u0308 Jose\u0301 An\u0303a"},
      {"marcador", "Ana <%TotPage%> Lima <%PageNo%>"},
  };
  return nomes;
}

// pdftotext's text without the direction marks it puts around
// right-to-left runs.
std::string SemMarcasDeDirecao(std::string texto) {
  for (const char* marca : {"\u202A", "\u202B", "\u202C", "\u202D", "\u202E", "\u2066", "\u2067",
                            "\u2068", "\u2069", "\u200E", "\u200F"}) {
    // The search starts over after each removal and ends because the text gets shorter every time.
    for (auto at = texto.find(marca); at != std::string::npos; at = texto.find(marca)) {
      texto.erase(at, std::string(marca).size());
    }
  }
  return texto;
}

std::string PrimeiraLinha(const std::string& pdf, int pagina) {
  // Callers count pages from 1, the list of texts from 0.
  std::string texto =
      SemMarcasDeDirecao(test::PageTexts(pdf).at(static_cast<std::size_t>(pagina - 1)));
  // With no line break, find gives npos and the whole text is returned.
  return texto.substr(0, texto.find('\n'));
}

// pdffonts' rows for the fonts the label added: "CID TrueType" ones, with
// their emb, sub and uni columns.
std::vector<std::string> FontesDaEtiqueta(const std::string& pdf) {
  std::istringstream linhas(test::RunCommand("pdffonts " + test::ShellQuote(pdf)).output);
  std::vector<std::string> fontes;
  for (std::string linha; std::getline(linhas, linha);) {
    // The exam's own font is a Type1 Helvetica, so this filter leaves it out.
    if (linha.find("CID TrueType") != std::string::npos) fontes.push_back(linha);
  }
  return fontes;
}

std::vector<app::TAlunoSelecionado> Turma() {
  std::vector<app::TAlunoSelecionado> alunos;
  int rm = 100;
  for (const Nome& nome : Nomes()) {
    // The values in braces are evaluated from left to right, so the increment comes first and both
    // numbers agree: the first student gets 101 twice.
    alunos.push_back({std::to_string(++rm), nome.nome, "9º A", "Física", std::to_string(rm)});
  }
  // The long name goes last, at index Nomes().size(), so the pages of the others keep their simple
  // formula.
  alunos.push_back({"999", NomeLongo(), "9º A", "Física", "999"});
  return alunos;
}

TEST(NomesDoMundoTest, EveryNameIsPrintedExactlyOnBothRoads) {
  test::TempDir pasta;
  const std::vector<app::TAlunoSelecionado> alunos = Turma();
  app::TEntradaEtiquetagem entrada;
  entrada.pdfOrigem = pasta.Write("prova.pdf", ProvaComUltimaPaginaDiferente(2));
  fs::path saidas[2];
  for (const bool compacto : {false, true}) {
    SCOPED_TRACE(compacto ? "compact" : "plain");
    app::TGeradorPdfEtiquetado job;
    job.AbreSaida = false;
    job.Logotipo = [] { return std::string(appserver::LogotipoDemo()); };
    std::vector<std::string> avisos;
    job.OnAviso = [&](const std::string& aviso) { avisos.push_back(aviso); };
    entrada.compacto = compacto;
    // The flag serves as index: saidas[0] is the plain file and saidas[1] the compact one, both
    // kept for the comparison after the loop.
    entrada.arquivoSaida = saidas[compacto] =
        pasta.Path() / (compacto ? "compacta.pdf" : "inteira.pdf");
    job.GerarPDFEtiquetado(alunos, entrada);
    const std::string pdf = entrada.arquivoSaida.string();
    ASSERT_TRUE(test::QpdfAccepts(pdf));

    for (std::size_t i = 0; i < Nomes().size(); ++i) {
      SCOPED_TRACE(Nomes()[i].caso);
      // Each student takes two pages of output, and only the first of them is read: student 0 is
      // on page 1, student 2 on page 5.
      EXPECT_EQ(PrimeiraLinha(pdf, static_cast<int>(2 * i + 1)),
                "Aluno: " + alunos[i].RM + " - " + alunos[i].Nome);
    }
    // The 600-character name goes on onto a second line, which ends
    // before the logo, cut with "…", and the run says so, naming the
    // student.
    const int paginaLonga = static_cast<int>(2 * Nomes().size() + 1);
    // With 16 names in the table this is page 33.
    const std::string longa = PrimeiraLinha(pdf, paginaLonga);
    // rfind with position 0 matches only at the start, which makes it a prefix test.
    EXPECT_EQ(longa.rfind("Aluno: 999 - Maria Eduarda", 0), 0u) << longa;
    std::string segunda = SemMarcasDeDirecao(test::PageTexts(pdf).at(paginaLonga - 1));
    segunda = segunda.substr(segunda.find('\n') + 1);
    segunda = segunda.substr(0, segunda.find('\n'));
    // The ellipsis takes three bytes in UTF-8. A shorter line would make the subtraction below
    // wrap around, and one of exactly three would show no name at all.
    ASSERT_GT(segunda.size(), 3u);
    EXPECT_EQ(segunda.substr(segunda.size() - 3), "…") << segunda;
    // The line break took the place of a space, so one is put back and the ellipsis dropped. What
    // remains must be an exact beginning of the full label, which shows that nothing was lost or
    // repeated at the break.
    const std::string mostrada = longa + " " + segunda.substr(0, segunda.size() - 3);
    EXPECT_EQ(("Aluno: 999 - " + NomeLongo()).rfind(mostrada, 0), 0u) << mostrada;
    // Exactly one warning also means that none of the other names was reported as cut. The check
    // has to stop the test, as avisos[0] is read next.
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_NE(avisos[0].find("aluno 999 - Maria Eduarda"), std::string::npos) << avisos[0];

    // Every font the label brought is embedded as a subset with a
    // ToUnicode map.
    const std::vector<std::string> fontes = FontesDaEtiqueta(pdf);
    EXPECT_GE(fontes.size(), 4u);  // Carlito and fonts for Arabic, Hebrew, Chinese
    for (const std::string& fonte : fontes) {
      // The run of blanks is pdffonts' column padding, so the match ties the encoding to the three
      // columns that follow it.
      EXPECT_NE(fonte.find("Identity-H       yes yes yes"), std::string::npos) << fonte;
      // A subset font's name starts with six letters and a plus sign, so the plus stands at index
      // 6.
      EXPECT_EQ(fonte.find('+'), 6u) << fonte;
    }
    // Nothing of the label reaches under the logo (75 pt at the top right).
    for (std::size_t i = 0; i <= Nomes().size(); ++i) {
      const int pagina = static_cast<int>(2 * i + 1);
      const test::RenderedPage imagem = test::RenderPage(pdf, pagina);
      for (const test::WordBox& palavra : test::WordBoxes(pdf, pagina)) {
        // Words further down are the exam's own: its text has its baseline at 500 on a page 792
        // high, about 292 below the top edge.
        if (palavra.yMin > 50) continue;
        EXPECT_LT(palavra.xMax, imagem.width - 75) << palavra.word << " on page " << pagina;
      }
    }
  }
  // Both roads give the same text and the same pixels, page by page.
  EXPECT_EQ(test::PageTexts(saidas[1].string()), test::PageTexts(saidas[0].string()));
  const auto inteira = test::RenderedPageFiles(saidas[0], pasta.Path() / "px-inteira", 40);
  const auto compacta = test::RenderedPageFiles(saidas[1], pasta.Path() / "px-compacta", 40);
  // 17 students with two pages each give 34 pages. Without this count, two empty lists would pass
  // as equal below.
  ASSERT_EQ(inteira.size(), 2 * alunos.size());
  EXPECT_TRUE(compacta == inteira) << "both roads look the same";
}

// How many times piece occurs in text.
std::size_t Vezes(const std::string& texto, const std::string& pedaco) {
  std::size_t vezes = 0;
  // Moving on by one byte counts overlapping matches too: "aa" occurs twice in "aaa".
  for (auto at = texto.find(pedaco); at != std::string::npos; at = texto.find(pedaco, at + 1)) {
    ++vezes;
  }
  return vezes;
}

TEST(NomesDoMundoTest, ANameCutShortKeepsEveryMarkWithItsLetter) {
  // Names too long for the line, made of a letter and the mark that goes
  // with it, after a few narrow letters that move where the cut falls: no
  // letter loses its mark. A spacing mark (Mc) has a width of its own, so
  // the cut can fall between it and its letter.
  struct Corte {
    const char* caso;
    std::string antes, letra, marca;
  };
  const Corte cortes[] = {
      {"devanagari vowel sign (Mc)", "", "\u0915", "\u093F"},
      {"Mc after i", "i", "\u0915", "\u093F"},
      {"Mc after ii", "ii", "\u0915", "\u093F"},
      {"Mc after iii", "iii", "\u0915", "\u093F"},
      {"Mc after iiii", "iiii", "\u0915", "\u093F"},
      {"Mc after l", "l", "\u0915", "\u093F"},
      {"Mc after m", "m", "\u0915", "\u093F"},
      {"devanagari vowel sign (Mn)", "", "\u0915", "\u0947"},
      {"latin diaeresis (Mn)", "", "o", "\u0308"},
  };
  test::TempDir pasta;
  std::vector<app::TAlunoSelecionado> alunos;
  for (const Corte& corte : cortes) {
    std::string nome = corte.antes;
    // 150 pairs are far more than a line holds, so every one of these names is cut.
    for (int i = 0; i < 150; ++i) nome += corte.letra + corte.marca;
    // The number is taken before the student is added, so it runs from 1 and equals the page, the
    // exam having a single page.
    alunos.push_back({std::to_string(alunos.size() + 1), nome, "9º A", "Física", "1"});
  }
  app::TEntradaEtiquetagem entrada;
  entrada.pdfOrigem = pasta.Write("prova.pdf", ProvaComUltimaPaginaDiferente(1));
  entrada.arquivoSaida = pasta.Path() / "saida.pdf";
  app::TGeradorPdfEtiquetado job;
  job.AbreSaida = false;
  job.Logotipo = [] { return std::string(appserver::LogotipoDemo()); };
  job.OnAviso = [](const std::string&) {};
  job.GerarPDFEtiquetado(alunos, entrada);
  for (std::size_t i = 0; i < std::size(cortes); ++i) {
    SCOPED_TRACE(cortes[i].caso);
    const std::string linha = PrimeiraLinha(entrada.arquivoSaida.string(), static_cast<int>(i + 1));
    // These names contain no blank, and the ellipsis is expected on the first line, unlike the
    // long name of spaced words, which goes on onto a second.
    ASSERT_EQ(linha.substr(linha.size() - 3), "…") << linha;
    // The label's prefix must go before counting: the "o" in "Aluno" has no diaeresis and would
    // upset the count of the last case.
    const std::string nome = linha.substr(linha.find(" - ") + 3);
    // Without a minimum, a line showing none of the letters would pass the next check as 0 equal
    // to 0.
    EXPECT_GT(Vezes(nome, cortes[i].letra), 10u) << linha;
    EXPECT_EQ(Vezes(nome, cortes[i].letra), Vezes(nome, cortes[i].marca)) << linha;
  }
}

TEST(NomesDoMundoTest, TheStampVerbPrintsTheTextsAsTyped) {
  test::TempDir pasta;
  const fs::path prova = pasta.Write("prova.pdf", ProvaComUltimaPaginaDiferente(1));
  const fs::path logo = pasta.Write("logo.jpg", std::string(appserver::LogotipoDemo()));
  for (const Nome& nome : Nomes()) {
    SCOPED_TRACE(nome.caso);
    const fs::path saida = pasta.Path() / (std::string(nome.caso) + ".pdf");
    // Error output is joined to the normal output so that a failed run shows its message. The
    // class is given as text that looks like a page-number field, and has to come back unchanged.
    const auto feito = test::RunCommand(
        test::ShellQuote(test::CliProgram().string()) + " stamp " +
        test::ShellQuote(prova.string()) + " " + test::ShellQuote(saida.string()) + " --aluno " +
        test::ShellQuote("7 - " + nome.nome) + " --turma " + test::ShellQuote("<%PageNo%> B") +
        " --disciplina Artes --logo " + test::ShellQuote(logo.string()) + " 2>&1");
    ASSERT_EQ(feito.exitCode, 0) << feito.output;
    EXPECT_EQ(PrimeiraLinha(saida.string(), 1), "Aluno: 7 - " + nome.nome);
    EXPECT_NE(test::PageTexts(saida.string())[0].find("Turma: <%PageNo%> B"), std::string::npos);
    for (const std::string& fonte : FontesDaEtiqueta(saida.string())) {
      EXPECT_NE(fonte.find("yes yes yes"), std::string::npos) << fonte;
    }
  }
}

TEST(NomesDoMundoTest, ANameNoFontShowsIsRefusedBeforeAnythingIsWritten) {
  test::TempDir pasta;
  // The first student can be printed and the second cannot, so a job that checked names one by one
  // while writing would leave traces of the first.
  std::vector<app::TAlunoSelecionado> alunos = {
      {"1", "Ana Lima", "9º A", "Física", "1"},
      // U+0378 is not assigned: no font has it.
      {"2", "Bia \u0378 Souza", "9º A", "Física", "2"},
  };
  for (const bool compacto : {false, true}) {
    app::TEntradaEtiquetagem entrada;
    entrada.pdfOrigem = pasta.Write("prova.pdf", ProvaComUltimaPaginaDiferente(1));
    entrada.arquivoSaida = pasta.Path() / "saida.pdf";
    entrada.pastaPorAluno = pasta.Path() / "alunos";
    entrada.compacto = compacto;
    app::TGeradorPdfEtiquetado job;
    job.AbreSaida = false;
    int logotipos = 0;
    job.Logotipo = [&] {
      // Counting the requests for the logo shows how far the job went before it refused.
      ++logotipos;
      return std::string(appserver::LogotipoDemo());
    };
    try {
      job.GerarPDFEtiquetado(alunos, entrada);
      // Reached only when nothing was thrown. An exception of another type is not caught here and
      // fails the test as well.
      ADD_FAILURE() << "the run went on";
    } catch (const app::ESemFonte& erro) {
      const std::string texto = erro.what();
      EXPECT_NE(texto.find("aluno 2 - Bia"), std::string::npos) << texto;
      EXPECT_NE(texto.find("U+0378"), std::string::npos) << texto;
    }
    EXPECT_EQ(logotipos, 0) << "no copy was made";
    // Both rounds use the same paths, so the second also relies on the first having left nothing
    // behind.
    EXPECT_FALSE(fs::exists(entrada.arquivoSaida));
    EXPECT_FALSE(fs::exists(entrada.pastaPorAluno));
  }
}

TEST(NomesDoMundoTest, CompactOutputHoldsTheLogoOnceAsTheJpegItself) {
  test::TempDir pasta;
  // The compact flag is not set in this test, so the result rests on the default of
  // TEntradaEtiquetagem.
  app::TEntradaEtiquetagem entrada;
  entrada.pdfOrigem = pasta.Write("prova.pdf", ProvaComUltimaPaginaDiferente(20));
  entrada.arquivoSaida = pasta.Path() / "saida.pdf";
  // The teacher's copy joins those of the two students: 3 copies of 20 pages give the 60
  // placements counted below.
  entrada.copiaDoProfessor = true;
  app::TGeradorPdfEtiquetado job;
  job.AbreSaida = false;
  job.Logotipo = [] { return std::string(appserver::LogotipoDemo()); };
  job.GerarPDFEtiquetado({{"1", "Ana", "9A", "Artes", "1"}, {"2", "Bia", "9A", "Artes", "2"}},
                         entrada);
  // pdfimages lists each placement: 60 pages, one logo object, a JPEG.
  std::set<std::string> objetos;
  const auto colocacoes = test::ImagePlacements(entrada.arquivoSaida.string());
  for (const test::ImagePlacement& colocacao : colocacoes) {
    // The set folds repeated placements of one object together, so its size is the number of
    // stored logos.
    objetos.insert(colocacao.object);
    EXPECT_EQ(colocacao.encoding, "jpeg") << colocacao.page;
  }
  EXPECT_EQ(colocacoes.size(), 60u);
  EXPECT_EQ(objetos.size(), 1u);
  const std::string bytes = test::ReadFile(entrada.arquivoSaida);
  // Finding the file's bytes unbroken rules out a second encoding or a further compression around
  // the JPEG.
  EXPECT_NE(bytes.find(std::string(appserver::LogotipoDemo())), std::string::npos)
      << "the JPEG file itself is stored";
}

}  // namespace
}  // namespace rotulix::test
