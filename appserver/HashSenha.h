#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rotulix::appserver {

// PBKDF2-HMAC-SHA256 (RFC 8018) with a random 16-byte salt. The stored text
// carries the iteration count, so old hashes keep verifying when the
// default grows: "pbkdf2-sha256$ITERATIONS$SALT$HASH" (base64 parts).
inline constexpr int kIteracoesPadrao = 600000;

std::string GeraHashSenha(std::string_view senha, int iteracoes = kIteracoesPadrao);

// The iteration count of a stored hash; nothing when it is malformed.
std::optional<int> IteracoesDoHash(std::string_view hashArmazenado);

// Compares in constant time; false for a malformed stored text.
bool ConfereSenha(std::string_view senha, std::string_view hashArmazenado);

// A random password of letters and digits, for new demo users.
std::string GeraSenhaAleatoria(int tamanho = 14);

}  // namespace rotulix::appserver
