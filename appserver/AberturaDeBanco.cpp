/*
 * Chooses the database backend by the address's scheme prefix and masks passwords for display,
 * with the same case-sensitive prefix test deciding both, so an address opened as SQLite is also
 * shown unchanged.
 */
#include "appserver/AberturaDeBanco.h"

#include <regex>

#include "appserver/BancoPostgres.h"
#include "appserver/BancoSqlite.h"

namespace rotulix::appserver {

bool EnderecoPostgres(std::string_view endereco) {
  return endereco.starts_with("postgresql://") || endereco.starts_with("postgres://");
}

std::unique_ptr<TBancoDados> AbreBanco(const std::string& endereco, TBancoDados::TModo modo,
                                       std::chrono::milliseconds tempoLimite) {
  if (EnderecoPostgres(endereco)) return std::make_unique<TBancoPostgres>(endereco, tempoLimite);
  return std::make_unique<TBancoSqlite>(endereco, modo);
}

std::string EnderecoParaMostrar(std::string_view endereco) {
  if (!EnderecoPostgres(endereco)) return std::string(endereco);
  // user:password@ in the authority, password=... among the parameters.
  static const std::regex kSenhaNaAutoridade(R"(^(postgres(ql)?://[^/@:?]*):[^/@?]*@)");
  static const std::regex kSenhaNoParametro(R"(([?&]password=)[^&]*)");
  std::string texto = std::regex_replace(std::string(endereco), kSenhaNaAutoridade, "$1:***@");
  return std::regex_replace(texto, kSenhaNoParametro, "$1***");
}

}  // namespace rotulix::appserver
