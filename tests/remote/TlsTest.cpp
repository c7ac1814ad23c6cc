// The server and the client over TLS, with a throwaway certificate
// authority made for each run (no key is ever kept in the repository).

#include <gtest/gtest.h>

#include <fstream>

#include "remote/ClientDataSet.h"
#include "remote/DataSets.h"
#include "remote/RemoteErrors.h"
#include "remote/SMRotulixClient.h"
#include "tests/remote/support/Certificados.h"
#include "tests/remote/support/Cliente.h"
#include "tests/support/CliRun.h"
#include "tests/support/TempFiles.h"

namespace rotulix::test {
namespace {

TOpcoesDeTeste ComTls(const TCertificados& c) {
  return {{"--tls-cert", c.Certificado.string(), "--tls-key", c.Chave.string()}};
}

remote::TConfiguracaoServidor Cliente(const TServidorDeTeste& servidor,
                                      std::optional<std::filesystem::path> ca, bool tls = true) {
  auto configuracao = servidor.Configuracao();
  configuracao.Tls = tls;
  configuracao.ArquivoCA = std::move(ca);
  return configuracao;
}

class TlsTest : public ::testing::Test {
 protected:
  test::TempDir FPasta;
  TCertificados FEscola = Emite(FPasta.Path(), "escola", "IP:127.0.0.1,DNS:localhost");
  TCertificados FOutra = Emite(FPasta.Path(), "outra", "IP:127.0.0.1,DNS:localhost");
};

TEST_F(TlsTest, AClientThatTrustsTheAuthoritySignsInAndReadsRows) {
  TServidorDeTeste servidor(ComTls(FEscola));
  remote::TDataModulo dataModulo(Cliente(servidor, FEscola.Autoridade));
  auto& conexao = dataModulo.SQLConexaoDataSnapQueltDrevik;
  remote::TSMRotulixClient proxy(conexao);
  ASSERT_EQ(proxy.BuscaProfessor(kAna.Login, kAna.Senha), kAna.Nome);
  proxy.AlunosDaTurma(1, 2);
  remote::TClientDataSet alunos(remote::datasets::cdsAlunosDaTurma, conexao);
  EXPECT_EQ(Reabre(alunos, "RM").size(), 40u);
}

// A certificate from an authority the client does not trust, or one made
// out for another name, is refused before any password is sent; so is a
// plain connection to a TLS server and the other way round.
TEST_F(TlsTest, TheClientRefusesACertificateItDoesNotTrust) {
  TServidorDeTeste servidor(ComTls(FEscola));
  TServidorDeTeste semTls;
  const auto soDns = Emite(FPasta.Path(), "so-dns", "DNS:rotulix.escola.test");
  TServidorDeTeste outroNome(ComTls(soDns));
  const struct {
    const char* nome;
    remote::TConfiguracaoServidor configuracao;
    const char* mensagem;
  } casos[] = {
      {"another authority", Cliente(servidor, FOutra.Autoridade), "certificate verify failed"},
      {"the system's store", Cliente(servidor, std::nullopt), "certificate verify failed"},
      {"a certificate for another name", Cliente(outroNome, soDns.Autoridade),
       "certificate verify failed"},
      {"plain client, TLS server", Cliente(servidor, std::nullopt, false), ""},
      {"TLS client, plain server", Cliente(semTls, FEscola.Autoridade), ""},
  };
  for (const auto& caso : casos) {
    std::vector<std::string> erros;
    remote::TDataModulo dataModulo(
        caso.configuracao, [&erros](const std::exception& erro) { erros.push_back(erro.what()); });
    ASSERT_EQ(erros.size(), 1u) << caso.nome;
    EXPECT_NE(erros[0].find(caso.configuracao.Descricao()), std::string::npos)
        << caso.nome << ": " << erros[0];
    EXPECT_NE(erros[0].find(caso.mensagem), std::string::npos) << caso.nome << ": " << erros[0];
    EXPECT_FALSE(dataModulo.SQLConexaoDataSnapQueltDrevik.Connected()) << caso.nome;
  }
}

// rotulix-cli takes --tls, or "tls = yes" in the config file, and the
// authority from "tls-ca" there.
TEST_F(TlsTest, TheCliReadsTlsFromItsOptionAndConfigFile) {
  TServidorDeTeste servidor(ComTls(FEscola));
  const auto configuracao = FPasta.Path() / "config";
  std::filesystem::create_directories(configuracao / "rotulix");
  const auto escreve = [&](const std::string& texto) {
    std::ofstream(configuracao / "rotulix" / "rotulix.conf") << texto;
  };
  const auto classes = [&](std::vector<std::string> extras) {
    std::vector<std::string> argv{test::CliProgram().string(), "classes", "--server",
                                  servidor.Endereco(),         "--user",  kAna.Login};
    argv.insert(argv.end(), extras.begin(), extras.end());
    return Executa(argv,
                   {{"ROTULIX_PASSWORD", kAna.Senha}, {"XDG_CONFIG_HOME", configuracao.string()}});
  };
  escreve("tls-ca = " + FEscola.Autoridade.string() + "\n");
  EXPECT_EQ(classes({"--tls"}).Codigo, 0) << classes({"--tls"}).Erros;
  EXPECT_NE(classes({}).Codigo, 0);  // plain TCP by default
  escreve("# the school's server\ntls = yes\ntls-ca = " + FEscola.Autoridade.string() + "\n");
  const auto pelaConfiguracao = classes({});
  EXPECT_EQ(pelaConfiguracao.Codigo, 0) << pelaConfiguracao.Erros;
  escreve("tls = yes\ntls-ca = " + FOutra.Autoridade.string() + "\n");
  const auto recusada = classes({});
  EXPECT_NE(recusada.Codigo, 0);
  EXPECT_NE(recusada.Erros.find("certificate verify failed"), std::string::npos) << recusada.Erros;
}

}  // namespace
}  // namespace rotulix::test
