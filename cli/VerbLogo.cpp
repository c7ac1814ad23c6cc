#ifdef ROTULIX_HAVE_APP
#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include "app/escola/ServicoEscola.h"
#include "cli/ServerSignIn.h"
#include "cli/VerbRegistry.h"
#include "platform/text/TerminalText.h"

namespace rotulix::cli {
namespace {

struct TOpcoesLogo {
  TOpcoesServidorCli servidor;
  std::string saida;
  bool quieto = false;
};

int RunLogo(const TOpcoesLogo& opcoes) {
  const std::string& saida = opcoes.saida;
  auto dataModulo = EntraNoServidor(opcoes.servidor);
  const auto bytes = app::TServicoEscola(*dataModulo).Logotipo();
  if (bytes.empty()) throw std::runtime_error("o servidor não tem logotipo");
  std::ofstream destino(saida, std::ios::binary | std::ios::trunc);
  destino.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!destino.flush()) throw std::runtime_error("não foi possível gravar " + saida);
  std::cout << "Logo written to " << platform::EscapeForTerminal(saida) << " (" << bytes.size()
            << " bytes).\n";
  return kExitOk;
}

VerbRun DeclareLogo(CLI::App& verbo) {
  auto opcoes = std::make_shared<TOpcoesLogo>();
  DeclaraOpcoesServidor(verbo, opcoes->servidor, true);
  verbo.add_option("--out", opcoes->saida, "Where to write the logo")
      ->required()
      ->type_name("FILE.jpg");
  DeclareQuiet(verbo, opcoes->quieto, "Print no warning lines");
  return [opcoes] { return RunLogo(*opcoes); };
}

const VerbRegistration kLogo{{"logo",
                              std::string("logo ") + kUsoServidor + " --out FILE.jpg [-q|--quiet]",
                              "Save the institution's logo from the application server.",
                              DeclareLogo, RecusaSenhaNaLinha}};

}  // namespace
}  // namespace rotulix::cli
#endif
