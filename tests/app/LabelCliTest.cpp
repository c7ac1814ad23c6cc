// rotulix-cli label end to end: a roster file instead of the server, the
// duplex and per-student options against the real server, and Ctrl-C in
// the middle of a 200-student job.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <thread>

#include "app/job/Etiquetagem.h"
#include "tests/app/ProvaDeTeste.h"
#include "tests/app/TurmaPequena.h"
#include "tests/remote/support/Processo.h"
#include "tests/remote/support/ServidorDeTeste.h"
#include "tests/support/CliRun.h"
#include "tests/support/OneLineExam.h"
#include "tests/support/OutsideJudges.h"
#include "tests/support/PdfBuilder.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempFiles.h"

// Declared at global scope because inside the namespace it would name another variable than the C
// library's. The two places that spawn a process below read it.
extern char** environ;

namespace rotulix::test {
namespace {

namespace fs = std::filesystem;

// A set makes comparisons independent of the order in which the folder lists its files.
std::set<std::string> Arquivos(const fs::path& pasta) {
  return test::FileNamesIn(pasta);
}

// Where pdftotext finds the first "Aluno:" of a page: its left and top.
std::pair<double, double> OndeEstaOAluno(const fs::path& pdf, int pagina) {
  for (const test::WordBox& palavra : test::WordBoxes(pdf.string(), pagina)) {
    if (palavra.word == "Aluno:") return {palavra.xMin, palavra.yMin};
  }
  // No expected position lies near -1, so a missing label fails the callers' distance checks.
  return {-1, -1};
}

class LabelCliTest : public ::testing::Test {
 protected:
  // The output gets a folder of its own, so that EsperaLimpeza sees just what a run puts beside
  // it. FTmp has an effect only when a test passes it to the program as TMPDIR.
  void SetUp() override {
    FProva = FPasta.Write("prova.pdf", test::MarkedDocument(3).Build());
    FLogo = FPasta.Write("logo.jpg", LogoDeTeste());
    FSaida = FPasta.Path() / "saida" / "turma.pdf";
    fs::create_directories(FSaida.parent_path());
    FTmp = FPasta.Path() / "tmp";
    fs::create_directories(FTmp);
  }

  // The order matters: tests replace the output through back() and the exam through size() - 3, so
  // new arguments belong before --source. The paths are read at the time of the call, and a test
  // that changes FProva must do so first.
  std::vector<std::string> PorLista(const fs::path& lista) const {
    return {test::CliProgram().string(),
            "label",
            "--roster",
            lista.string(),
            "--turma",
            "9º ano A",
            "--disciplina",
            "Física",
            "--logo",
            FLogo.string(),
            "--source",
            FProva.string(),
            "--out",
            FSaida.string()};
  }

  // Nothing of the job is left in its temporary folder or beside the output.
  void EsperaLimpeza() const {
    // This suits runs that start with an empty temporary folder. The test about killed runs leaves
    // files there on purpose and does not call it.
    EXPECT_TRUE(Arquivos(FTmp).empty());
    for (const std::string& nome : Arquivos(FSaida.parent_path())) {
      EXPECT_EQ(nome.find(".tmp"), std::string::npos) << nome;
    }
  }

