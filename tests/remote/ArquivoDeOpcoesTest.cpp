/*
 * Checks how the server's options file is read: lines of the form name = value come back as
 * command-line options, each with the number of its line, and a file that cannot be taken raises
 * an exception. Most tests write a text into a fresh temporary folder and hand it straight to the
 * parser with a fixed set of permitted names. The last one runs the real server program with
 * --config, so init-demo has to create the database before serve opens it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "appserver/ArquivoDeOpcoes.h"
#include "tests/remote/support/Processo.h"
#include "tests/remote/support/ServidorDeTeste.h"
#include "tests/support/TempFiles.h"

namespace rotulix::test {
namespace {

using appserver::OpcoesDoArquivo;

// The set holds the names with their leading dashes, while the file writes them without: "db" is
// matched as "--db", and a file that says "--db" is refused.
const std::set<std::string> kPermitidas{"--db", "--listen", "--tls-cert", "--max-connections"};

// Binary mode keeps "\r\n" and the byte-order mark as the cases wrote them. The unnamed stream
// closes at the end of its statement, so the text is on disk before the path is returned. The file
// name is part of the messages the refusal test expects.
std::filesystem::path Escreve(const test::TempDir& pasta, const std::string& conteudo) {
  const auto caminho = pasta.Path() / "rotulix-server.conf";
  std::ofstream(caminho, std::ios::binary) << conteudo;
  return caminho;
}

TEST(ArquivoDeOpcoesTest, LinesBecomeOptionsInTheFilesOrder) {
  using TLinhas = std::vector<appserver::TOpcaoDoArquivo>;
  const struct {
    std::string conteudo;
    TLinhas opcoes;
  } casos[] = {
      {"", {}},
      {"# only a comment\n\n   \n  # indented comment\n", {}},
      {"listen = 0.0.0.0:2017\ndb=/var/lib/rotulix/school.db\n",
       {{"--listen", "0.0.0.0:2017", 1}, {"--db", "/var/lib/rotulix/school.db", 2}}},
      {"  max-connections\t=\t64  \r\n", {{"--max-connections", "64", 1}}},
      {"tls-cert =\nlisten = [::1]:2017 # the loopback\n", {{"--listen", "[::1]:2017", 2}}},
      {"listen = 127.0.0.1:2017\t# a tab before it\ndb = x #\n",
       {{"--listen", "127.0.0.1:2017", 1}, {"--db", "x", 2}}},
      // A '#' inside a value is part of it: a password, a file name.
      {"db = postgresql://u:pa#ss@h/db#x # the school\n",
       {{"--db", "postgresql://u:pa#ss@h/db#x", 1}}},
      {"db = /srv/a#b.db\n", {{"--db", "/srv/a#b.db", 1}}},
      // A name whose value is all comment is skipped as an empty one.
      {"tls-cert = # none yet\n", {}},
      {"db = a b=c\n", {{"--db", "a b=c", 1}}},
      // A byte-order mark, as some editors write, before the first name.
      {"\xEF\xBB\xBFlisten = 127.0.0.1:2017\r\n", {{"--listen", "127.0.0.1:2017", 1}}},
      {"\xEF\xBB\xBF# comment\n", {}},
  };
  for (const auto& caso : casos) {
    test::TempDir pasta;
    const auto lidas = OpcoesDoArquivo(Escreve(pasta, caso.conteudo), kPermitidas);
    // Must be an ASSERT: the loop below indexes both lists by the size of the first.
    ASSERT_EQ(lidas.size(), caso.opcoes.size()) << caso.conteudo;
    for (std::size_t i = 0; i < lidas.size(); ++i) {
      EXPECT_EQ(lidas[i].Nome, caso.opcoes[i].Nome) << caso.conteudo;
      EXPECT_EQ(lidas[i].Valor, caso.opcoes[i].Valor) << caso.conteudo;
      EXPECT_EQ(lidas[i].Linha, caso.opcoes[i].Linha) << caso.conteudo;
    }
  }
}

TEST(ArquivoDeOpcoesTest, RefusesWhatItCannotTakeNamingTheLine) {
  // Messages are looked for as a part of the whole text, so some rows leave out the file and line.
  // A long name is cut in the message: of 100 letters, 40 remain, followed by an ellipsis.
  const struct {
    std::string conteudo;
    std::string mensagem;
  } casos[] = {
      {"listen = 127.0.0.1\nthreads = 4\n", "rotulix-server.conf:2: configuração desconhecida \"threads\""},
      {"# settings\nlisten 127.0.0.1\n", "rotulix-server.conf:2: esperado \"nome = valor\""},
      {"config = /etc/passwd\n", "rotulix-server.conf:1: configuração desconhecida \"config\""},
      {"--db = x\n", "configuração desconhecida \"--db\""},
      // The byte-order mark only at the start of the file.
      {"listen = 127.0.0.1\n\xEF\xBB\xBF" "db = x\n",
       "rotulix-server.conf:2: configuração desconhecida \"\xEF\xBB\xBF" "db\""},
      {"\x1b[2J = 1\n", "rotulix-server.conf:1: configuração desconhecida \"\x1b[2J\""},
      {std::string(100, 'n') + " = 1\n",
       "configuração desconhecida \"" + std::string(40, 'n') + "…\""},
  };
  for (const auto& caso : casos) {
    test::TempDir pasta;
    try {
      OpcoesDoArquivo(Escreve(pasta, caso.conteudo), kPermitidas);
      ADD_FAILURE() << "accepted: " << caso.conteudo;
    } catch (const std::invalid_argument& erro) {
      EXPECT_NE(std::string(erro.what()).find(caso.mensagem), std::string::npos) << erro.what();
    }
  }
}

// Trouble with the file itself is a runtime_error, unlike the invalid_argument for a bad line. The
// size limit is inclusive: one byte over is refused, exactly the limit is read. Both texts are a
// single comment line, so only their size can decide.
TEST(ArquivoDeOpcoesTest, RefusesAMissingOrOversizedFile) {
  test::TempDir pasta;
  EXPECT_THROW(OpcoesDoArquivo(pasta.Path() / "missing.conf", kPermitidas), std::runtime_error);
  const std::string comentarios(appserver::kMaiorArquivoDeOpcoes + 1, '#');
  EXPECT_THROW(OpcoesDoArquivo(Escreve(pasta, comentarios), kPermitidas), std::runtime_error);
  const std::string noLimite(appserver::kMaiorArquivoDeOpcoes, '#');
  EXPECT_TRUE(OpcoesDoArquivo(Escreve(pasta, noLimite), kPermitidas).empty());
}

// The server takes its database and address from the file; an option on
// the command line wins over the file's.
TEST(ArquivoDeOpcoesTest, ServeReadsTheFileAndTheCommandLineWins) {
  test::TempDir pasta;
  const auto banco = pasta.Path() / "school.db";
  ASSERT_EQ(Executa({ProgramaServidor().string(), "init-demo", banco.string()}).Codigo, 0);
  const auto arquivo =
      Escreve(pasta, "# school\ndb = " + banco.string() + "\nlisten = 127.0.0.1:0\n");
  // Port 0 lets the system pick a free port, so the expected text stops at the colon. The second
  // row overrides only the address; the database still comes from the file.
  const struct {
    std::vector<std::string> extras;
    std::string escuta;
  } casos[] = {{{}, "listening on 127.0.0.1:"},
               {{"--listen", "127.0.0.2:0"}, "listening on 127.0.0.2:"}};
  for (const auto& caso : casos) {
    std::vector<std::string> argv{ProgramaServidor().string(), "serve", "--config",
                                  arquivo.string()};
    argv.insert(argv.end(), caso.extras.begin(), caso.extras.end());
    TProcessoFilho servidor(argv);
    EXPECT_NE(servidor.LeLinha().find(caso.escuta), std::string::npos) << caso.escuta;
    EXPECT_EQ(servidor.Termina(), 0);
  }
  // The file already has three lines, so this one is the fourth, as the expected message says. The
  // name is accepted and the value refused, being below the minimum of 1.
  std::ofstream(arquivo, std::ios::app) << "idle-timeout = 0\n";
  const auto recusa = Executa({ProgramaServidor().string(), "serve", "--config", arquivo.string()});
  EXPECT_EQ(recusa.Codigo, 2);
  EXPECT_NE(recusa.Erros.find(arquivo.string() +
                              ":4: idle-timeout = \"0\": precisa de um número inteiro de pelo menos 1"),
            std::string::npos)
      << recusa.Erros;
}

}  // namespace
}  // namespace rotulix::test
