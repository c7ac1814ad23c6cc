// One file per student beside the merged output: safe and unique names,
// the right copy in each file, and nothing written when the job fails or
// is cancelled.
#include "app/job/ArquivosPorAluno.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "app/job/Etiquetagem.h"
#include "tests/app/ProvaDeTeste.h"
#include "tests/support/TempFiles.h"

namespace rotulix::test {
namespace {

namespace fs = std::filesystem;

std::set<std::string> Arquivos(const fs::path& pasta) { return test::FileNamesIn(pasta); }

// Both roads of the job: compact output and one stamped file per copy.
class ArquivosPorAlunoTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    FEntrada.pdfOrigem = FPasta.Write("prova.pdf", ProvaComUltimaPaginaDiferente(2));
    FEntrada.arquivoSaida = FPasta.Path() / "turma.pdf";
    FEntrada.pastaPorAluno = FPasta.Path() / "alunos";
    FEntrada.copiaDoProfessor = true;
    FEntrada.compacto = GetParam();
    FJob.AbreSaida = false;
    // The lambda reads FLogo when the job asks for the logo, so a test can swap the picture after
    // SetUp by assigning the member.
    FJob.Logotipo = [this] { return FLogo; };
  }

  // In name order, as the selected-students table hands them over.
  const std::vector<app::TAlunoSelecionado> FAlunos = {
      {"301", "Ana Lima", "9A", "Mat", "2"},
      {"302", "Ana Lima", "9A", "Mat", "2"},
      {"303", "João/Conceição", "9A", "Mat", "7"},
      {"304", "Zé: \"Zezinho\"", "9A", "Mat", ""},
  };
  test::TempDir FPasta;
  app::TEntradaEtiquetagem FEntrada;
  app::TGeradorPdfEtiquetado FJob;
  std::string FLogo = LogoDeTeste();
};

// Runs the job over a folder that already holds two files, then checks the names, the text of each
// student's copy and the page count of the merged output.
TEST_P(ArquivosPorAlunoTest, EachStudentGetsTheirOwnCopyUnderASafeUniqueName) {
  fs::create_directories(FEntrada.pastaPorAluno);
  // This is the name the first Ana Lima will get. A file left by an earlier run has to be
  // replaced, not treated as a clash that pushes her to "(2)"; the unrelated text file has to
  // survive.
  std::ofstream(FEntrada.pastaPorAluno / "2 - Ana Lima.pdf") << "from last year";
  std::ofstream(FEntrada.pastaPorAluno / "leia-me.txt") << "someone else's";
  FJob.GerarPDFEtiquetado(FAlunos, FEntrada);

  // A name is the list number, " - " and the student's name, or the name alone when the number is
  // empty, as for 304. The second Ana Lima shares number 2, so she gets " (2)". The characters / :
  // and " become "_", which turns Zé: "Zezinho" into "Zé_ _Zezinho_".
  EXPECT_EQ(Arquivos(FEntrada.pastaPorAluno),
            (std::set<std::string>{"2 - Ana Lima.pdf", "2 - Ana Lima (2).pdf",
                                   "7 - João_Conceição.pdf", "Zé_ _Zezinho_.pdf", "leia-me.txt"}));
  EXPECT_EQ(test::ReadFile(FEntrada.pastaPorAluno / "leia-me.txt"), "someone else's");
  // The replacement of characters applies to file names alone: the label inside must still show
  // the name as it was given, slash and quotes included.
  const std::pair<const char*, const char*> esperados[] = {
      {"2 - Ana Lima.pdf", "Aluno: 301 - Ana Lima"},
      {"2 - Ana Lima (2).pdf", "Aluno: 302 - Ana Lima"},
      {"7 - João_Conceição.pdf", "Aluno: 303 - João/Conceição"},
      {"Zé_ _Zezinho_.pdf", "Aluno: 304 - Zé: \"Zezinho\""},
  };
  for (const auto& [arquivo, aluno] : esperados) {
    SCOPED_TRACE(arquivo);
    const std::string caminho = (FEntrada.pastaPorAluno / arquivo).string();
    ASSERT_TRUE(test::QpdfAccepts(caminho));
    const auto paginas = test::PageTexts(caminho);
    ASSERT_EQ(paginas.size(), 2u) << "the copy alone, without the teacher's";
    EXPECT_NE(paginas[0].find(aluno), std::string::npos) << paginas[0];
    EXPECT_NE(paginas[1].find(test::PageText(2)), std::string::npos);
  }
  // Four students and the teacher's copy, two pages each: 5 x 2 = 10.
  EXPECT_EQ(test::QpdfPageCount(FEntrada.arquivoSaida.string()), 10);
}

