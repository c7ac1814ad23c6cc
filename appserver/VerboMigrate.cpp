/*
 * Brings an existing database to the current schema version and says what changed. The upgrade
 * itself happens in PreparaEsquema; the rest is reporting.
 */
#include <iostream>
#include <stdexcept>

#include "appserver/AberturaDeBanco.h"
#include "appserver/Argumentos.h"
#include "appserver/Esquema.h"
#include "appserver/Verbos.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::appserver {

int VerboMigrate(CLI::App& verbo) {
  const TArgumentos argumentos(verbo);
  const auto banco = AbreBanco(argumentos.Valor("--db"), TBancoDados::TModo::bmAbrirExistente);
  // Returns the version before the upgrade, so equality with kVersaoEsquema below means nothing
  // had to be done.
  const int anterior = PreparaEsquema(*banco);
  if (argumentos.Quieto()) return kSaidaOk;
  if (anterior == kVersaoEsquema) {
    std::cout << platform::FormatText(_("The schema is at version {0} already."), kVersaoEsquema) << "\n";
  } else {
    std::cout << platform::FormatText(_("Schema upgraded from version {0} to {1}."), anterior, kVersaoEsquema)
              << "\n";
  }
  return kSaidaOk;
}

}  // namespace rotulix::appserver
