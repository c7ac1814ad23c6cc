/*
 * Runs the command-line client and the server program as child processes and compares what they
 * print and serve with the contents of the database. The CliTest cases query a running test server
 * and mostly take the expected values from it by SQL. The others start from an empty place: the
 * server's own verbs fill a database, then "serve" opens it on a free port, and the test reads the
 * port from the first line printed before it connects through the remote proxies. That order
 * matters, since the line tells both that the server is ready and where. The cases built on
 * ProgramaPorBackend repeat for each database backend.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <fstream>
#include <iterator>
#include <regex>

#include "appserver/Logotipo.h"
#include "remote/ClientDataSet.h"
#include "remote/DataSets.h"
#include "remote/SMGeralClient.h"
#include "remote/SMRotulixClient.h"
#include "tests/remote/support/Cliente.h"
#include "tests/remote/support/PorBackend.h"
#include "tests/support/CliRun.h"
#include "tests/support/SpreadsheetSavings.h"
#include "tests/support/TempFiles.h"

namespace rotulix::test {
namespace {

// Returns only lines closed by a line break: "a\nb\nc" gives "a" and "b", and an empty text gives
// nothing. An empty line in the middle is kept as an empty string.
std::vector<std::string> Linhas(const std::string& texto) {
  std::vector<std::string> linhas;
  std::size_t inicio = 0;
  for (std::size_t fim; (fim = texto.find('\n', inicio)) != std::string::npos; inicio = fim + 1) {
    linhas.push_back(texto.substr(inicio, fim - inicio));
  }
  return linhas;
}

// Read in binary because images and databases are compared byte by byte. A file that cannot be
// opened gives an empty string.
std::string LeArquivo(const std::filesystem::path& caminho) {
  std::ifstream arquivo(caminho, std::ios::binary);
  return {std::istreambuf_iterator<char>(arquivo), {}};
}

// The first tab-separated column of the lines after the header (and the
// comment lines above it).
std::vector<std::string> PrimeiraColuna(const std::string& saida) {
  std::vector<std::string> valores;
  // The header is the first line that does not start with "#", wherever it comes.
  bool cabecalho = true;
  for (const auto& linha : Linhas(saida)) {
    if (linha.starts_with("#")) continue;
    if (cabecalho) {
      cabecalho = false;
      continue;
    }
    // In a line without a tab, find gives npos and the whole line is the value.
    valores.push_back(linha.substr(0, linha.find('\t')));
  }
  return valores;
}

// gtest builds the fixture anew for each test, so each one talks to an FServidor of its own.
class CliTest : public ::testing::Test {
 protected:
  // The test gives the verb and its options; the program goes in front and the connection options
  // at the end. The password travels in the environment, because the client refuses one in its
  // arguments.
  TResultadoProcesso Cli(std::vector<std::string> args, const TContaDeTeste& conta) {
    args.insert(args.begin(), test::CliProgram().string());
    args.insert(args.end(), {"--server", FServidor.Endereco(), "--user", conta.Login});
    return Executa(args, {{"ROTULIX_PASSWORD", conta.Senha}});
  }

  TServidorDeTeste FServidor;
};

TEST_F(CliTest, ClassesListsWhatTheUserMaySee) {
  const struct {
    TContaDeTeste conta;
    // The SQL condition that picks the classes this account should see; "1 = 1" stands for all of
    // them.
    std::string condicao;
  } casos[] = {{kAna, "id_professor = 1"}, {kJoao, "id_professor = 2"}, {kSecretaria, "1 = 1"}};
  for (const auto& caso : casos) {
    const auto resultado = Cli({"classes"}, caso.conta);
    ASSERT_EQ(resultado.Codigo, 0) << resultado.Erros;
    auto ids = PrimeiraColuna(resultado.Saida);
    // The order of the classes is not under test, so both lists are sorted. They hold text, so
    // "10" comes before "2", but in the same way on both sides.
    std::ranges::sort(ids);
    auto esperados = ColunaDoBanco(FServidor, "SELECT id_turma FROM turmas WHERE " + caso.condicao);
    std::ranges::sort(esperados);
    EXPECT_EQ(ids, esperados) << caso.conta.Login;
  }
}

// The database compares bytes; the server orders the subjects as a reader
// does: accents, precomposed or combining, and case aside.
TEST_F(CliTest, SubjectsComeInReadingOrder) {
  // Subject 803 writes its "É" as a plain E followed by the combining accent CC 81, while 801 uses
  // the single precomposed letter. Class 880 is given to teacher 1, who is kAna, or she could not
  // list its subjects.
  ExecutaNoBanco(FServidor.Banco(),
                 "INSERT INTO disciplinas VALUES (801, 'Ética'), (802, 'educação artística'),"
                 " (803, 'E\xCC\x81tica II'), (804, 'Espanhol'), (805, 'Álgebra');"
                 "INSERT INTO turmas VALUES (880, '2026', 'Fundamental', 'Manhã', '8', 'Z', 1,"
                 " '8º Z');"
                 "INSERT INTO turma_disciplinas VALUES (880, 801), (880, 802), (880, 803),"
                 " (880, 804), (880, 805);");
  const auto disciplinas = Cli({"subjects", "--class", "880"}, kAna);
  ASSERT_EQ(disciplinas.Codigo, 0) << disciplinas.Erros;
  // With accents and case aside the names read algebra, educacao, espanhol, etica, etica ii.
  // Ordered by bytes they would come as 804, 803, 802, 805, 801: plain capitals first, then small
  // letters, then the precomposed accents.
  EXPECT_EQ(PrimeiraColuna(disciplinas.Saida),
            (std::vector<std::string>{"805", "802", "804", "801", "803"}))
      << disciplinas.Saida;
}

TEST_F(CliTest, SubjectsAndStudentsOfAClass) {
  const auto disciplinas = Cli({"subjects", "--class", "1"}, kAna);
  ASSERT_EQ(disciplinas.Codigo, 0) << disciplinas.Erros;
  EXPECT_NE(disciplinas.Saida.find("# Turma: 1º A - Ensino Médio - Manhã"), std::string::npos)
      << disciplinas.Saida;
  EXPECT_EQ(PrimeiraColuna(disciplinas.Saida),
            ColunaDoBanco(FServidor,
                          "SELECT d.id_disciplina FROM turma_disciplinas td JOIN disciplinas d "
                          "USING (id_disciplina) WHERE td.id_turma = 1 ORDER BY d.nome"));

  const auto alunos = Cli({"students", "--class", "1", "--subject", "2"}, kAna);
  ASSERT_EQ(alunos.Codigo, 0) << alunos.Erros;
  EXPECT_NE(alunos.Saida.find("# Disciplina: Matemática"), std::string::npos) << alunos.Saida;
  std::vector<std::string> rms;
  // The RM is the second column here, so PrimeiraColuna does not serve. Lines without a tab are
  // the comments above the table, and the header is known by its first column.
  for (const auto& linha : Linhas(alunos.Saida)) {
    const auto primeira = linha.find('\t');
    if (primeira != std::string::npos && !linha.starts_with("NUM_LINHA")) {
      // Cuts out what lies between the first two tabs: in "1\tR02\tÂngela" they are at 1 and 5, so
      // 3 characters from position 2 give "R02".
      rms.push_back(linha.substr(primeira + 1, linha.find('\t', primeira + 1) - primeira - 1));
    }
  }
  EXPECT_EQ(rms, ColunaDoBanco(FServidor,
                               "SELECT rm FROM matriculas WHERE id_turma = 1 AND id_disciplina = 2 "
                               "ORDER BY num_linha"));

  // Another teacher's class is not found.
  const auto alheia = Cli({"students", "--class", "3", "--subject", "2"}, kAna);
  // Ana is signed in correctly, so this is a request that failed, code 1, and not a usage error,
  // code 2.
  EXPECT_EQ(alheia.Codigo, 1);
  EXPECT_NE(alheia.Erros.find("não encontrada"), std::string::npos) << alheia.Erros;
}

TEST_F(CliTest, LogoIsWrittenToTheFile) {
  const auto arquivo = FServidor.Pasta() / "logo.jpg";
  const auto resultado = Cli({"logo", "--out", arquivo.string()}, kJoao);
  ASSERT_EQ(resultado.Codigo, 0) << resultado.Erros;
  EXPECT_EQ(LeArquivo(arquivo), appserver::LogotipoDemo());
}

TEST_F(CliTest, PasswordsComeFromAFileOrTheEnvironmentNeverFromArguments) {
  const auto arquivo = FServidor.Pasta() / "senha";
  // The file ends in a line break, as an editor would leave it; the sign-in succeeds only if that
  // is not taken as part of the password.
  std::ofstream(arquivo) << kJoao.Senha << "\n";
  // Holds no password at all, so each part below adds exactly one way of giving it, or none.
  const auto base = std::vector<std::string>{test::CliProgram().string(), "classes", "--server",
                                             FServidor.Endereco(),        "--user",  kJoao.Login};
  auto comArquivo = base;
  comArquivo.insert(comArquivo.end(), {"--password-file", arquivo.string()});
  EXPECT_EQ(Executa(comArquivo).Codigo, 0);

  // The password is a real one but belongs to another account, so it must be checked against the
  // login given.
  const auto errada = Executa(base, {{"ROTULIX_PASSWORD", kAna.Senha}});
  EXPECT_EQ(errada.Codigo, 1);
  EXPECT_NE(errada.Erros.find("Usuário ou senha inválidos"), std::string::npos) << errada.Erros;

  auto naLinha = base;
  // The right password is given both ways, so the refusal can only come from its being in the
  // arguments.
  naLinha.insert(naLinha.end(), {"--password", kJoao.Senha});
  const auto recusada = Executa(naLinha, {{"ROTULIX_PASSWORD", kJoao.Senha}});
  EXPECT_NE(recusada.Codigo, 0);
  EXPECT_NE(recusada.Erros.find("não são aceitas na linha de comando"), std::string::npos)
      << recusada.Erros;
  EXPECT_EQ(recusada.Saida, "");

  // No file, no variable and no terminal: a clear error, nothing sent.
  const auto semSenha = Executa(base);
  EXPECT_EQ(semSenha.Codigo, 1);
  // The message has to name the variable, so that the user learns how to supply the password.
  EXPECT_NE(semSenha.Erros.find("ROTULIX_PASSWORD"), std::string::npos) << semSenha.Erros;
}

TEST(ServidorProgramaTest, InitDemoPrintsWorkingPasswordsOnceAndRefusesAnExistingFile) {
  test::TempDir pasta;
  const auto banco = pasta.Path() / "demo.db";
  const auto criacao = Executa({ProgramaServidor().string(), "init-demo", banco.string()});
  ASSERT_EQ(criacao.Codigo, 0) << criacao.Erros;
  std::map<std::string, std::string> senhas;
  // Group 1 is the login and group 2 the password, of at least 12 characters. The rest of the
  // output is skipped, since without -q the program prints more than the user lines.
  const std::regex linhaUsuario(R"(^\s+(\S+)\s+(\S{12,})\s+(equipe|professor).*)");
  for (const auto& linha : Linhas(criacao.Saida)) {
    std::smatch partes;
    if (std::regex_match(linha, partes, linhaUsuario)) senhas[partes[1]] = partes[2];
  }
  ASSERT_EQ(senhas.size(), 3u) << criacao.Saida;

  // The passwords kept are those of the first run. As they still open the accounts below, the
  // refused second run must have left the file as it was.
  const auto segunda = Executa({ProgramaServidor().string(), "init-demo", banco.string()});
  EXPECT_NE(segunda.Codigo, 0);
  EXPECT_NE(segunda.Erros.find("já existe"), std::string::npos);

  // Port 0 lets the system choose a free port, so tests running side by side do not collide.
  TProcessoFilho servidor(
      {ProgramaServidor().string(), "serve", "--db", banco.string(), "--listen", "127.0.0.1:0"});
  const auto linha = servidor.LeLinha();
  ASSERT_NE(linha.find("listening on"), std::string::npos) << linha;
  const auto porta = static_cast<std::uint16_t>(std::stoi(linha.substr(linha.rfind(':') + 1)));
  for (const auto& [login, senha] : senhas) {
    remote::TDataModulo dataModulo({"127.0.0.1", porta});
    remote::TSMRotulixClient proxy(dataModulo.SQLConexaoDataSnapQueltDrevik);
    // BuscaProfessor returns the user's name, or an empty text when the sign-in is refused.
    EXPECT_FALSE(proxy.BuscaProfessor(login, senha).empty()) << login;
  }
  // The file holds salted hashes, never the passwords.
  const auto conteudo = LeArquivo(banco);
  // The file is searched as raw bytes, so a password stored in plain text in any table would be
  // found.
  for (const auto& [login, senha] : senhas)
    EXPECT_EQ(conteudo.find(senha), std::string::npos) << login;
  EXPECT_EQ(servidor.Termina(), 0);
}

// The verbs that fill a school's database, on each backend.
class ProgramaPorBackend : public TPorBackend {};

// A school loads its own data from CSV files, sets its logo and adds users;
// the client then reads exactly that data.
TEST_P(ProgramaPorBackend, ImportSetLogoAndAddUserFeedTheServer) {
  test::TempDir pasta;
  const auto& p = pasta.Path();
  // Declared at this level so that whatever NovoBanco puts in it lives until the end of the test,
  // longer than the server that uses the database.
  std::unique_ptr<TBancoPostgresDeTeste> postgres;
  const auto banco = NovoBanco(GetParam(), p, postgres);
  // The comma inside the quotes must not split the field, and the apostrophe must get through the
  // SQL unharmed.
  std::ofstream(p / "professores.csv") << "id_professor,nome\n7,\"Maria D'Ávila, Jr.\"\n";
  // Class 70 has teacher 7 and no description; class 71 has a description and no teacher. Lines
  // end in CRLF here and in a bare LF in the other files, and both have to be read.
  std::ofstream(p / "turmas.csv")
      << "id_turma,periodo,curso,turno,serie,grupo,id_professor,descricao\r\n"
         "70,2025,Ensino Médio,Manhã,3,C,7,\r\n"
         "71,2025,Ensino Médio,Noite,3,D,,3º D noturno\r\n";
  std::ofstream(p / "disciplinas.csv")
      << "id_turma,id_disciplina,disciplina\n70,1,Filosofia\n70,2,Sociologia\n";
  // The file starts with a UTF-8 byte order mark, which must not become part of the first column's
  // name. The first student has no id_disciplina and so is enrolled in both subjects of the class,
  // while the second is in subject 1 only.
  std::ofstream(p / "alunos.csv") << "\xEF\xBB\xBFid_turma,id_disciplina,rm,nome,num_linha\n"
                                     "70,,R'01,\"Zé \"\"Bala\"\" Silva\",2\n"
                                     "70,1,R02,Ângela Souza,1\n";
  const auto importacao = Executa(
      {ProgramaServidor().string(), "import", banco, "--teachers", (p / "professores.csv").string(),
       "--classes", (p / "turmas.csv").string(), "--subjects", (p / "disciplinas.csv").string(),
       "--students", (p / "alunos.csv").string()});
  ASSERT_EQ(importacao.Codigo, 0) << importacao.Erros;

  const auto logo = p / "logo.jpg";
  // The bytes start and end with the JPEG markers and hold plain text in between; set-logo has to
  // take them all the same.
  std::ofstream(logo, std::ios::binary) << "\xFF\xD8\xFF\xE0 outro logotipo \xFF\xD9";
  ASSERT_EQ(Executa({ProgramaServidor().string(), "set-logo", banco, logo.string()}).Codigo, 0);
  const auto naoJpeg = p / "logo.png";
  std::ofstream(naoJpeg, std::ios::binary) << "\x89PNG\r\n";
  // A refused file must leave the logo stored just before in place, as the comparison with
  // logo.jpg further down confirms.
  EXPECT_EQ(Executa({ProgramaServidor().string(), "set-logo", banco, naoJpeg.string()}).Codigo, 1);

  const auto senha = p / "senha";
  std::ofstream(senha) << "senha-da-maria\n";
  const auto adiciona = [&](const std::string& professor) {
    return Executa({ProgramaServidor().string(), "add-user", banco, "maria", "--name", "Maria",
                    "--teacher", professor, "--password-file", senha.string()});
  };
  // The same login is added right after, so the refused attempt must leave nothing behind that
  // gets in its way.
  EXPECT_EQ(adiciona("8").Codigo, 1);  // no such teacher
  ASSERT_EQ(adiciona("7").Codigo, 0);

  TProcessoFilho servidor(
      {ProgramaServidor().string(), "serve", "--db", banco, "--listen", "127.0.0.1:0"});
  const auto linha = servidor.LeLinha();
  ASSERT_NE(linha.find("listening on"), std::string::npos) << linha;
  remote::TDataModulo dataModulo(
      {"127.0.0.1", static_cast<std::uint16_t>(std::stoi(linha.substr(linha.rfind(':') + 1)))});
  auto& conexao = dataModulo.SQLConexaoDataSnapQueltDrevik;
  remote::TSMRotulixClient proxy(conexao);
  // The sign-in has to come first on this connection: ListaTurmas below is told no user and yet
  // returns only the classes of this one.
  ASSERT_EQ(proxy.BuscaProfessor("maria", "senha-da-maria"), "Maria");
  EXPECT_EQ(proxy.RetornaID_PROFESSOR("maria"), 7);
  remote::TClientDataSet cdsProfessor(remote::datasets::cdsProfessor, conexao);
  EXPECT_EQ(Reabre(cdsProfessor, "NOME"), std::vector<std::string>{"Maria D'Ávila, Jr."});

  remote::TClientDataSet turmas(remote::datasets::cdsListaTurma, conexao);
  // A call on the proxy settles what the data set will hold, and Reabre then fetches it, so the
  // two go in this order. The five "%" filters accept any value, which leaves the teacher as the
  // only limit.
  proxy.ListaTurmas("%", "%", "%", "%", "%");
  EXPECT_EQ(Reabre(turmas, "ID_TURMA"),
            std::vector<std::string>{"70"});  // 71 has no teacher of hers
  remote::TClientDataSet turma(remote::datasets::cdsTurma, conexao);
  proxy.SelecionaTurma(70, "%");
  // The description was left empty in the file, so the text is made from the other columns: serie
  // 3 and grupo C, then curso and turno.
  EXPECT_EQ(Reabre(turma, "descricao2"), std::vector<std::string>{"3º C - Ensino Médio - Manhã"});

  remote::TClientDataSet alunos(remote::datasets::cdsAlunosDaTurma, conexao);
  proxy.AlunosDaTurma(70, 1);
  // The line numbers decide the order, 1 for Ângela and 2 for Zé, although the file lists them the
  // other way round. The doubled quotes of the CSV come back as single ones.
  EXPECT_EQ(Reabre(alunos, "ALUNO"),
            (std::vector<std::string>{"Ângela Souza", "Zé \"Bala\" Silva"}));
  proxy.AlunosDaTurma(70, 2);
  // Only the student imported without a subject is in subject 2.
  EXPECT_EQ(Reabre(alunos, "RM"), std::vector<std::string>{"R'01"});

  // The logo is read anew on every request, so a change shows at once.
  remote::TClientDataSet cdsLogotipoQuelt(remote::datasets::cdsLogotipoQuelt, conexao);
  remote::TSMGeralClient geral(conexao);
  geral.RetornaLogotipoQuelt();
  EXPECT_EQ(Reabre(cdsLogotipoQuelt, "ARQUIVO"), std::vector<std::string>{LeArquivo(logo)});
  std::ofstream(logo, std::ios::binary | std::ios::trunc) << "\xFF\xD8\xFF\xE1 terceiro \xFF\xD9";
  ASSERT_EQ(Executa({ProgramaServidor().string(), "set-logo", banco, logo.string()}).Codigo, 0);
  geral.RetornaLogotipoQuelt();
  EXPECT_EQ(Reabre(cdsLogotipoQuelt, "ARQUIVO"), std::vector<std::string>{LeArquivo(logo)});
}

// Runs rotulix-server with the most permissive umask.
std::vector<std::string> SemUmask(std::vector<std::string> argv) {
  // The word "sh" fills $0; without it the shell would take the program's path for its own name
  // and drop it from "$@". The umask survives exec, which also makes the process started the
  // server itself and not a shell waiting for it.
  argv.insert(argv.begin(),
              {"/bin/sh", "-c", "umask 000 && exec \"$@\"", "sh", ProgramaServidor().string()});
  return argv;
}

std::filesystem::perms Permissoes(const std::filesystem::path& arquivo) {
  // The mask keeps the nine read, write and execute bits and drops special ones such as setuid, so
  // the result can be compared with a plain set of permissions.
  return std::filesystem::status(arquivo).permissions() & std::filesystem::perms::all;
}

// The file holds password hashes and the students' names: whatever the
// umask, it and its journal files are for the owner only.
TEST(ServidorProgramaTest, TheDatabaseAndItsJournalsAreForTheOwnerOnly) {
  test::TempDir pasta;
  const auto senha = pasta.Path() / "senha";
  std::ofstream(senha) << "uma-senha-longa\n";
  // Both verbs have to create the file themselves, as neither path exists before. "DB" marks where
  // it goes in the arguments.
  const struct {
    const char* nome;
    std::vector<std::string> argumentos;
  } casos[] = {
      {"init-demo", {"init-demo", "DB"}},
      {"add-user",
       {"add-user", "DB", "maria", "--name", "Maria", "--staff", "--password-file",
        senha.string()}},
  };
  for (const auto& caso : casos) {
    const auto banco = pasta.Path() / (std::string(caso.nome) + ".db");
    auto argumentos = caso.argumentos;
    // Replaces whole arguments equal to "DB", never a part of one.
    std::ranges::replace(argumentos, std::string("DB"), banco.string());
    const auto criacao = Executa(SemUmask(argumentos));
    ASSERT_EQ(criacao.Codigo, 0) << caso.nome << ": " << criacao.Erros;
    // With umask 000 nothing is taken away from the mode a file is created with, so a usual 0666
    // would stay readable to everyone. The result is 0600 only if the program asks for it.
    EXPECT_EQ(Permissoes(banco),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
        << caso.nome;

    // A running server that has read the file keeps the -wal and -shm files open.
    TProcessoFilho servidor(SemUmask({"serve", "--db", banco.string(), "--listen", "127.0.0.1:0"}));
    const auto linha = servidor.LeLinha();
    ASSERT_NE(linha.find("listening on"), std::string::npos) << caso.nome;
    remote::TDataModulo dataModulo(
        {"127.0.0.1", static_cast<std::uint16_t>(std::stoi(linha.substr(linha.rfind(':') + 1)))});
    // A failed sign-in is enough, as looking for the login already makes the server read the
    // database.
    EXPECT_EQ(remote::TSMRotulixClient(dataModulo.SQLConexaoDataSnapQueltDrevik)
                  .BuscaProfessor("ninguem", "qualquer-senha"),
              "");
    // The server must still be running here: SQLite removes both files when the last connection
    // closes.
    for (const char* sufixo : {"-wal", "-shm"}) {
      const auto diario = std::filesystem::path(banco.string() + sufixo);
      ASSERT_TRUE(std::filesystem::exists(diario)) << diario;
      EXPECT_EQ(Permissoes(diario),
                std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
          << diario;
    }
  }
}

TEST_P(ProgramaPorBackend, AddUserRefusesShortPasswords) {
  test::TempDir pasta;
  std::unique_ptr<TBancoPostgresDeTeste> postgres;
  const auto banco = NovoBanco(GetParam(), pasta.Path(), postgres);
  const auto adiciona = [&](const std::string& senha) {
    return Executa(
        {ProgramaServidor().string(), "add-user", banco, "maria", "--name", "Maria", "--staff"},
        {{"ROTULIX_PASSWORD", senha}});
  };
  // The last one has nine characters but eighteen bytes, so a limit that counted bytes would let
  // it through.
  for (const std::string curta : {"1", "123456789", "çãõéíóúâê"}) {
    const auto recusada = adiciona(curta);
    EXPECT_EQ(recusada.Codigo, 1) << curta;
    EXPECT_NE(recusada.Erros.find("pelo menos 10 caracteres"), std::string::npos) << recusada.Erros;
  }
  // Three refusals must leave no user behind, so the accepted password below creates the only one.
  EXPECT_TRUE(ColunaDoBanco(banco, "SELECT login FROM usuarios").empty());
  const auto aceita = adiciona("çãõéíóúâêà");  // ten characters, twenty bytes
  EXPECT_EQ(aceita.Codigo, 0) << aceita.Erros;
  EXPECT_EQ(ColunaDoBanco(banco, "SELECT login FROM usuarios"), std::vector<std::string>{"maria"});
}

TEST_P(ProgramaPorBackend, ImportRejectsABadRowAndKeepsNothing) {
  test::TempDir pasta;
  const auto& p = pasta.Path();
  std::unique_ptr<TBancoPostgresDeTeste> postgres;
  const auto banco = NovoBanco(GetParam(), p, postgres);
  std::ofstream(p / "professores.csv") << "id_professor,nome\n1,Ana\nx,Beto\n";
  const auto resultado = Executa({ProgramaServidor().string(), "import", banco, "--teachers",
                                  (p / "professores.csv").string()});
  EXPECT_EQ(resultado.Codigo, 1);
  EXPECT_NE(resultado.Erros.find("professores.csv:3"), std::string::npos) << resultado.Erros;
  // Ana's row is valid and comes before the bad one, yet it must not stay: an import is kept whole
  // or not at all.
  EXPECT_TRUE(ColunaDoBanco(banco, "SELECT nome FROM professores").empty());
}

TEST(ServidorProgramaTest, ImportReadsTheEncodingsSpreadsheetsSaveIn) {
  test::TempDir pasta;
  const auto& p = pasta.Path();
  const std::vector<std::string>& nomes = test::NamesEverySavingHolds();
  std::vector<std::vector<std::string>> tabela = {{"id_professor", "nome"}};
  // The ids follow the order of the list from 1 on, so ordering by id_professor gives the names
  // back in the same order.
  for (std::size_t i = 0; i < nomes.size(); ++i)
    tabela.push_back({std::to_string(i + 1), nomes[i]});
  int vez = 0;
  for (const test::SpreadsheetSaving& salvo : test::SpreadsheetSavings()) {
    SCOPED_TRACE(salvo.how);
    // A new database each time, created by the import itself, so the names found come from this
    // saving and not from the one before. The CSV file is overwritten.
    const auto banco = p / ("escola" + std::to_string(++vez) + ".db");
    const auto arquivo = p / "professores.csv";
    std::ofstream(arquivo, std::ios::binary | std::ios::trunc) << test::SaveTable(salvo, tabela);
    const auto importacao = Executa(
        {ProgramaServidor().string(), "import", banco.string(), "--teachers", arquivo.string()});
    ASSERT_EQ(importacao.Codigo, 0) << importacao.Erros;
    EXPECT_EQ(ColunaDoBanco(banco, "SELECT nome FROM professores ORDER BY id_professor"), nomes);
    const bool utf8 = std::string(salvo.readAs) == "UTF-8";
    // Checks both directions: the note about the encoding must be there for anything but UTF-8,
    // and must be missing for UTF-8.
    EXPECT_EQ(importacao.Erros.find(std::string("lido como ") + salvo.readAs) != std::string::npos,
              !utf8)
        << importacao.Erros;
  }

  // A file that is not what it says, or mixes encodings: the row is named
  // and nothing is kept.
  struct Caso {
    const char* nome;
    // Exactly what is written to the file, accents as raw bytes included.
    std::string bytes;
    // Arguments added after the file's; empty when the program has to find out the encoding by
    // itself.
    std::vector<std::string> opcoes;
    std::string erro;
  };
  const Caso casos[] = {
      {"a UTF-8 row in a Windows-1252 file",
       "id_professor;nome\r\n1;Jos\xE9\r\n2;Jo\xC3\xA3o\r\n",
       {},
       "professores.csv:3: texto que não está em Windows-1252"},
      {"a byte Windows-1252 leaves undefined",
       "id_professor,nome\n1,Ana\n2,Bi\x9D\n",
       {},
       "professores.csv:3: texto que não está em Windows-1252"},
      {"Windows-1252 read as UTF-8 because asked",
       "id_professor,nome\n1,Jos\xE9\n",
       {"--encoding", "utf-8"},
       "professores.csv:2: texto que não está em UTF-8"},
      {"an encoding nobody knows",
       "id_professor,nome\n1,Ana\n",
       {"--encoding", "ebcdic"},
       "--encoding must be"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // The cases share one database: as each of them is refused, the next must still find it
    // without teachers.
    const auto banco = p / "recusa.db";
    const auto arquivo = p / "professores.csv";
    std::ofstream(arquivo, std::ios::binary | std::ios::trunc) << caso.bytes;
    std::vector<std::string> argv = {ProgramaServidor().string(), "import", banco.string(),
                                     "--teachers", arquivo.string()};
    argv.insert(argv.end(), caso.opcoes.begin(), caso.opcoes.end());
    const auto importacao = Executa(argv);
    // The code is not fixed, since a bad row ends with 1 and an unknown encoding, a usage error,
    // with 2.
    EXPECT_NE(importacao.Codigo, 0);
    EXPECT_NE(importacao.Erros.find(caso.erro), std::string::npos) << importacao.Erros;
    // An import may be refused before the database is created, and then there is no table to look
    // into.
    if (std::filesystem::exists(banco)) {
      EXPECT_TRUE(ColunaDoBanco(banco, "SELECT nome FROM professores").empty());
    }
  }
}

// The TEST_P bodies are only patterns until they are instantiated; without this line they would
// run on no backend.
ROTULIX_EM_CADA_BACKEND(ProgramaPorBackend);

}  // namespace
}  // namespace rotulix::test
