/*
 * Brings the schema of an existing database up to the current version and reports what was done.
 * PreparaEsquema does the upgrade and returns the version it found, so the message compares that
 * earlier version with the current one.
 */
#include <iostream>
#include <stdexcept>

#include "appserver/AberturaDeBanco.h"
#include "appserver/Argumentos.h"
#include "appserver/Esquema.h"
#include "appserver/Verbos.h"

namespace rotulix::appserver {

int VerboMigrate(const TArgs& args) {
  const TArgumentos argumentos(args, {"--db"});
  const auto endereco = argumentos.Opcao("--db");
  if (!endereco || !argumentos.Posicionais().empty())
    throw std::invalid_argument("--db DB is required");
  // Opens without creating, so a mistyped name does not become a new, empty database.
  const auto banco = AbreBanco(*endereco, TBancoDados::TModo::bmAbrirExistente);
  const int anterior = PreparaEsquema(*banco);
  if (anterior == kVersaoEsquema) {
    std::cout << "The schema is at version " << kVersaoEsquema << " already.\n";
  } else {
    std::cout << "Schema upgraded from version " << anterior << " to " << kVersaoEsquema << ".\n";
  }
  return kSaidaOk;
}

}  // namespace rotulix::appserver