  test::TempDir FPasta;
  fs::path FProva;
  fs::path FLogo;
  fs::path FSaida;
  fs::path FTmp;
};

TEST_F(LabelCliTest, ARosterFileLabelsItsStudentsInNameOrder) {
  // One roster joins several difficulties: a byte-order mark, CRLF endings, a quoted field with
  // the separator inside and doubled quotes that stand for one. The comma in "Lima, Jr." is plain
  // text here because the fields are cut at semicolons.
  const fs::path lista = FPasta.Write("lista.csv",
                                      "\xEF\xBB\xBFRM;Nome;Linha\r\n"
                                      "102;\"Souza; Bruno \"\"Bruninho\"\"\";2\r\n"
                                      "101;Álvaro Lima, Jr.;1\r\n"
                                      "103;ana Dias;3\r\n");
  auto argumentos = PorLista(lista);
  argumentos.insert(argumentos.end(), {"--duplex", "--teacher-copy", "--per-student",
                                       (FPasta.Path() / "alunos").string()});
  const auto resultado = Executa(argumentos, {{"TMPDIR", FTmp.string()}});
  ASSERT_EQ(resultado.Codigo, 0) << resultado.Erros;
  // Just the first 20 bytes of the message are compared; the test of the absolute path covers the
  // rest of its content.
  EXPECT_NE(resultado.Saida.find(app::TextoSucesso(FSaida).substr(0, 20)), std::string::npos);

  const std::string saida = FSaida.string();
  ASSERT_TRUE(test::QpdfAccepts(saida));
  const auto paginas = test::PageTexts(saida);
  // With --duplex an odd copy is filled up to an even number of pages, except the last: 3 + 1 + 3
  // + 1 + 3 + 1 + 3 = 15. Copies therefore start at pages 0, 4, 8 and 12, which is the step of 4
  // in the loop below.
  ASSERT_EQ(paginas.size(), 4u * 3 + 3) << "four copies of three pages, a blank after three";
  // Neither the accent of "Álvaro" nor the small letter of "ana" moves a name to the end, as a
  // comparison of bytes would. The teacher's copy comes after the students.
  const char* primeiras[] = {"Aluno: 101 - Álvaro Lima, Jr.", "Aluno: 103 - ana Dias",
                             "Aluno: 102 - Souza; Bruno \"Bruninho\"", app::kTextoCopiaProfessor};
  for (std::size_t copia = 0; copia < 4; ++copia) {
    EXPECT_NE(paginas[4 * copia].find(primeiras[copia]), std::string::npos) << paginas[4 * copia];
  }
  EXPECT_NE(paginas[0].find("Turma: 9º ano A"), std::string::npos) << paginas[0];
  EXPECT_NE(paginas[0].find("Disciplina: Física"), std::string::npos) << paginas[0];
  // The number in a file name is the roster's Linha, not the place among the copies: Souza is
  // third in the PDF but keeps 2. Quotes become underscores, the dot of "Jr." is not doubled
  // before the extension, and the teacher's copy gets no file.
  EXPECT_EQ(Arquivos(FPasta.Path() / "alunos"),
            (std::set<std::string>{"1 - Álvaro Lima, Jr.pdf", "2 - Souza; Bruno _Bruninho_.pdf",
                                   "3 - ana Dias.pdf"}));
  EsperaLimpeza();
}

// An accent typed precomposed or as a letter and a combining mark is the
// same letter to a reader: the copies come in reading order either way.
TEST_F(LabelCliTest, ARosterWithBothFormsOfAnAccentGivesCopiesInReadingOrder) {
  // Student 202 has the letter A followed by U+0301, student 204 the single character U+00C1.
  // Compared byte by byte they would land far apart, 202 before Alberto and 204 after Bruno.
  const fs::path lista = FPasta.Write("lista.csv",
                                      "RM;Nome\n"
                                      "201;Bruno\n"
                                      "202;A\xCC\x81lvaro Duarte\n"
                                      "203;Ana Lima\n"
                                      "204;\xC3\x81lvaro Dias\n"
                                      "205;Alberto\n");
  const auto resultado = Executa(PorLista(lista), {{"TMPDIR", FTmp.string()}});
  ASSERT_EQ(resultado.Codigo, 0) << resultado.Erros;
  const auto paginas = test::PageTexts(FSaida.string());
  // Without --duplex no blank pages are added, so copies start at each third page.
  ASSERT_EQ(paginas.size(), 5u * 3);
  // For the two Álvaros just the record number is checked here, and below the name without its
  // first letter, so the test does not depend on the form of the accent in the extracted text.
  const char* esperados[] = {"Aluno: 205 - Alberto", "Aluno: 204 - ", "Aluno: 202 - ",
                             "Aluno: 203 - Ana Lima", "Aluno: 201 - Bruno"};
  for (std::size_t copia = 0; copia < 5; ++copia) {
    EXPECT_NE(paginas[3 * copia].find(esperados[copia]), std::string::npos)
        << "copy " << copia << ": " << paginas[3 * copia];
  }
  EXPECT_NE(paginas[3].find("lvaro Dias"), std::string::npos) << paginas[3];
  EXPECT_NE(paginas[6].find("lvaro Duarte"), std::string::npos) << paginas[6];
  EsperaLimpeza();
}

TEST_F(LabelCliTest, ARosterFromExcelIsReadInItsEncodingAndSaysWhich) {
  // Excel's "CSV (separado por vírgulas)": Windows-1252 with semicolons.
  const fs::path lista = FPasta.Write("lista.csv", "RM;Nome\r\n1;Jo\xE3o Concei\xE7\xE3o\r\n");
  struct Caso {
    const char* nome;
    std::vector<std::string> opcoes;
    int codigo;
    std::string erros;
  };
  const Caso casos[] = {
      {"detected", {}, 0, "lista de alunos lida como Windows-1252"},
      {"asked for", {"--encoding", "windows-1252"}, 0, "lista de alunos lida como Windows-1252"},
      {"asked for as UTF-8", {"--encoding", "utf-8"}, 1, "linha 2: texto que não está em UTF-8"},
      {"an encoding nobody knows", {"--encoding", "ebcdic"}, 2, "--encoding must be"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // The file of an earlier case would otherwise make the check that nothing was written fail, or
    // let a successful case pass with old pages.
    fs::remove(FSaida);
    auto argumentos = PorLista(lista);
    argumentos.insert(argumentos.end(), caso.opcoes.begin(), caso.opcoes.end());
    const auto resultado = Executa(argumentos, {{"TMPDIR", FTmp.string()}});
    EXPECT_EQ(resultado.Codigo, caso.codigo) << resultado.Erros;
    EXPECT_NE(resultado.Erros.find(caso.erros), std::string::npos) << resultado.Erros;
    if (caso.codigo == 0) {
      EXPECT_NE(test::PageTexts(FSaida.string()).at(0).find("Aluno: 1 - João Conceição"),
                std::string::npos);
    } else {
      EXPECT_FALSE(fs::exists(FSaida));
    }
  }
  EsperaLimpeza();
}

// --margin on the roster road: the label at the margin asked for, page 1's
// own content under it said on standard error; a margin out of range is a
// usage error before anything is read or written.
TEST_F(LabelCliTest, TheMarginPlacesTheLabelAndCoveredContentIsSaid) {
  const fs::path lista = FPasta.Write("lista.csv", "RM,Nome\n1,Ana\n");
  // The exam is replaced before PorLista builds the command. Its single line of text is what the
  // label covers, hence the warning expected in each case.
  FProva = FPasta.Write("prova.pdf", test::OneLineExam(30, "Escola Estadual").Build());
  struct Caso {
    std::vector<std::string> opcoes;
    // The same number serves for the left edge, as the label keeps equal distances from both sides
    // of the corner.
    double topo;  // where the first line stands, in points from the top-left corner
  };
  // Millimetres become points by 72 / 25.4: the default 14.17 is 5 mm, and 8,5 mm gives 24.09.
  // Margin 0 still leaves the text 7.5 points from the edge. The last case also covers the decimal
  // comma and the form with an equals sign.
  for (const Caso& caso :
       {Caso{{}, 14.17}, Caso{{"--margin", "0"}, 7.5}, Caso{{"--margin=8,5"}, 24.09}}) {
    SCOPED_TRACE(caso.topo);
    fs::remove(FSaida);
    auto argumentos = PorLista(lista);
    argumentos.insert(argumentos.end(), caso.opcoes.begin(), caso.opcoes.end());
    const auto resultado = Executa(argumentos, {{"TMPDIR", FTmp.string()}});
    ASSERT_EQ(resultado.Codigo, 0) << resultado.Erros;
    EXPECT_NE(resultado.Erros.find("a etiqueta vai cobrir parte do conteúdo da página 1"),
              std::string::npos)
        << resultado.Erros;
    const auto [esquerda, topo] = OndeEstaOAluno(FSaida, 1);
    EXPECT_NEAR(esquerda, caso.topo, 1.5);
    EXPECT_NEAR(topo, caso.topo, 3);
  }

  // An existing output lets the loop show that a refused margin leaves the earlier file as it was.
  std::ofstream(FSaida) << "older output";
  // Three ways to be refused: a value above 9, a minus sign even before zero, and a unit after the
  // number.
  for (const char* margem : {"9,5", "-0", "5mm"}) {
    SCOPED_TRACE(margem);
    auto argumentos = PorLista(lista);
    argumentos.insert(argumentos.end(), {"--margin", margem});
    const auto resultado = Executa(argumentos, {{"TMPDIR", FTmp.string()}});
    EXPECT_EQ(resultado.Codigo, 2);
    EXPECT_NE(resultado.Erros.find("label: --margin "), std::string::npos) << resultado.Erros;
    EXPECT_NE(resultado.Erros.find("milímetros de 0 a 9"), std::string::npos);
    EXPECT_EQ(resultado.Erros.find(_(app::kTextoFaseCopia)), std::string::npos) << "nothing started";
    EXPECT_EQ(test::ReadFile(FSaida), "older output");
  }
  EsperaLimpeza();
}

// "-" for the exam and the output, and a protected exam whose password is
// in a file: every road gives the pages that --out FILE gives, as poppler
// draws them, and standard output holds nothing but the PDF.
TEST_F(LabelCliTest, StandardInputAndOutputGiveTheSamePagesAsFiles) {
  const fs::path lista = FPasta.Write("lista.csv", "RM,Nome\n1,Ana\n2,Bruno\n");
  const fs::path protegida = FPasta.Path() / "protegida.pdf";
  // The exam opens with the user password "segredo"; "dona" is the owner password and is not given
  // to the program.
  ASSERT_EQ(RunCommand("qpdf --encrypt segredo dona 256 -- " + ShellQuote(FProva.string()) + " " +
                       ShellQuote(protegida.string()))
                .exitCode,
            0);
  // The line feed at the end of the file is not part of the password, and the run has to open the
  // exam all the same.
  const fs::path senha = FPasta.Write("senha.txt", "segredo\n");
  const auto linha = [&](const fs::path& origem, const std::string& saida) {
    auto argumentos = PorLista(lista);
    // Third from the end is the value of --source and last is the value of --out, by the order
    // PorLista keeps.
    argumentos[argumentos.size() - 3] = origem.string();
    argumentos.back() = saida;
    // The assignment in front of the command sets TMPDIR for that one process, because RunCommand
    // is handed a shell line and no environment.
    std::string comando = "TMPDIR=" + ShellQuote(FTmp.string());
    for (const std::string& argumento : argumentos) comando += " " + ShellQuote(argumento);
    return comando;
  };
  const fs::path referencia = FPasta.Path() / "referencia.pdf";
  ASSERT_EQ(RunCommand(linha(FProva, referencia.string()) + " 2>/dev/null").exitCode, 0);
  // Two students with three pages each; the loop over the pages below counts on this 6.
  ASSERT_EQ(test::QpdfPageCount(referencia.string()), 6);
  struct Caso {
    const char* nome;
    std::string comando;  // writes the PDF to its standard output
    std::string senha;    // that opens it: the output keeps the exam's protection
  };
  const Caso casos[] = {
      {"--out -", linha(FProva, "-"), ""},
      {"--source - --out -", linha("-", "-") + " < " + ShellQuote(FProva.string()), ""},
      {"a protected exam, its password in a file",
       linha(protegida, "-") + " --source-password-file " + ShellQuote(senha.string()), "segredo"},
  };
  int vez = 0;
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // Each case writes to a file of its own, so no case can be judged by the PDF of another.
    // Standard error goes elsewhere, and a message on the wrong stream would end up inside the
    // PDF.
    const fs::path saida = FPasta.Path() / ("saida-" + std::to_string(++vez) + ".pdf");
    const fs::path erros = FPasta.Path() / "erros.txt";
    const auto resultado = RunCommand(caso.comando + " > " + ShellQuote(saida.string()) + " 2> " +
                                      ShellQuote(erros.string()));
    ASSERT_EQ(resultado.exitCode, 0) << test::ReadFile(erros);
    ASSERT_TRUE(test::QpdfAccepts(saida.string(), caso.senha))
        << "standard output holds only the PDF";
    EXPECT_EQ(test::PageTexts(saida.string(), caso.senha), test::PageTexts(referencia.string()));
    for (int pagina = 1; pagina <= 6; ++pagina) {
      const test::RenderedPage vista = test::RenderPage(saida.string(), pagina, caso.senha, 50);
      const test::RenderedPage esperada = test::RenderPage(referencia.string(), pagina, "", 50);
      // Two drawings that both failed would be empty and compare equal, so the reference has to
      // hold pixels first.
      ASSERT_FALSE(esperada.rgb.empty());
      EXPECT_TRUE(vista.rgb == esperada.rgb) << "page " << pagina << " looks different";
    }
  }
  EsperaLimpeza();
}

TEST_F(LabelCliTest, TheExamIsNeverTheOutputUnderAnyName) {
  const fs::path lista = FPasta.Write("lista.csv", "RM,Nome\n1,Ana\n");
  const std::string antes = test::ReadFile(FProva);
  const fs::path simbolico = FPasta.Path() / "atalho.pdf";
  const fs::path fisico = FPasta.Path() / "mesmo.pdf";
  // A symbolic link can be resolved to the exam's path, but a hard link is a second name of equal
  // standing. Comparing paths does not reveal it; the identity of the file does.
  fs::create_symlink(FProva, simbolico);
  fs::create_hard_link(FProva, fisico);
  for (const fs::path& saida : {FProva, simbolico, fisico}) {
    SCOPED_TRACE(saida.filename().string());
    auto argumentos = PorLista(lista);
    argumentos.back() = saida.string();
    const auto resultado = Executa(argumentos, {{"TMPDIR", FTmp.string()}});
    EXPECT_EQ(resultado.Codigo, 2);
    EXPECT_NE(resultado.Erros.find(_(app::kTextoSaidaEhOrigem)), std::string::npos) << resultado.Erros;
    // Comparing the content matters as much as the exit code: opening the output for writing
    // before the check would already have emptied the exam.
    EXPECT_EQ(test::ReadFile(FProva), antes);
  }
  EsperaLimpeza();
}

TEST_F(LabelCliTest, AnExamWithoutPagesSaysSo) {
  const fs::path lista = FPasta.Write("lista.csv", "RM,Nome\n1,Ana\n");
  // The document is well formed, with a page tree of no children, so the refusal is about the
  // missing pages and not about a damaged file.
  test::PdfBuilder vazio;
  vazio.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  vazio.Add(2, "<< /Type /Pages /Kids [] /Count 0 >>");
  FProva = FPasta.Write("vazia.pdf", vazio.Build());
  for (const char* road : {"--no-compact", "--duplex"}) {
    auto argumentos = PorLista(lista);
    argumentos.push_back(road);
    const auto resultado = Executa(argumentos, {{"TMPDIR", FTmp.string()}});
    EXPECT_EQ(resultado.Codigo, 1);
    EXPECT_NE(resultado.Erros.find("the PDF has no pages"), std::string::npos) << resultado.Erros;
    EXPECT_FALSE(fs::exists(FSaida));
  }
  EsperaLimpeza();
}

// The id of a process that has ended.
pid_t ProcessoTerminado() {
  pid_t pid = 0;
  // The argument list of posix_spawn takes pointers to writable characters, which a string literal
  // does not give.
  char programa[] = "/bin/true";
  char* argv[] = {programa, nullptr};
  EXPECT_EQ(::posix_spawn(&pid, programa, nullptr, nullptr, argv, environ), 0);
  // An ended child keeps its id as a zombie until its parent waits for it, and would still look
  // alive to a check by signal. Waiting here is what makes the id that of no process.
  int estado = 0;
  ::waitpid(pid, &estado, 0);
  return pid;
}

TEST_F(LabelCliTest, ALaterRunRemovesWhatKilledRunsLeftAndNothingElse) {
  const fs::path lista = FPasta.Write("lista.csv", "RM,Nome\n1,Ana\n");
  const std::string morto = std::to_string(ProcessoTerminado());
  // The test's own process is certain to be running during the whole run.
  const std::string vivo = std::to_string(::getpid());  // a job that still runs
  // Both the folders and the unfinished outputs carry the id of the process that made them, and
  // that id decides whether they are leftovers or belong to a job still at work.
  const fs::path pastaMorta = FTmp / ("rotulix-" + morto + "-Ab12Cd");
  const fs::path pastaViva = FTmp / ("rotulix-" + vivo + "-Ef34Gh");
  for (const fs::path& pasta : {pastaMorta, pastaViva}) {
    fs::create_directories(pasta);
    test::WriteFile(pasta / "101.pdf", "copia");
  }
  const fs::path destino = FSaida.parent_path();
  const fs::path arquivoMorto = destino / (".turma.pdf.tmp-" + morto + "-0");
  const fs::path arquivoVivo = destino / (".turma.pdf.tmp-" + vivo + "-3");
  // Each of these resembles a leftover in one respect: the first has the .tmp ending without an
  // id, the second the program's prefix, the third the id of the ended process under another
  // prefix.
  const fs::path alheios[] = {destino / ".notas.tmp", destino / "rotulix-notas.pdf",
                              FTmp / ("outro-" + morto + "-x")};
  for (const fs::path& arquivo : {arquivoMorto, arquivoVivo}) test::WriteFile(arquivo, "meio");
  for (const fs::path& arquivo : alheios) test::WriteFile(arquivo, "de outro programa");

  const auto resultado = Executa(PorLista(lista), {{"TMPDIR", FTmp.string()}});
  ASSERT_EQ(resultado.Codigo, 0) << resultado.Erros;
  EXPECT_FALSE(fs::exists(pastaMorta));
  EXPECT_FALSE(fs::exists(arquivoMorto));
  // The files of the live process have to remain, which is why this test does not end with
  // EsperaLimpeza.
  EXPECT_TRUE(fs::exists(pastaViva / "101.pdf"));
  EXPECT_TRUE(fs::exists(arquivoVivo));
  for (const fs::path& arquivo : alheios) EXPECT_TRUE(fs::exists(arquivo)) << arquivo;
}

TEST_F(LabelCliTest, TheSuccessMessageNamesTheOutputsAbsolutePath) {
  const fs::path lista = FPasta.Write("lista.csv", "RM,Nome\n1,Ana\n");
  // The shell changes folder first, so that all the paths given are relative, while the message
  // must show the full one.
  const auto resultado = test::RunCommand(
      "cd " + test::ShellQuote(FPasta.Path().string()) +
      " && TMPDIR=" + test::ShellQuote(FTmp.string()) + " " +
      test::ShellQuote(test::CliProgram().string()) + " label --roster lista.csv " +
      "--turma 9A --disciplina Artes --logo logo.jpg --source prova.pdf --out relativa.pdf");
  ASSERT_EQ(resultado.exitCode, 0) << resultado.output;
  EXPECT_NE(resultado.output.find((FPasta.Path() / "relativa.pdf").string()), std::string::npos)
      << resultado.output;
}

TEST_F(LabelCliTest, ABadRosterStopsTheRunBeforeAnythingIsLabelled) {
  std::ofstream(FSaida) << "older output";
  const fs::path lista =
      FPasta.Write("lista.csv", "RM,Nome\n1,Ana\n2,\"Bia\n3,Caio,9\n4,Duda\n,Eva\n");
  auto argumentos = PorLista(lista);
  argumentos.insert(argumentos.end(), {"--per-student", (FPasta.Path() / "alunos").string()});
  const auto resultado = Executa(argumentos, {{"TMPDIR", FTmp.string()}});
  EXPECT_EQ(resultado.Codigo, 1);
  EXPECT_NE(resultado.Erros.find("linha 3: aspas sem fechamento"), std::string::npos)
      << resultado.Erros;
  EXPECT_NE(resultado.Erros.find("linha 4: 2 campos esperados, 3 encontrados"), std::string::npos);
  EXPECT_NE(resultado.Erros.find("linha 6: RM vazio"), std::string::npos);
  EXPECT_EQ(resultado.Erros.find(_(app::kTextoFaseCopia)), std::string::npos) << "nothing started";
  EXPECT_EQ(test::ReadFile(FSaida), "older output");
  // Not even the folder for the students' files may be created when the roster is refused.
  EXPECT_FALSE(fs::exists(FPasta.Path() / "alunos"));
  EsperaLimpeza();

  // A logo that is not a JPEG picture is refused before any copy too.
  const fs::path boa = FPasta.Write("boa.csv", "RM,Nome\n1,Ana\n");
  auto semLogo = PorLista(boa);
  // This replaces the good picture from SetUp at the same path, so the command is unchanged and
  // only the content of the logo differs.
  FPasta.Write("logo.jpg", "GIF89a");
  const auto recusado = Executa(semLogo, {{"TMPDIR", FTmp.string()}});
  EXPECT_EQ(recusado.Codigo, 1);
  EXPECT_EQ(recusado.Erros.find(_(app::kTextoFaseCopia)), std::string::npos) << recusado.Erros;
  EXPECT_EQ(test::ReadFile(FSaida), "older output");
}

TEST_F(LabelCliTest, DuplexAndPerStudentFilesFromTheServer) {
  TServidorDeTeste servidor;
  AdicionaTurmaPequena(servidor.Banco());
  const fs::path alunos = FPasta.Path() / "alunos";
  const auto resultado =
      Executa({test::CliProgram().string(), "label", "--server", servidor.Endereco(), "--user",
               kSecretaria.Login, "--class", std::to_string(kTurmaPequena), "--subject",
               std::to_string(kDisciplinaPequena), "--students", "odd", "--margin", "9", "--source",
               FProva.string(), "--out", FSaida.string(), "--duplex", "--per-student",
               alunos.string()},
              {{"ROTULIX_PASSWORD", kSecretaria.Senha}, {"TMPDIR", FTmp.string()}});
  ASSERT_EQ(resultado.Codigo, 0) << resultado.Erros;
  // Odd record numbers in server order: lines 1, 3 and 5.
  EXPECT_EQ(Arquivos(alunos), (std::set<std::string>{"1 - Bruno Dias.pdf", "3 - Ana Lima.pdf",
                                                     "5 - Alvaro Souza.pdf"}));
  const auto paginas = test::PageTexts(FSaida.string());
  // Three copies of three pages with a blank after the first two make 11, and the copies start at
  // pages 0, 4 and 8.
  ASSERT_EQ(paginas.size(), 3u * 3 + 2);
  EXPECT_NE(paginas[0].find("Aluno: 5005 - Alvaro Souza"), std::string::npos) << paginas[0];
  EXPECT_NE(paginas[4].find("Aluno: O'5003 - Ana Lima"), std::string::npos) << paginas[4];
  EXPECT_NE(paginas[8].find("Aluno: 5001 - Bruno Dias"), std::string::npos) << paginas[8];
  // The widest margin: 9 mm from the top-left corner.
  const auto [esquerda, topo] = OndeEstaOAluno(FSaida, 1);
  // 9 mm times 72 / 25.4 is 25.51 points.
  EXPECT_NEAR(esquerda, 25.51, 1.5);
  EXPECT_NEAR(topo, 25.51, 3);
  const auto bruno = test::PageTexts((alunos / "1 - Bruno Dias.pdf").string());
  // The blank page that --duplex adds between copies does not reach the student's own file.
  ASSERT_EQ(bruno.size(), 3u);
  EXPECT_NE(bruno[0].find(std::string("Turma: ") + kDescricaoTurmaPequena), std::string::npos);
  EsperaLimpeza();
}

// rotulix-cli with its standard error in a pipe that holds one page, so
// that the child cannot run ahead of a reader that stops reading; the
// pipe already holds jaNoCano when the child starts, so that the child
// blocks at the write that no longer fits.
class TFilhoComErrosNumCano {
 public:
  // The kernel rounds a pipe's size up to whole memory pages. Where a page is larger than 4096
  // bytes the constructor throws, as the filling would no longer leave the intended room.
  static constexpr int kTamanhoDoCano = 4096;

