#pragma once

#include <optional>
#include <string>

namespace rotulix::remote {

// Where a password may come from; never from the command line, where other
// users of the machine could read it.
struct TOrigemSenha {
  std::optional<std::string> Arquivo;  // first line of this file
  const char* VariavelDeAmbiente = "ROTULIX_PASSWORD";
  std::string Pergunta = "Senha: ";  // prompt on the terminal, echo off
};

// Reads the password from the file when one is named, else from the
// environment variable when it is set, else from the terminal. Raises
// std::runtime_error when none of them gives one.
std::string LeSenha(const TOrigemSenha& origem);

}  // namespace rotulix::remote
