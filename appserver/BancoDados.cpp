/*
 * Passes bound values on to the backend's statement, returning the same object so that calls can
 * be chained, and ties a transaction to a scope.
 */
#include "appserver/BancoDados.h"

namespace rotulix::appserver {

TComandoSql& TComandoSql::Liga(int posicao, std::int64_t valor) {
  FComando.Liga(posicao, valor);
  return *this;
}

TComandoSql& TComandoSql::Liga(int posicao, std::string_view texto) {
  FComando.Liga(posicao, texto);
  return *this;
}

TComandoSql& TComandoSql::LigaBlob(int posicao, std::string_view bytes) {
  FComando.LigaBlob(posicao, bytes);
  return *this;
}

TComandoSql& TComandoSql::LigaNulo(int posicao) {
  FComando.LigaNulo(posicao);
  return *this;
}

TComandoSql& TComandoSql::LigaSeExistir(const char* nome, std::int64_t valor) {
  // Lets one caller serve statements with and without the parameter.
  if (const int posicao = Posicao(nome); posicao > 0) Liga(posicao, valor);
  return *this;
}

void TComandoSql::Executa() {
  while (Passo()) {
  }
}

TTransacao::TTransacao(TBancoDados& banco) : FBanco(banco) {
  // If this throws, the object was never built and its destructor does not attempt a rollback.
  FBanco.Inicia();
}

TTransacao::~TTransacao() {
  if (!FAtiva) return;
  try {
    FBanco.Desfaz();
  } catch (const EBancoDados&) {
    // Nothing more can be done; the database rolls back when the connection closes.
  }
}

void TTransacao::Confirma() {
  FBanco.Confirma();
  // Reached only when COMMIT succeeded; after a failed one the destructor still rolls back.
  FAtiva = false;
}

}  // namespace rotulix::appserver
