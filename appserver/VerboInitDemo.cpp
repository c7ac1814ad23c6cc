/*
 * Creates a demo school in an empty database and prints its users with their new passwords. Two
 * checks guard existing data: one on the file before it is opened, one on the schema version found
 * inside.
 */
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <stdexcept>

#include "appserver/AberturaDeBanco.h"
#include "appserver/Argumentos.h"
#include "appserver/EscolaDemo.h"
#include "appserver/Esquema.h"
#include "appserver/HashSenha.h"
#include "appserver/Verbos.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::appserver {

int VerboInitDemo(CLI::App& verbo) {
  const TArgumentos argumentos(verbo);
  const std::string endereco = argumentos.Valor("DB");
  // Must come before AbreBanco, which creates a missing file. A PostgreSQL address is no path, so
  // only the schema check below covers it.
  if (!EnderecoPostgres(endereco) && std::filesystem::exists(endereco)) {
    throw std::runtime_error(
        platform::FormatText(_("{0} already exists; the demo school needs a new file"), endereco));
  }
  const auto banco = AbreBanco(endereco, TBancoDados::TModo::bmCriarSeFaltar);
  // The result is the schema version found before the call; 0 means there was none.
  if (PreparaEsquema(*banco) != 0) {
    throw std::runtime_error(platform::FormatText(
        _("{0} already holds a school; the demo school needs an empty database"),
        EnderecoParaMostrar(endereco)));
  }
  // The callback ignores its argument, so each call draws a fresh random password.
  const auto usuarios =
      CriaEscolaDemo(*banco, [](std::string_view) { return GeraSenhaAleatoria(); });
  // The users' lines are what the verb makes, shown once: --quiet keeps them.
  if (!argumentos.Quieto()) {
    std::cout << platform::FormatText(_("Demo school created in {0}."), EnderecoParaMostrar(endereco))
              << "\n"
              << _("Demo users (the passwords are shown only now; keep them):") << "\n";
  }
  for (const auto& usuario : usuarios) {
    // setw holds for the next item only, so each column sets its own; a longer login is printed
    // whole and shifts the rest.
    std::cout << "  " << std::left << std::setw(16) << usuario.Login << std::setw(18) << usuario.Senha
              << (usuario.IdProfessor < 0
                      ? std::string(_("staff, sees every class"))
                      : platform::FormatText(_("teacher {0} ({1})"), usuario.IdProfessor, usuario.Nome))
              << "\n";
  }
  return kSaidaOk;
}

}  // namespace rotulix::appserver
