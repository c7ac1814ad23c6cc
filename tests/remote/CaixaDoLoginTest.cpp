// Logins match by their Unicode lower case, the same on both backends; on
// PostgreSQL also in a database whose own collation is not "C", where SQL's
// lower() would fold the typed and the stored login differently.

#include <gtest/gtest.h>

#include "appserver/AberturaDeBanco.h"
#include "appserver/Usuarios.h"
#include "remote/DataModulo.h"
#include "remote/SMRotulixClient.h"
#include "tests/remote/support/Cliente.h"
#include "tests/remote/support/PorBackend.h"

namespace rotulix::test {
namespace {

constexpr const char* kSenha = "senha-com-acentos";

class CaixaDoLogin : public TPorBackend {
 protected:
  void SetUp() override {
    if (GetParam() == TBackend::Postgres) {
      FPostgres = std::make_unique<TBancoPostgresDeTeste>("pt_BR.UTF-8");
      FBanco = FPostgres->Url();
    } else {
      FBanco = (FPasta.Path() / "escola.db").string();
    }
    CriaEscolaDeTeste(FBanco);
    const auto banco =
        appserver::AbreBanco(FBanco, appserver::TBancoDados::TModo::bmAbrirExistente);
    appserver::GravaUsuario(*banco, {"JOSÉ.Silva", kSenha, "José da Silva", -1, 1000});
    appserver::GravaUsuario(*banco, {"INÊS", kSenha, "Inês Prado", -1, 1000});
    auto opcoes = Opcoes();
    opcoes.BancoExistente = FBanco;
    FServidor = std::make_unique<TServidorDeTeste>(opcoes);
  }

  test::TempDir FPasta;
  std::unique_ptr<TBancoPostgresDeTeste> FPostgres;
  std::string FBanco;
  std::unique_ptr<TServidorDeTeste> FServidor;
};

TEST_P(CaixaDoLogin, ALoginSignsInTypedInAnyCaseButNotWithoutItsAccents) {
  const struct {
    const char* digitado;
    const char* nome;  // empty: refused
  } casos[] = {
      {"JOSÉ.Silva", "José da Silva"},
      {"josé.silva", "José da Silva"},
      {"JOSÉ.SILVA", "José da Silva"},
      {"José.sIlva", "José da Silva"},
      {"JOSE\u0301.silva", "José da Silva"},  // the accent as a combining mark
      {"jose.silva", ""},
      {"INÊS", "Inês Prado"},
      {"inês", "Inês Prado"},
      {"Inês", "Inês Prado"},
      {"ines", ""},
  };
  remote::TDataModulo dataModulo(FServidor->Configuracao());
  for (const auto& caso : casos) {
    remote::TSMRotulixClient proxy(dataModulo.SQLConexaoDataSnapQueltDrevik);
    EXPECT_EQ(proxy.BuscaProfessor(caso.digitado, kSenha), caso.nome) << caso.digitado;
  }
}

// Adding a user whose login differs only in case replaces the user, on
// every backend.
TEST_P(CaixaDoLogin, ALoginThatDiffersOnlyInCaseNamesTheSameUser) {
  {
    const auto banco =
        appserver::AbreBanco(FBanco, appserver::TBancoDados::TModo::bmAbrirExistente);
    appserver::GravaUsuario(*banco, {"inês", "outra-senha-longa", "Inês Prado Lima", -1, 1000});
  }
  EXPECT_EQ(ColunaDoBanco(FBanco, "SELECT login FROM usuarios WHERE nome LIKE 'Inês%'"),
            std::vector<std::string>{"INÊS"});
  remote::TDataModulo dataModulo(FServidor->Configuracao());
  remote::TSMRotulixClient proxy(dataModulo.SQLConexaoDataSnapQueltDrevik);
  EXPECT_EQ(proxy.BuscaProfessor("INÊS", kSenha), "");
  EXPECT_EQ(proxy.BuscaProfessor("Inês", "outra-senha-longa"), "Inês Prado Lima");
}

ROTULIX_EM_CADA_BACKEND(CaixaDoLogin);

}  // namespace
}  // namespace rotulix::test