// The cases share one job and one input and run in order, so what one case sets stays in force for
// the next unless it is set again.
TEST_P(ArquivosPorAlunoTest, AFailedOrCancelledJobWritesNoStudentFile) {
  fs::create_directories(FEntrada.pastaPorAluno);
  std::ofstream(FEntrada.pastaPorAluno / "2 - Ana Lima.pdf") << "from last year";
  std::ofstream(FEntrada.arquivoSaida) << "older output";
  struct Caso {
    const char* nome;
    std::function<void()> prepara;
  };
  const Caso casos[] = {
      {"a logo that is not JPEG", [this] { FLogo = "GIF89a"; }},
      {"cancelled once the student files are prepared",
       [this] {
         // Puts back a valid logo after the first case; otherwise this run would fail because of
         // the logo and never reach the cancel.
         FLogo = LogoDeTeste();
         // The merge phase reports every row before it writes: the cancel
         // comes after the student files were prepared.
         FJob.OnProgresso = [this](const app::TProgressoEtiquetagem& p) {
           if (p.texto == _(app::kTextoFaseSaida) && p.posicao == p.maximo) FJob.Cancela();
         };
       }},
      {"cancelled while stamping",
       [this] {
         FJob.OnProgresso = [this](const app::TProgressoEtiquetagem& p) {
           if (p.texto == _(app::kTextoFaseEtiqueta) && p.posicao == 2) FJob.Cancela();
         };
       }},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    caso.prepara();
    // Accepts any exception because the first case fails on the logo, while the other two are
    // cancelled.
    EXPECT_ANY_THROW(FJob.GerarPDFEtiquetado(FAlunos, FEntrada));
    // Comparing the exact set of names also catches a leftover temporary file, here and in the
    // folder of the merged output below.
    EXPECT_EQ(Arquivos(FEntrada.pastaPorAluno), std::set<std::string>{"2 - Ana Lima.pdf"});
    EXPECT_EQ(test::ReadFile(FEntrada.pastaPorAluno / "2 - Ana Lima.pdf"), "from last year");
    EXPECT_EQ(test::ReadFile(FEntrada.arquivoSaida), "older output");
    EXPECT_EQ(Arquivos(FPasta.Path()), (std::set<std::string>{"alunos", "prova.pdf", "turma.pdf"}));
  }

  // Folders the run made for the student files go again.
  FEntrada.pastaPorAluno = FPasta.Path() / "novas" / "9A";
  // Replaces the hook of the last case, so that the cancel comes late, once the student files have
  // been prepared in the new folders.
  FJob.OnProgresso = [this](const app::TProgressoEtiquetagem& p) {
    if (p.texto == _(app::kTextoFaseSaida) && p.posicao == p.maximo) FJob.Cancela();
  };
  EXPECT_THROW(FJob.GerarPDFEtiquetado(FAlunos, FEntrada), app::ECancelado);
  // Neither "novas" nor "9A" existed before the run; checking the outer folder covers both levels.
  EXPECT_FALSE(fs::exists(FPasta.Path() / "novas"));
}

TEST_P(ArquivosPorAlunoTest, AStudentNeverTakesTheNameOfTheExamOrTheMergedOutput) {
  // Everything in one folder, students named like the job's own files.
  FEntrada.pastaPorAluno = FPasta.Path();
  // The capitals differ on purpose from the student "turma": names must be compared without regard
  // to case, since some file systems would take both for the same file.
  FEntrada.arquivoSaida = FPasta.Path() / "Turma.PDF";
  const std::vector<app::TAlunoSelecionado> alunos = {{"1", "prova", "9A", "Mat", ""},
                                                      {"2", "turma", "9A", "Mat", ""}};
  FJob.GerarPDFEtiquetado(alunos, FEntrada);
  EXPECT_EQ(Arquivos(FPasta.Path()),
            (std::set<std::string>{"prova.pdf", "prova (2).pdf", "Turma.PDF", "turma (2).pdf"}));
  // The exam is built again with the same argument and compared byte for byte, which shows that
  // the student named "prova" did not overwrite it.
  EXPECT_EQ(test::ReadFile(FEntrada.pdfOrigem), ProvaComUltimaPaginaDiferente(2));
  // Two students and the teacher's copy, two pages each: 3 x 2 = 6.
  EXPECT_EQ(test::QpdfPageCount(FEntrada.arquivoSaida.string()), 6);
  EXPECT_NE(test::TextOf((FPasta.Path() / "prova (2).pdf").string()).find("Aluno: 1 - prova"),
            std::string::npos);
}

// Runs each test above twice, with compacto true and then false; the names replace the default 0
// and 1 in the test report.
INSTANTIATE_TEST_SUITE_P(Caminhos, ArquivosPorAlunoTest, ::testing::Values(true, false),
                         [](const auto& info) {
                           return info.param ? "Compacta" : "UmArquivoPorCopia";
                         });

}  // namespace
}  // namespace rotulix::test
