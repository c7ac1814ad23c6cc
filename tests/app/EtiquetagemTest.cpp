// The labelling job end to end against the real server: page order by name
// with the teacher's copy last, the lines and rule on page 1 only, the logo
// on every page, duplicate RMs, protected sources, and failures that leave
// no output, no temporary files and other files untouched.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <regex>

#include "app/escola/ServicoEscola.h"
#include "app/job/Etiquetagem.h"
#include "app/selecao/SelecaoAlunos.h"
#include "pdf/core/PDArray.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/document/PDDocument.h"
#include "pdf/facade/PDFDocument.h"
#include "pdf/page/PDPage.h"
#include "remote/ClientDataSet.h"
#include "remote/DataModulo.h"
#include "remote/DataSets.h"
#include "remote/SMGeralClient.h"
#include "tests/app/TurmaPequena.h"
#include "tests/pdf/document/DocumentFixtures.h"
#include "tests/remote/support/Cliente.h"
#include "tests/remote/support/ServidorDeTeste.h"
#include "tests/support/OutsideJudges.h"
#include "tests/support/Pictures.h"
#include "tests/support/TempFiles.h"

namespace rotulix::test {
namespace {

namespace fs = std::filesystem;

// Images on each page, as pdfimages lists them.
std::vector<int> ImagensPorPagina(const fs::path& pdf, int paginas) {
  // Index 0 stands for page 1; a page without images keeps its zero.
  std::vector<int> contagem(static_cast<std::size_t>(paginas), 0);
  const auto lista = test::RunCommand("pdfimages -list " + test::ShellQuote(pdf.string()));
  std::istringstream linhas(lista.output);
  std::string linha;
  while (std::getline(linhas, linha)) {
    std::istringstream campos(linha);
    int pagina = 0;
    // The heading and the dashed rule of the listing do not start with a number, so the extraction
    // fails and they are skipped. The range check keeps the index inside the vector.
    if (campos >> pagina && pagina >= 1 && pagina <= paginas) ++contagem[pagina - 1];
  }
  return contagem;
}

int Ocorrencias(const std::string& texto, const std::string& trecho) {
  int n = 0;
  for (auto at = texto.find(trecho); at != std::string::npos; at = texto.find(trecho, at + 1)) ++n;
  return n;
}

// Runs every case on both roads of the job: compact output (every copy in
// one document) and one stamped file per copy merged at the end.
class EtiquetagemTest : public ::testing::TestWithParam<bool> {
 protected:
  // Runs once for the whole suite, so the class data is added a single time and the tests must
  // leave the server usable.
  static void SetUpTestSuite() {
    FServidor = std::make_unique<TServidorDeTeste>();
    AdicionaTurmaPequena(FServidor->Banco());
  }
  static void TearDownTestSuite() { FServidor.reset(); }

  void SetUp() override {
    // The job's private folder goes under TMPDIR: point it at a folder of
    // this test, with a stranger's file in it.
    FTmp = FPasta.Path() / "tmp";
    fs::create_directories(FTmp);
    std::ofstream(FTmp / "de-outra-pessoa.pdf") << "not ours";
    FTmpAnterior = getenv("TMPDIR") ? getenv("TMPDIR") : "";
    setenv("TMPDIR", FTmp.c_str(), 1);

    FDataModulo = Entra(*FServidor, kSecretaria);
    FEscola = std::make_unique<app::TServicoEscola>(*FDataModulo);
    FSelecao = std::make_unique<app::TSelecaoAlunos>(*FEscola);
    FSelecao->SetTurma(std::to_string(kTurmaPequena), kDescricaoTurmaPequena);
    FSelecao->SetDisciplina(std::to_string(kDisciplinaPequena), kNomeDisciplinaPequena);
    FSelecao->AtualizaQueryAlunosDaTurma();
    FJob.AbreSaida = false;
    FEntrada.compacto = GetParam();
    FJob.Logotipo = [this] {
      ++FLogosPedidos;
      if (FAntesDoLogo) FAntesDoLogo(FLogosPedidos);
      return FEscola->Logotipo();
    };
    FJob.OnProgresso = [this](const app::TProgressoEtiquetagem& p) { FProgresso.push_back(p); };
    FEntrada.pdfOrigem = FPasta.Write("prova.pdf", test::MarkedDocument(2).Build());
    FEntrada.arquivoSaida = FPasta.Path() / "saida" / "etiquetado.pdf";
    fs::create_directories(FEntrada.arquivoSaida.parent_path());
    std::ofstream(FEntrada.arquivoSaida.parent_path() / "outro.pdf") << "not ours either";
  }

