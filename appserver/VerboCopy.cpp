#include <iostream>
#include <stdexcept>

#include "appserver/AberturaDeBanco.h"
#include "appserver/Argumentos.h"
#include "appserver/CopiaEscola.h"
#include "appserver/Verbos.h"

namespace rotulix::appserver {

int VerboCopy(CLI::App& verbo) {
  const TArgumentos argumentos(verbo);
  const auto origem = argumentos.Valor("--from");
  const auto destino = argumentos.Valor("--to");
  if (origem == destino) throw std::invalid_argument("--from and --to name the same database");
  const auto deOnde = AbreBanco(origem, TBancoDados::TModo::bmAbrirExistente);
  const auto paraOnde = AbreBanco(destino, TBancoDados::TModo::bmCriarSeFaltar);
  const auto contagens = CopiaEscola(*deOnde, *paraOnde, argumentos.Marcado("--replace"));
  if (argumentos.Quieto()) return kSaidaOk;
  std::cout << "Copied to " << EnderecoParaMostrar(destino) << ":";
  for (const auto& [tabela, linhas] : contagens) std::cout << " " << tabela << " " << linhas;
  std::cout << " (the same counts as the source).\n";
  return kSaidaOk;
}

}  // namespace rotulix::appserver
