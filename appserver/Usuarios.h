#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "appserver/HashSenha.h"

namespace rotulix::appserver {

class TBancoDados;

// A user as a session sees it once signed in.
struct TUsuario {
  std::string Login;
  std::string Nome;
  int IdProfessor = -1;  // -1: staff, who see every class
};

// What a password check needs: the user and the stored hash.
struct TCredenciais {
  TUsuario Usuario;
  std::string Hash;
};

// Passwords shorter than this (in characters) are refused wherever a
// password is set.
inline constexpr std::size_t kTamanhoMinimoSenha = 10;

struct TNovoUsuario {
  std::string Login;
  std::string Senha;
  std::string Nome;
  int IdProfessor = -1;
  int Iteracoes = kIteracoesPadrao;
};

// What logins are compared by: the Unicode lower case of the login in
// normalisation form C, so "JOSÉ.Silva", "josé.silva" and a "JOSÉ" typed
// with a combining accent name one user on every backend.
std::string ChaveDeLogin(std::string_view login);

// Adds or replaces a user; a teacher identifier must name an existing
// teacher and the password must have at least kTamanhoMinimoSenha
// characters. Raises EBancoDados otherwise.
void GravaUsuario(TBancoDados& banco, const TNovoUsuario& usuario);

// The user and stored hash of a login; nothing when no such login exists.
// Reading is quick; the slow check of the password is left to the caller.
std::optional<TCredenciais> BuscaCredenciais(TBancoDados& banco, std::string_view login);

// A hash in the stored form that no password is known for, with the
// iteration count of the stored users (the default when there are none):
// checking a password against it takes as long as against a real user's.
std::string HashFicticio(TBancoDados& banco);

}  // namespace rotulix::appserver
