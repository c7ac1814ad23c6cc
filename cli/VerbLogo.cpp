/*
 * Saves the school's logo from the application server to the file named with --out. DeclareLogo
 * ties the options to a struct shared with the closure it returns, and that closure runs RunLogo.
 * The whole logo is held in memory before the destination is opened, so a failed sign-in or
 * download leaves an existing file as it was.
 */
#ifdef ROTULIX_HAVE_APP
#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include "app/escola/ServicoEscola.h"
#include "cli/ServerSignIn.h"
#include "cli/VerbRegistry.h"
#include "platform/text/TerminalText.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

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
  // This test must stay ahead of the ofstream, whose trunc mode would empty an existing file.
  if (bytes.empty()) throw std::runtime_error(_("the server has no logo"));
  std::ofstream destino(saida, std::ios::binary | std::ios::trunc);
  destino.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open or write leaves the stream in a failed state, and flush pushes out what is still
  // buffered, so this one test covers all three.
  if (!destino.flush()) {
    throw std::runtime_error(platform::FormatText(_("could not write {0}"), saida));
  }
  // The byte count is passed twice: to P_ to choose the singular or plural text, and to FormatText
  // to fill {1}.
  std::cout << platform::FormatText(P_("Logo written to {0} ({1} byte).",
                                       "Logo written to {0} ({1} bytes).", bytes.size()),
                                    platform::EscapeForTerminal(saida), bytes.size())
            << "\n";
  return kExitOk;
}

VerbRun DeclareLogo(CLI::App& verbo) {
  auto opcoes = std::make_shared<TOpcoesLogo>();
  DeclaraOpcoesServidor(verbo, opcoes->servidor, true);
  verbo.add_option("--out", opcoes->saida, _("Where to write the logo"))
      ->required()
      ->type_name(N_("FILE.jpg"));
  DeclareQuiet(verbo, opcoes->quieto, _("Print no warning lines"));
  return [opcoes] { return RunLogo(*opcoes); };
}

const VerbRegistration kLogo{{"logo",
                              [] {
                                return platform::FormatText(
                                    _("logo {0} --out FILE.jpg [-q|--quiet]"), _(kUsoServidor));
                              },
                              N_("Save the institution's logo from the application server."),
                              DeclareLogo, RecusaSenhaNaLinha}};

}  // namespace
}  // namespace rotulix::cli
#endif
