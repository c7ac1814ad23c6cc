/*
 * Stores a JPEG file as the school's logo. The file is read whole before the database is opened,
 * so an unreadable path creates no database.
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
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::appserver {

int VerboSetLogo(CLI::App& verbo) {
  const TArgumentos argumentos(verbo);
  const auto caminho = argumentos.Valor("FILE.jpg");
  // Binary mode keeps the bytes as they are where text mode would translate line ends.
  std::ifstream arquivo(caminho, std::ios::binary);
  if (!arquivo) throw std::runtime_error(platform::FormatText(_("cannot read {0}"), caminho));
  // The empty braces make the end-of-stream iterator.
  const std::string jpeg(std::istreambuf_iterator<char>(arquivo), {});
  const auto banco = AbreBanco(argumentos.Valor("DB"), TBancoDados::TModo::bmCriarSeFaltar);
  PreparaEsquema(*banco);
  GravaLogotipo(*banco, jpeg);
  if (!argumentos.Quieto()) std::cout << platform::FormatText(_("Logo saved ({0} bytes)."), jpeg.size()) << "\n";
  return kSaidaOk;
}

}  // namespace rotulix::appserver
