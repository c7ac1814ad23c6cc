/*
 * Runs the sign-in calls of the client proxies against a live test server, once per backend. Each
 * test opens a TDataModulo on the server's configuration and hands its one connection to the
 * proxies and data sets it builds. Being signed in belongs to that connection: BuscaProfessor
 * opens or ends it, and what the other calls and the data sets may fetch depends on its last
 * answer. So the order of calls within a test matters, and a test that needs a clean start makes a
 * new TDataModulo.
 */
#include <gtest/gtest.h>

#include "remote/ClientDataSet.h"
#include "remote/DataSets.h"
#include "remote/RemoteErrors.h"
#include "remote/SMGeralClient.h"
#include "remote/SMRotulixClient.h"
#include "tests/remote/support/Cliente.h"
#include "tests/remote/support/PorBackend.h"

namespace rotulix::test {
namespace {

using remote::EServerError;
using remote::TSMRotulixClient;

class EntradaTest : public TPorBackend {
 protected:
  // GoogleTest builds a new fixture for each test, so each one has its own server and no sign-in
  // or failure carries over from another.
  TServidorDeTeste FServidor{Opcoes()};
};

TEST_P(EntradaTest, BuscaProfessorAnswersTheDisplayNameOnlyForRightCredentials) {
  const struct {
    std::string usuario;
    std::string senha;
    std::string nome;
  } casos[] = {
      {kAna.Login, kAna.Senha, kAna.Nome},
      {"ANA.Conceicao", kAna.Senha, kAna.Nome},  // logins ignore case
      {kSecretaria.Login, kSecretaria.Senha, kSecretaria.Nome},
      {kAna.Login, kJoao.Senha, ""},
      {kAna.Login, std::string(kAna.Senha) + " ", ""},
      {kAna.Login, "", ""},
      {"", kAna.Senha, ""},
      {"ninguem", kAna.Senha, ""},
      {"' OR '1'='1", "' OR '1'='1", ""},
  };
  remote::TDataModulo dataModulo(FServidor.Configuracao());
  for (const auto& caso : casos) {
    // The proxy is new for each case but the connection is shared, so a refusal is also tried on a
    // connection already signed in: the secretary's success comes just before Ana's login with
    // João's password, which must still answer an empty name.
    TSMRotulixClient proxy(dataModulo.SQLConexaoDataSnapQueltDrevik);
    EXPECT_EQ(proxy.BuscaProfessor(caso.usuario, caso.senha), caso.nome) << caso.usuario << " / " << caso.senha;
  }
}

// Before a successful sign-in, and again after a refused one, every other
// method and every provider is refused.
TEST_P(EntradaTest, OnlyBuscaProfessorIsServedWithoutASignIn) {
  remote::TDataModulo dataModulo(FServidor.Configuracao());
  auto& conexao = dataModulo.SQLConexaoDataSnapQueltDrevik;
  // Builds new proxies at each call, so a refusal can only come from the state of the connection
  // and not from something a proxy remembers.
  auto tentaTudo = [&conexao] {
    TSMRotulixClient rotulix(conexao);
    remote::TSMGeralClient geral(conexao);
    EXPECT_THROW(rotulix.RetornaID_PROFESSOR(kAna.Login), EServerError);
    EXPECT_THROW(rotulix.ListaTurmas("%", "%", "%", "%", "%"), EServerError);
    EXPECT_THROW(rotulix.SelecionaTurma(1, "%"), EServerError);
    EXPECT_THROW(rotulix.AlunosDaTurma(1, 2), EServerError);
    EXPECT_THROW(rotulix.SelecionaDisciplinaTurma(1, 2), EServerError);
    EXPECT_THROW(rotulix.ListaDisciplinasTurmas(1, "%"), EServerError);
    EXPECT_THROW(geral.RetornaLogotipoQuelt(), EServerError);
    EXPECT_THROW(geral.RetornaAnoServidor(), EServerError);
    EXPECT_THROW(geral.BuscaDataServer(), EServerError);
    for (const auto& definicao : {remote::datasets::cdsAlunosDaTurma, remote::datasets::cdsLogotipoQuelt,
                                  remote::datasets::cdsListaTurma, remote::datasets::cdsProfessor}) {
      // Data sets reach the server through their providers rather than through a proxy method, so
      // they need a check of their own; Open is the step expected to fail.
      remote::TClientDataSet dataSet(definicao, conexao);
      EXPECT_THROW(dataSet.Open(), EServerError) << definicao.Name;
    }
  };
  tentaTudo();
  TSMRotulixClient proxy(conexao);
  ASSERT_FALSE(proxy.BuscaProfessor(kAna.Login, kAna.Senha).empty());
  // The same call with the same arguments was refused inside tentaTudo, so the sign-in alone makes
  // the difference.
  EXPECT_NO_THROW(proxy.AlunosDaTurma(1, 2));
  // A wrong password ends the sign-in made just above, even for the same login; the second
  // tentaTudo proves it.
  EXPECT_TRUE(proxy.BuscaProfessor(kAna.Login, "errada").empty());
  tentaTudo();
}

TEST_P(EntradaTest, RetornaIdProfessorGivesTheSessionsTeacherAndFeedsCdsProfessor) {
  const struct {
    TContaDeTeste conta;
    std::vector<std::string> nomeProfessor;
  } casos[] = {
      {kAna, {kAna.Nome}},
      {kJoao, {kJoao.Nome}},
      {kSecretaria, {}},  // staff are no teacher
  };
  for (const auto& caso : casos) {
    // A new connection for each account, so that the previous account's sign-in cannot answer for
    // this one.
    remote::TDataModulo dataModulo(FServidor.Configuracao());
    auto& conexao = dataModulo.SQLConexaoDataSnapQueltDrevik;
    TSMRotulixClient proxy(conexao);
    ASSERT_EQ(proxy.BuscaProfessor(caso.conta.Login, caso.conta.Senha), caso.conta.Nome);
    EXPECT_EQ(proxy.RetornaID_PROFESSOR(caso.conta.Login), caso.conta.IdProfessor);
    remote::TClientDataSet cdsProfessor(remote::datasets::cdsProfessor, conexao);
    EXPECT_EQ(Reabre(cdsProfessor, "NOME"), caso.nomeProfessor) << caso.conta.Login;
    // Another user's identifier is not given away.
    const auto* outro = caso.conta.IdProfessor == kAna.IdProfessor ? kJoao.Login : kAna.Login;
    // For Ana the other login is João's, for João it is Ana's: an existing login that is not the
    // session's own.
    EXPECT_THROW(proxy.RetornaID_PROFESSOR(outro), EServerError);
  }
}

// A refused attempt followed by a successful one leaves the identifier of
// the successful one, as the sign-in window relies on.
TEST_P(EntradaTest, RefusedThenAcceptedSignInOnOneConnection) {
  remote::TDataModulo dataModulo(FServidor.Configuracao());
  TSMRotulixClient proxy(dataModulo.SQLConexaoDataSnapQueltDrevik);
  EXPECT_EQ(dataModulo.IdProfessorLogado(), 0);
  ASSERT_TRUE(proxy.BuscaProfessor(kJoao.Login, kAna.Senha).empty());
  dataModulo.SetIdProfessorLogado(-1);
  // An identifier of -1 becomes the text "%", while a teacher's own becomes its digits, as the
  // last check shows.
  EXPECT_EQ(dataModulo.IdProfessorComoTexto(), "%");
  ASSERT_EQ(proxy.BuscaProfessor(kJoao.Login, kJoao.Senha), kJoao.Nome);
  // RetornaID_PROFESSOR is refused until a sign-in succeeds, so it has to come after the accepted
  // BuscaProfessor.
  dataModulo.SetIdProfessorLogado(proxy.RetornaID_PROFESSOR(kJoao.Login));
  EXPECT_EQ(dataModulo.IdProfessorLogado(), kJoao.IdProfessor);
  EXPECT_EQ(dataModulo.IdProfessorComoTexto(), std::to_string(kJoao.IdProfessor));
}

ROTULIX_EM_CADA_BACKEND(EntradaTest);

}  // namespace
}  // namespace rotulix::test