  void TearDown() override {
    if (FTmpAnterior.empty()) {
      unsetenv("TMPDIR");
    } else {
      setenv("TMPDIR", FTmpAnterior.c_str(), 1);
    }
    // The server belongs to the suite, so a test that stopped it has to hand it back running.
    if (!FServidorAtivo) {
      FServidor->Inicia();
      FServidorAtivo = true;
    }
  }

  // Nothing but the stranger's file is left in the temporary folder, and
  // the stranger's file in the output folder is untouched.
  void EsperaLimpeza() {
    std::vector<std::string> restantes;
    for (const auto& entrada : fs::directory_iterator(FTmp)) {
      restantes.push_back(entrada.path().filename().string());
    }
    // Compares the whole listing: a leftover job folder fails the test, and so does a missing
    // stranger's file.
    EXPECT_EQ(restantes, std::vector<std::string>{"de-outra-pessoa.pdf"});
    EXPECT_EQ(test::ReadFile(FEntrada.arquivoSaida.parent_path() / "outro.pdf"), "not ours either");
    // Looks for the ".tmp" mark in any position of the name, as the output's temporary files carry
    // more text after it.
    for (const auto& entrada : fs::directory_iterator(FEntrada.arquivoSaida.parent_path())) {
      EXPECT_EQ(entrada.path().filename().string().find(".tmp"), std::string::npos)
          << entrada.path();
    }
  }

