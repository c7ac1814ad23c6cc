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

namespace rotulix::appserver {

int VerboInitDemo(CLI::App& verbo) {
  const TArgumentos argumentos(verbo);
  const std::string endereco = argumentos.Valor("DB");
  if (!EnderecoPostgres(endereco) && std::filesystem::exists(endereco)) {
    throw std::runtime_error(endereco + " already exists; the demo school needs a new file");
  }
  const auto banco = AbreBanco(endereco, TBancoDados::TModo::bmCriarSeFaltar);
  if (PreparaEsquema(*banco) != 0) {
    throw std::runtime_error(EnderecoParaMostrar(endereco) +
                             " already holds a school; the demo school needs an empty database");
  }
  const auto usuarios =
      CriaEscolaDemo(*banco, [](std::string_view) { return GeraSenhaAleatoria(); });
  // The users' lines are what the verb makes, shown once: --quiet keeps them.
  if (!argumentos.Quieto()) {
    std::cout << "Demo school created in " << EnderecoParaMostrar(endereco) << ".\n"
              << "Demo users (the passwords are shown only now; keep them):\n";
  }
  for (const auto& usuario : usuarios) {
    std::cout << "  " << std::left << std::setw(16) << usuario.Login << std::setw(18) << usuario.Senha
              << (usuario.IdProfessor < 0 ? "staff, sees every class"
                                          : "teacher " + std::to_string(usuario.IdProfessor) + " (" +
                                                usuario.Nome + ")")
              << "\n";
  }
  return kSaidaOk;
}

}  // namespace rotulix::appserver
