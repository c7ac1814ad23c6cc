#include "appserver/Esquema.h"

#include <string>

#include "appserver/BancoDados.h"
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
