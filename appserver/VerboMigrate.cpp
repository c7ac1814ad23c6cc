#include <iostream>
#include <stdexcept>

#include "appserver/AberturaDeBanco.h"
#include "appserver/Argumentos.h"
#include "appserver/Esquema.h"
#include "appserver/Verbos.h"

namespace rotulix::appserver {

int VerboMigrate(CLI::App& verbo) {
  const TArgumentos argumentos(verbo);
  const auto banco = AbreBanco(argumentos.Valor("--db"), TBancoDados::TModo::bmAbrirExistente);
  const int anterior = PreparaEsquema(*banco);
  if (argumentos.Quieto()) return kSaidaOk;
  if (anterior == kVersaoEsquema) {
    std::cout << "The schema is at version " << kVersaoEsquema << " already.\n";
  } else {
    std::cout << "Schema upgraded from version " << anterior << " to " << kVersaoEsquema << ".\n";
  }
  return kSaidaOk;
}

}  // namespace rotulix::appserver