  static std::unique_ptr<TServidorDeTeste> FServidor;
  static bool FServidorAtivo;
  test::TempDir FPasta;
  fs::path FTmp;
  std::string FTmpAnterior;
  std::unique_ptr<remote::TDataModulo> FDataModulo;
  std::unique_ptr<app::TServicoEscola> FEscola;
  std::unique_ptr<app::TSelecaoAlunos> FSelecao;
  app::TGeradorPdfEtiquetado FJob;
  app::TEntradaEtiquetagem FEntrada;
  std::vector<app::TProgressoEtiquetagem> FProgresso;
  int FLogosPedidos = 0;
  std::function<void(int)> FAntesDoLogo;
};
std::unique_ptr<TServidorDeTeste> EtiquetagemTest::FServidor;
bool EtiquetagemTest::FServidorAtivo = true;

TEST_P(EtiquetagemTest, CopiesInNameOrderWithTheTeachersLast) {
  FSelecao->AdicionaImpares();  // Alvaro Souza 5005, Ana Lima O'5003, Bruno Dias 5001
  FEntrada.copiaDoProfessor = true;
  FJob.GerarPDFEtiquetado(FSelecao->Selecionados().Linhas(), FEntrada);

  const std::string saida = FEntrada.arquivoSaida.string();
  ASSERT_TRUE(test::QpdfAccepts(saida));
  const auto paginas = test::PageTexts(saida);
  ASSERT_EQ(paginas.size(), 8u);
  const std::vector<std::string> primeiras = {"Aluno: 5005 - Alvaro Souza",
                                              "Aluno: O'5003 - Ana Lima",
                                              "Aluno: 5001 - Bruno Dias", "CÓPIA DO PROFESSOR"};
  for (std::size_t copia = 0; copia < 4; ++copia) {
    const std::string& pagina1 = paginas[2 * copia];
    const std::string& pagina2 = paginas[2 * copia + 1];
    EXPECT_NE(pagina1.find(primeiras[copia]), std::string::npos) << pagina1;
    EXPECT_NE(pagina1.find(test::PageText(1)), std::string::npos) << "the exam's own text stays";
    EXPECT_NE(pagina2.find(test::PageText(2)), std::string::npos);
    EXPECT_EQ(pagina2.find("Aluno:"), std::string::npos) << "only page 1 is labelled";
    if (copia < 3) {
      EXPECT_NE(pagina1.find(std::string("Turma: ") + kDescricaoTurmaPequena), std::string::npos);
      EXPECT_NE(pagina1.find(std::string("Disciplina: ") + kNomeDisciplinaPequena),
                std::string::npos);
    }
  }
  EXPECT_EQ(ImagensPorPagina(FEntrada.arquivoSaida, 8), std::vector<int>(8, 1))
      << "the logo is on every page";
  EXPECT_EQ(FLogosPedidos, 4) << "the logo is fetched for every copy";
  EsperaLimpeza();

  // Three phases, each starting at the first row, then the end.
  std::vector<std::string> textos;
  for (const auto& p : FProgresso) {
    if (textos.empty() || textos.back() != p.texto) textos.push_back(p.texto);
    EXPECT_EQ(p.maximo, 3);
  }
  EXPECT_EQ(textos, (std::vector<std::string>{"", _(app::kTextoFaseCopia), _(app::kTextoFaseEtiqueta),
                                              _(app::kTextoFaseSaida), ""}));
  EXPECT_EQ(FProgresso.back().posicao, 0);
}

TEST_P(EtiquetagemTest, RowsSharingAnRmGetCopiesOfTheirOwn) {
  // Two class lists can hold one RM (a school's mistake, or two schools).
  app::TTabelaSelecionados linhas;
  // Same RM and name, but another class and line number: the rows must not be folded into one.
  linhas.Insere({"5001", "Bruno Dias", kDescricaoTurmaPequena, kNomeDisciplinaPequena, "1"});
  linhas.Insere({"5001", "Bruno Dias", "outra turma", kNomeDisciplinaPequena, "7"});
  FJob.GerarPDFEtiquetado(linhas.Linhas(), FEntrada);
  const auto paginas = test::PageTexts(FEntrada.arquivoSaida.string());
  ASSERT_EQ(paginas.size(), 4u);
  // Were both rows to share one working copy named by the RM, it would be stamped twice and show
  // two "Aluno:" lines.
  EXPECT_EQ(Ocorrencias(paginas[0], "Aluno:"), 1) << paginas[0];
  EXPECT_EQ(Ocorrencias(paginas[2], "Aluno:"), 1) << paginas[2];
  EsperaLimpeza();
}

TEST_P(EtiquetagemTest, ADamagedSourceIsLabelledAndWhatWasMendedToldOnce) {
  std::string prova = test::MarkedDocument(2).Build();
  prova = prova.substr(0, prova.find("xref"));
  FEntrada.pdfOrigem = FPasta.Write("prova-danificada.pdf", prova);
  std::vector<std::string> avisos;
  FJob.OnAviso = [&avisos](const std::string& aviso) { avisos.push_back(aviso); };
  FSelecao->AdicionaMarcados({"5002"});
  FJob.GerarPDFEtiquetado(FSelecao->Selecionados().Linhas(), FEntrada);
  EXPECT_TRUE(test::QpdfAccepts(FEntrada.arquivoSaida.string()));
  EXPECT_EQ(test::QpdfPageCount(FEntrada.arquivoSaida.string()), 2);
  int reconstrucoes = 0;
  for (const std::string& aviso : avisos) {
    if (aviso.find("[xref-rebuilt") != std::string::npos) ++reconstrucoes;
  }
  EXPECT_EQ(reconstrucoes, 1) << ::testing::PrintToString(avisos);
  EsperaLimpeza();
}

TEST_P(EtiquetagemTest, ASourceProtectedWithAnEmptyUserPasswordIsLabelled) {
  const fs::path protegido = FPasta.Path() / "protegida.pdf";
  // Empty user password, owner password "dono" and 128-bit AES: the file opens without asking, yet
  // it is encrypted.
  const auto qpdf = test::RunCommand("qpdf --encrypt '' dono 128 --use-aes=y -- " +
                                     test::ShellQuote(FEntrada.pdfOrigem.string()) + " " +
                                     test::ShellQuote(protegido.string()));
  ASSERT_EQ(qpdf.exitCode, 0) << qpdf.output;
  FEntrada.pdfOrigem = protegido;
  // One student gives one copy of two pages, and the accented name shows that labels written into
  // an encrypted file still read correctly.
  FSelecao->AdicionaMarcados({"5002"});
  FJob.GerarPDFEtiquetado(FSelecao->Selecionados().Linhas(), FEntrada);
  const auto paginas = test::PageTexts(FEntrada.arquivoSaida.string());
  ASSERT_EQ(paginas.size(), 2u);
  EXPECT_NE(paginas[0].find("Aluno: 5002 - álvaro Souza"), std::string::npos) << paginas[0];
  // The exam's protection stays on the labelled file.
  const auto cifra = test::RunCommand("qpdf --show-encryption " +
                                      test::ShellQuote(FEntrada.arquivoSaida.string()));
  // Revision 4 is what qpdf reports for the 128-bit AES chosen above.
  EXPECT_NE(cifra.output.find("R = 4"), std::string::npos) << cifra.output;
  EsperaLimpeza();
}

// The output of a protected exam opens with the exam's user password and
// with its owner password: one written so that only the user password
// still works (another owner password, or no protection at all) fails the
// job, and nothing is written.
TEST_P(EtiquetagemTest, AnOutputThatLostTheOwnerPasswordIsNotWritten) {
  const fs::path protegido = FPasta.Path() / "protegida.pdf";
  ASSERT_EQ(test::RunCommand("qpdf --encrypt '' dono 128 --use-aes=y -- " +
                             test::ShellQuote(FEntrada.pdfOrigem.string()) + " " +
                             test::ShellQuote(protegido.string()))
                .exitCode,
            0);
  FEntrada.pdfOrigem = protegido;
  FSelecao->AdicionaMarcados({"5002"});
  std::ofstream(FEntrada.arquivoSaida) << "an older output";
  const struct {
    const char* caso;
    const char* qpdf;  // what the output is rewritten with
  } casos[] = {
      {"another owner password", "--encrypt '' outro 128 --use-aes=y --"},
      {"no protection", "--decrypt"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    FJob.AntesDaVerificacao = [&](const fs::path& arquivo) {
      const fs::path refeito = arquivo.string() + ".refeito";
      ASSERT_EQ(test::RunCommand("qpdf " + std::string(caso.qpdf) + " " +
                                 test::ShellQuote(arquivo.string()) + " " +
                                 test::ShellQuote(refeito.string()))
                    .exitCode,
                0);
      fs::rename(refeito, arquivo);
    };
    try {
      FJob.GerarPDFEtiquetado(FSelecao->Selecionados().Linhas(), FEntrada);
      ADD_FAILURE() << "the job should fail";
    } catch (const app::ESaidaIncorreta& erro) {
      EXPECT_NE(std::string(erro.what()).find("não abre com as mesmas senhas"), std::string::npos)
          << erro.what();
    }
    EXPECT_EQ(test::ReadFile(FEntrada.arquivoSaida), "an older output");
    EsperaLimpeza();
  }
}

// A cancel that comes before the job's thread has even started is not
// lost; the next run of the same job is not cancelled by it.
TEST_P(EtiquetagemTest, ACancelBeforeTheRunStopsThatRunOnly) {
  FSelecao->AdicionaTodos();
  std::ofstream(FEntrada.arquivoSaida) << "anterior";
  // Called with no run in progress; the request has to be remembered until GerarPDFEtiquetado
  // starts.
  FJob.Cancela();
  EXPECT_THROW(FJob.GerarPDFEtiquetado(FSelecao->Selecionados().Linhas(), FEntrada), app::ECancelado);
  EXPECT_EQ(test::ReadFile(FEntrada.arquivoSaida), "anterior");
  // No logo was requested, so the run ended before the first copy was labelled.
  EXPECT_EQ(FLogosPedidos, 0);
  EsperaLimpeza();
  // The same job object again, without any reset by the caller: the cancel was used up by the
  // failed run. Five students at two pages give 10.
  FJob.GerarPDFEtiquetado(FSelecao->Selecionados().Linhas(), FEntrada);
  EXPECT_EQ(test::QpdfPageCount(FEntrada.arquivoSaida.string()), 10);
}

TEST_P(EtiquetagemTest, FailuresLeaveNoOutputAndAnExistingOneUntouched) {
  std::ofstream(FEntrada.arquivoSaida) << "an older output";
  FSelecao->AdicionaImpares();
  const auto linhas = FSelecao->Selecionados().Linhas();

  struct Caso {
    const char* nome;
    std::function<void()> prepara;
    std::string mensagem;
  };
  const fs::path origem = FEntrada.pdfOrigem;
  const Caso casos[] = {
      {"missing source", [&] { FEntrada.pdfOrigem = FPasta.Path() / "nao-existe.pdf"; },
       "File Not Found"},
      {"logo that is not JPEG",
       [&] {
         FEntrada.pdfOrigem = origem;
         FJob.Logotipo = [] { return std::string("GIF89a not a jpeg"); };
       },
       "JPEG"},
      {"server gone after the first copy",
       [&] {
         FJob.Logotipo = [this] {
           if (++FLogosPedidos == 2) {
             FServidor->Para();
             FServidorAtivo = false;
           }
           return FEscola->Logotipo();
         };
       },
       "127.0.0.1"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    caso.prepara();
    try {
      FJob.GerarPDFEtiquetado(linhas, FEntrada);
      ADD_FAILURE() << "the job should fail";
    } catch (const std::exception& erro) {
      EXPECT_NE(std::string(erro.what()).find(caso.mensagem), std::string::npos) << erro.what();
    }
    EXPECT_EQ(test::ReadFile(FEntrada.arquivoSaida), "an older output");
    EsperaLimpeza();
  }
}

// Takes the content stream doFim places from the end (1: the last) out of
// a page of the file, as a faulty writer might lose it.
void TiraStream(const fs::path& arquivo, int pagina, std::size_t doFim) {
  const fs::path novo = arquivo.string() + ".novo";
  {
    pdf::TgtPDFDocument documento;
    documento.LoadFromFile(arquivo);
    pdf::TgtPDPage* pagina1 = documento.GetPDDocument()->GetPage(pagina);
    ASSERT_NE(pagina1, nullptr);
    auto* contents = pdf::As<pdf::TgtPDArray>(pagina1->GetPageDict()->LookUp("Contents"));
    ASSERT_NE(contents, nullptr);
    ASSERT_GE(contents->GetLength(), doFim);
    contents->Remove(contents->GetLength() - doFim);
    contents->SetIsChanged(true);
    pagina1->GetPageDict()->SetIsChanged(true);
    documento.SetShowSetupDialog(false);
    documento.SetOpenAfterSave(false);
    documento.SaveToFile(novo);
  }
  fs::rename(novo, arquivo);
}

// What the job wrote is read back before anything is renamed into place:
// a copy whose label or logo went missing on the way fails the job,
// naming the student, and nothing is written.
TEST_P(EtiquetagemTest, AnOutputThatDoesNotReadBackAsDrawnIsNotWritten) {
  std::ofstream(FEntrada.arquivoSaida) << "an older output";
  FSelecao->AdicionaImpares();  // Alvaro Souza 5005, Ana Lima O'5003, Bruno Dias 5001
  const auto linhas = FSelecao->Selecionados().Linhas();
  const struct {
    const char* caso;
    int pagina;  // of the output, two per copy
    std::string mensagem;
  } casos[] = {
      {"the label of the second copy", 3, "aluno O'5003 - Ana Lima"},
      {"the logo on the first copy's second page", 2, "aluno 5005 - Alvaro Souza"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    FJob.AntesDaVerificacao = [&](const fs::path& arquivo) {
      if (arquivo.filename().string().find("etiquetado") != std::string::npos) {
        TiraStream(arquivo, caso.pagina, 2);
      }
    };
    try {
      FJob.GerarPDFEtiquetado(linhas, FEntrada);
      ADD_FAILURE() << "the job should fail";
    } catch (const app::ESaidaIncorreta& erro) {
      EXPECT_NE(std::string(erro.what()).find(caso.mensagem), std::string::npos) << erro.what();
      EXPECT_NE(std::string(erro.what()).find("nada foi gravado"), std::string::npos);
    }
    EXPECT_EQ(test::ReadFile(FEntrada.arquivoSaida), "an older output");
    EsperaLimpeza();
  }
  // Unspoiled, the same job writes its output.
  FJob.AntesDaVerificacao = nullptr;
  FJob.GerarPDFEtiquetado(linhas, FEntrada);
  EXPECT_TRUE(test::QpdfAccepts(FEntrada.arquivoSaida.string()));
}

// The logo is asked for every copy; a copy whose logo differs from the
// one before carries the one it was given.
TEST_P(EtiquetagemTest, EachCopyCarriesTheLogoItWasGiven) {
  FSelecao->AdicionaTodos();  // five students
  // The two pictures differ in width, 40 against 24, so the listing alone tells which logo a page
  // carries.
  const std::string largo = test::EncodeJpeg(test::GradientBitmap(40, 20));
  const std::string estreito = test::EncodeJpeg(test::GradientBitmap(24, 30));
  // The sequence repeats a logo, changes it and returns to the first, so reuse of an equal picture
  // and a return to an older one are both covered.
  const std::string logos[] = {largo, largo, estreito, estreito, largo};
  // Replaces the fixture's callback, so it has to count by itself. The remainder keeps the index
  // within the five entries however often it is called.
  FJob.Logotipo = [&] { return logos[FLogosPedidos++ % 5]; };
  FJob.GerarPDFEtiquetado(FSelecao->Selecionados().Linhas(), FEntrada);
  ASSERT_TRUE(test::QpdfAccepts(FEntrada.arquivoSaida.string()));
  EXPECT_EQ(FLogosPedidos, 5);

  // Page, then image width, from pdfimages' listing.
  const auto lista = test::RunCommand("pdfimages -list " +
                                      test::ShellQuote(FEntrada.arquivoSaida.string()));
  std::vector<int> larguras(10, 0);
  std::istringstream linhas(lista.output);
  for (std::string linha; std::getline(linhas, linha);) {
    std::istringstream campos(linha);
    int pagina = 0, numero = 0, largura = 0;
    std::string tipo;
    // The first four columns are page, image number, type and width. Heading lines fail at the
    // first number and are passed over.
    if (campos >> pagina >> numero >> tipo >> largura && pagina >= 1 && pagina <= 10) {
      larguras[static_cast<std::size_t>(pagina - 1)] = largura;
    }
  }
  // Two entries for each copy, one per page: the third copy, with the narrow logo, fills pages 5
  // and 6 with 24.
  EXPECT_EQ(larguras, (std::vector<int>{40, 40, 40, 40, 24, 24, 24, 24, 40, 40}));
  EsperaLimpeza();
}

// The parameter goes to FEntrada.compacto; the name function makes the chosen road readable in the
// test's name.
INSTANTIATE_TEST_SUITE_P(Caminhos, EtiquetagemTest, ::testing::Values(true, false),
                         [](const auto& info) {
                           return info.param ? "Compacta" : "UmArquivoPorCopia";
                         });

// Starts from a call that passes and spoils one argument at a time, so each refusal can have one
// cause only: an empty text or a count of 0.
TEST(PodeContinuarTest, EveryPreconditionCounts) {
  EXPECT_TRUE(app::PodeContinuar("a.pdf", "1", "2", 1));
  EXPECT_FALSE(app::PodeContinuar("", "1", "2", 1));
  EXPECT_FALSE(app::PodeContinuar("a.pdf", "", "2", 1));
  EXPECT_FALSE(app::PodeContinuar("a.pdf", "1", "", 1));
  EXPECT_FALSE(app::PodeContinuar("a.pdf", "1", "2", 0));
  // The carriage return before the path is part of the message; code that splits or shows the text
  // has to expect it.
  EXPECT_EQ(app::TextoSucesso("/x/y.pdf"), "O arquivo foi gravado na pasta \r/x/y.pdf");
  // Compares the first 20 bytes only, which leaves the middle of the sentence free to change.
  EXPECT_EQ(app::TextoErro("boom").substr(0, 20), "Um erro aconteceu, f");
  EXPECT_NE(app::TextoErro("boom").find("\rTipo do Erro: boom"), std::string::npos);
}

}  // namespace
}  // namespace rotulix::test
