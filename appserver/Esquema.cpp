#include "appserver/Esquema.h"

#include <string>
#include <vector>

#include "appserver/BancoDados.h"
#include "appserver/Usuarios.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::appserver {
namespace {

void RecusaMaisNovo(int versao) {
  if (versao > kVersaoEsquema) {
    throw EBancoDados(platform::FormatText(
        _("the database has schema {0}, newer than this rotulix-server's ({1}); upgrade the "
          "program"),
        versao, kVersaoEsquema));
  }
}

// The login keys of the users a version 2 database holds, computed here
// (SQL has no lower case that is the same on both backends), then made
// unique: two logins that only a Unicode lower case tells apart stop the
// upgrade.
void ChaveiaLogins(TBancoDados& banco) {
  std::vector<std::string> logins;
  {
    auto comando = banco.Comando("SELECT login FROM usuarios");
    while (comando.Passo()) logins.push_back(comando.ColunaTexto(0));
  }
  for (const auto& login : logins) {
    banco.Comando("UPDATE usuarios SET login_chave = ?1 WHERE login = ?2")
        .Liga(1, ChaveDeLogin(login))
        .Liga(2, login)
        .Executa();
  }
  banco.ExecutaFixo("CREATE UNIQUE INDEX usuarios_login_chave ON usuarios (login_chave)");
}

// What a step needs beyond its SQL, run right after it.
void Completa(TBancoDados& banco, int versaoAlcancada) {
  if (versaoAlcancada == 3) ChaveiaLogins(banco);
}

int Prepara(TBancoDados& banco, bool criar) {
  TTransacao transacao(banco);
  banco.TravaEsquema();
  const int anterior = banco.VersaoEsquema();
  RecusaMaisNovo(anterior);
  if (anterior < 0 || (anterior == 0 && !criar)) {
    throw EBancoDados(platform::FormatText(
        _("the database does not have rotulix-server's schema (version {0})"), anterior));
  }
  const auto& passos = banco.PassosDoEsquema();
  for (int versao = anterior; versao < kVersaoEsquema; ++versao) {
    if (*passos.at(static_cast<std::size_t>(versao)) != '\0') banco.ExecutaFixo(passos[versao]);
    Completa(banco, versao + 1);
  }
  if (anterior != kVersaoEsquema) banco.GravaVersaoEsquema(kVersaoEsquema);
  transacao.Confirma();
  return anterior;
}

}  // namespace

int PreparaEsquema(TBancoDados& banco) {
  return Prepara(banco, true);
}

int AtualizaEsquema(TBancoDados& banco) {
  return Prepara(banco, false);
}

void VerificaEsquema(TBancoDados& banco) {
  const int versao = banco.VersaoEsquema();
  RecusaMaisNovo(versao);
  if (versao != kVersaoEsquema) {
    throw EBancoDados(platform::FormatText(
        _("the database does not have rotulix-server's schema (version {0}, expected {1}); run "
          "rotulix-server migrate"),
        versao, kVersaoEsquema));
  }
}

}  // namespace rotulix::appserver
