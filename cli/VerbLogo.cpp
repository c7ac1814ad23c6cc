#ifdef ROTULIX_HAVE_APP
#include <fstream>
#include <iostream>
#include <stdexcept>

#include "app/escola/ServicoEscola.h"
#include "cli/ServerSignIn.h"
#include "cli/VerbRegistry.h"
#include "platform/text/TerminalText.h"

namespace rotulix::cli {
namespace {

int RunLogo(const std::vector<std::string>& args) {
  const TOpcoesServidorCli opcoes(args, {"--out"});
  const auto saida = opcoes.Obrigatoria("--out");
  auto dataModulo = EntraNoServidor(opcoes);
  const auto bytes = app::TServicoEscola(*dataModulo).Logotipo();
  if (bytes.empty()) throw std::runtime_error("o servidor não tem logotipo");
  std::ofstream destino(saida, std::ios::binary | std::ios::trunc);
  destino.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!destino.flush()) throw std::runtime_error("não foi possível gravar " + saida);
  std::cout << "Logo written to " << platform::EscapeForTerminal(saida) << " (" << bytes.size()
            << " bytes).\n";
  return kExitOk;
}

const VerbRegistration kLogo{{"logo", std::string("logo ") + kUsoServidor + " --out FILE.jpg",
                              "Save the institution's logo from the application server.", RunLogo}};

}  // namespace
}  // namespace rotulix::cli
#endif
