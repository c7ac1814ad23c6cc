#include <gtest/gtest.h>

#include <fstream>

#include "appserver/ArquivoDeOpcoes.h"
#include "tests/remote/support/Processo.h"
#include "tests/remote/support/ServidorDeTeste.h"
#include "tests/support/TempFiles.h"

namespace rotulix::test {
namespace {

using appserver::OpcoesDoArquivo;

const std::set<std::string> kPermitidas{"--db", "--listen", "--tls-cert", "--max-connections"};

std::filesystem::path Escreve(const test::TempDir& pasta, const std::string& conteudo) {
  const auto caminho = pasta.Path() / "rotulix-server.conf";
  std::ofstream(caminho, std::ios::binary) << conteudo;
  return caminho;
}

TEST(ArquivoDeOpcoesTest, LinesBecomeOptionsInTheFilesOrder) {
  const struct {
    std::string conteudo;
    std::vector<std::string> opcoes;
  } casos[] = {
      {"", {}},
      {"# only a comment\n\n   \n", {}},
      {"listen = 0.0.0.0:2017\ndb=/var/lib/rotulix/school.db\n",
       {"--listen", "0.0.0.0:2017", "--db", "/var/lib/rotulix/school.db"}},
      {"  max-connections\t=\t64  \r\n", {"--max-connections", "64"}},
      {"tls-cert =\nlisten = [::1]:2017 # not a comment\n",
       {"--listen", "[::1]:2017 # not a comment"}},
      {"db = a b=c\n", {"--db", "a b=c"}},
  };
  for (const auto& caso : casos) {
    test::TempDir pasta;
    EXPECT_EQ(OpcoesDoArquivo(Escreve(pasta, caso.conteudo), kPermitidas), caso.opcoes)
        << caso.conteudo;
  }
}

TEST(ArquivoDeOpcoesTest, RefusesWhatItCannotTakeNamingTheLine) {
  const struct {
    std::string conteudo;
    std::string mensagem;
  } casos[] = {
      {"listen = 127.0.0.1\nthreads = 4\n", "rotulix-server.conf:2: configuração desconhecida \"threads\""},
      {"# settings\nlisten 127.0.0.1\n", "rotulix-server.conf:2: esperado \"nome = valor\""},
      {"config = /etc/passwd\n", "rotulix-server.conf:1: configuração desconhecida \"config\""},
      {"--db = x\n", "configuração desconhecida \"--db\""},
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
  std::ofstream(arquivo, std::ios::app) << "idle-timeout = 0\n";
  const auto recusa = Executa({ProgramaServidor().string(), "serve", "--config", arquivo.string()});
  EXPECT_EQ(recusa.Codigo, 2);
  EXPECT_NE(recusa.Erros.find("--idle-timeout precisa de um número inteiro de pelo menos 1"),
            std::string::npos)
      << recusa.Erros;
}

}  // namespace
}  // namespace rotulix::test
