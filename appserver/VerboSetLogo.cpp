/*
 * Stores a file's bytes as the database's logo. The file is read whole before the database is
 * opened or created, so an unreadable path leaves no new database behind.
 */
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>

#include "appserver/AberturaDeBanco.h"
#include "appserver/Argumentos.h"
#include "appserver/Esquema.h"
#include "appserver/Logotipo.h"
#include "appserver/Verbos.h"

namespace rotulix::appserver {

int VerboSetLogo(const TArgs& args) {
  const TArgumentos argumentos(args, {});
  // main answers invalid_argument with the usage line and kSaidaUso, but a runtime_error only with
  // its message and kSaidaFalha.
  if (argumentos.Posicionais().size() != 2) throw std::invalid_argument("DB and FILE.jpg are required");
  std::ifstream arquivo(argumentos.Posicionais()[1], std::ios::binary);
  if (!arquivo) throw std::runtime_error("cannot read " + argumentos.Posicionais()[1]);
  const std::string jpeg(std::istreambuf_iterator<char>(arquivo), {});
  const auto banco = AbreBanco(argumentos.Posicionais()[0], TBancoDados::TModo::bmCriarSeFaltar);
  PreparaEsquema(*banco);
  GravaLogotipo(*banco, jpeg);
  std::cout << "Logo saved (" << jpeg.size() << " bytes).\n";
  return kSaidaOk;
}

}  // namespace rotulix::appserver