  TFilhoComErrosNumCano(std::vector<std::string> argv, const fs::path& tmp,
                        const std::string& jaNoCano) {
    int cano[2];
    // Both ends close when the child starts its program; what survives is the copy made as its
    // standard error. The reader therefore sees the end of the data when the child is gone.
    if (pipe2(cano, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    // fcntl returns the size really set. The filling must not exceed it: nobody reads yet, so a
    // longer write would block the test for good.
    if (fcntl(cano[1], F_SETPIPE_SZ, kTamanhoDoCano) != kTamanhoDoCano ||
        write(cano[1], jaNoCano.data(), jaNoCano.size()) !=
            static_cast<ssize_t>(jaNoCano.size())) {
      close(cano[0]);
      close(cano[1]);
      throw std::runtime_error("a pipe of one page, filled in advance");
    }
    std::vector<std::string> ambiente;
    for (char** variavel = environ; *variavel; ++variavel) {
      // An inherited TMPDIR is left out before the new one is added, since with two entries the
      // child might find the old one.
      if (std::string(*variavel).rfind("TMPDIR=", 0) != 0) ambiente.push_back(*variavel);
    }
    ambiente.push_back("TMPDIR=" + tmp.string());
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_addopen(&acoes, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&acoes, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&acoes, cano[1], STDERR_FILENO);
    // The pointers lead into the strings themselves, so argv and ambiente must stay alive and
    // unchanged until the spawn returns. The null pointer marks the end of each list.
    auto ponteiros = [](std::vector<std::string>& textos) {
      std::vector<char*> p;
      for (auto& texto : textos) p.push_back(texto.data());
      p.push_back(nullptr);
      return p;
    };
    auto pArgv = ponteiros(argv);
    auto pAmbiente = ponteiros(ambiente);
    const int erro =
        posix_spawn(&FPid, argv[0].c_str(), &acoes, nullptr, pArgv.data(), pAmbiente.data());
    posix_spawn_file_actions_destroy(&acoes);
    // As long as the test held this end open, RestoDosErros would never see the end of the data
    // and would wait forever.
    close(cano[1]);
    FCano = cano[0];
    if (erro != 0) throw std::runtime_error("spawn");
  }
  ~TFilhoComErrosNumCano() {
    // An assertion may leave the test while the child is still blocked, so it is killed and waited
    // for here. The check matters: FPid is -1 once the child has been waited for, and kill with -1
    // signals every process it is allowed to.
    if (FPid > 0) {
      kill(FPid, SIGKILL);
      Espera();
    }
    close(FCano);
  }

  // Waits, reading nothing, until the child has filled the pipe (false
  // when it ended first): from then on its next write to standard error
  // blocks until the pipe is read.
  bool EsperaCanoCheio() {
    // FIONREAD tells how many bytes wait in the pipe without taking them out, so looking does not
    // make room for the child.
    for (int noCano = 0; noCano < kTamanhoDoCano; std::this_thread::yield()) {
      if (ioctl(FCano, FIONREAD, &noCano) != 0) return false;
      int estado = 0;
      if (waitpid(FPid, &estado, WNOHANG) != 0) {
        // A result other than 0 means there is no running child to wait for any more; clearing the
        // id keeps the destructor from signalling a number that may have passed to another
        // process.
        FPid = -1;
        return false;
      }
    }
    return true;
  }
  std::string RestoDosErros() {
    char bloco[4096];
    // Reading makes room and lets the blocked child go on, and the loop ends when the child closes
    // its standard error. Call it before Espera: waiting first would leave both sides stuck on a
    // full pipe. The result includes the filling.
    for (ssize_t n; (n = read(FCano, bloco, sizeof bloco)) > 0;) FErros.append(bloco, n);
    return FErros;
  }
  pid_t Pid() const { return FPid; }
  // The exit code, or minus the signal that ended the child.
  int Espera() {
    int estado = 0;
    while (waitpid(FPid, &estado, 0) < 0 && errno == EINTR) {
    }
    FPid = -1;
    // A child ended by SIGINT itself would give -2, while one that catches the signal and exits
    // with 130 gives 130.
    return WIFEXITED(estado) ? WEXITSTATUS(estado) : -WTERMSIG(estado);
  }

 private:
  pid_t FPid = -1;
  int FCano = -1;
  std::string FErros;
};

TEST_F(LabelCliTest, CtrlCInTheMiddleOfA200StudentJobLeavesNothingBehind) {
  std::string conteudo = "RM;Nome;Linha\n";
  for (int i = 1; i <= 200; ++i) {
    conteudo +=
        std::to_string(1000 + i) + ";Aluno " + std::to_string(i) + ";" + std::to_string(i) + "\n";
  }
  const fs::path lista = FPasta.Write("lista.csv", conteudo);
  std::ofstream(FSaida) << "older output";
  const fs::path alunos = FPasta.Path() / "alunos";
  auto argumentos = PorLista(lista);
  argumentos.insert(argumentos.end(), {"--duplex", "--per-student", alunos.string()});

  // The pipe has just room for the line of the copies: once it is full the
  // job has started, and the child blocks at the line of the labels, so
  // the signal always lands mid-job, before anything is written.
  const std::string primeiraLinha = "Copiando 200 de 200\n";
  // The first line has 20 bytes, so 4076 dots leave exactly its room in the 4096 of the pipe.
  const std::string enchimento(TFilhoComErrosNumCano::kTamanhoDoCano - primeiraLinha.size(), '.');
  TFilhoComErrosNumCano filho(argumentos, FTmp, enchimento);
  // False means that the child ended before filling the pipe, and then there is no process to
  // signal.
  ASSERT_TRUE(filho.EsperaCanoCheio()) << filho.RestoDosErros();
  ASSERT_EQ(kill(filho.Pid(), SIGINT), 0);
  // The dots come out first because they were written before the child started; cutting them
  // leaves the child's own messages.
  const std::string erros = filho.RestoDosErros().substr(enchimento.size());
  // 130 is 128 plus SIGINT's number 2, the usual code for an interrupted command. The program has
  // to exit by itself, after cleaning up, and not die of the signal.
  EXPECT_EQ(filho.Espera(), 130) << erros;
  // Searching backwards from position 0 can match just at the start, so this asks whether the
  // messages begin with the line of the copies.
  EXPECT_EQ(erros.rfind(primeiraLinha, 0), 0u) << erros;
  EXPECT_NE(erros.find("Operação cancelada"), std::string::npos) << erros;
  EXPECT_EQ(erros.find("Gravando"), std::string::npos) << "stopped before writing: " << erros;
  EXPECT_EQ(test::ReadFile(FSaida), "older output");
  EXPECT_TRUE(Arquivos(alunos).empty());
  EsperaLimpeza();
}

}  // namespace
}  // namespace rotulix::test
