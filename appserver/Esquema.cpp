/*
 * Brings a database to the schema version this server knows, or refuses it. Creating and upgrading
 * share one path, which locks the schema, runs the missing steps, records the new version and
 * confirms the transaction last. The plain check reads the version and changes nothing.
 */
#include "appserver/Esquema.h"

#include <string>

#include "appserver/BancoDados.h"

namespace rotulix::appserver {
namespace {

void RecusaMaisNovo(int versao) {
  if (versao > kVersaoEsquema) {
    throw EBancoDados("o banco de dados tem o esquema " + std::to_string(versao) +
                      ", mais novo que o deste rotulix-server (" + std::to_string(kVersaoEsquema) +
                      "); atualize o programa");
  }
}

int Prepara(TBancoDados& banco, bool criar) {
  TTransacao transacao(banco);
  // Taken before the version is read; otherwise two servers starting together could both see the
  // old version and run the same steps.
  banco.TravaEsquema();
  const int anterior = banco.VersaoEsquema();
  RecusaMaisNovo(anterior);
  if (anterior < 0 || (anterior == 0 && !criar)) {
    throw EBancoDados("o banco de dados não tem o esquema do rotulix-server (versão " +
                      std::to_string(anterior) + ")");
  }
  const auto& passos = banco.PassosDoEsquema();
  // passos[n] leads from version n to n + 1: a database at 0 runs both steps, one at 1 only
  // passos[1]. An empty step runs no SQL but still counts.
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
    throw EBancoDados("o banco de dados não tem o esquema do rotulix-server (versão " +
                      std::to_string(versao) + ", esperada " + std::to_string(kVersaoEsquema) +
                      "); rode rotulix-server migrate");
  }
}

}  // namespace rotulix::appserver
