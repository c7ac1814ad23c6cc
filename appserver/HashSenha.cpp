/*
 * Turns passwords into salted PBKDF2 texts with OpenSSL, checks candidates against such texts, and
 * makes up random passwords. A check reads the iteration count, the salt and the hash length back
 * from the stored text, so one made with another count still verifies. OpenSSL failures are raised
 * as std::runtime_error, while a malformed stored text simply fails to verify.
 */
#include "appserver/HashSenha.h"

#include <charconv>
#include <stdexcept>
#include <vector>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "remote/Base64.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::appserver {
namespace {

constexpr std::string_view kPrefixo = "pbkdf2-sha256";
constexpr std::size_t kTamanhoSal = 16;
constexpr std::size_t kTamanhoHash = 32;

std::string BytesAleatorios(std::size_t quantidade) {
  std::string bytes(quantidade, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(quantidade)) !=
      1) {
    throw std::runtime_error(_("random number generator unavailable"));
  }
  return bytes;
}

std::string Deriva(std::string_view senha, std::string_view sal, int iteracoes,
                   std::size_t tamanho) {
  std::string chave(tamanho, '\0');
  if (PKCS5_PBKDF2_HMAC(senha.data(), static_cast<int>(senha.size()),
                        reinterpret_cast<const unsigned char*>(sal.data()),
                        static_cast<int>(sal.size()), iteracoes, EVP_sha256(),
                        static_cast<int>(tamanho),
                        reinterpret_cast<unsigned char*>(chave.data())) != 1) {
    throw std::runtime_error(_("PBKDF2 failed"));
  }
  return chave;
}

// Keeps empty pieces: "a$$b" gives "a", "" and "b", and an empty text gives one empty part. The
// views point into the caller's text, which must outlive them.
std::vector<std::string_view> Partes(std::string_view texto) {
  std::vector<std::string_view> partes;
  std::size_t inicio = 0;
  for (std::size_t fim; (fim = texto.find('$', inicio)) != std::string_view::npos;
       inicio = fim + 1) {
    partes.push_back(texto.substr(inicio, fim - inicio));
  }
  partes.push_back(texto.substr(inicio));
  return partes;
}

}  // namespace

std::string GeraHashSenha(std::string_view senha, int iteracoes) {
  const auto sal = BytesAleatorios(kTamanhoSal);
  const auto hash = Deriva(senha, sal, iteracoes, kTamanhoHash);
  return std::string(kPrefixo) + "$" + std::to_string(iteracoes) + "$" +
         remote::CodificaBase64(sal) + "$" + remote::CodificaBase64(hash);
}

std::optional<int> IteracoesDoHash(std::string_view hashArmazenado) {
  const auto partes = Partes(hashArmazenado);
  if (partes.size() != 4 || partes[0] != kPrefixo) return std::nullopt;
  int iteracoes = 0;
  const auto [ptr, ec] =
      std::from_chars(partes[1].data(), partes[1].data() + partes[1].size(), iteracoes);
  // from_chars stops at the first character that is not a digit, so "600x" leaves ptr short of the
  // end and is refused, as are overflow, zero and negative counts.
  if (ec != std::errc() || ptr != partes[1].data() + partes[1].size() || iteracoes < 1)
    return std::nullopt;
  return iteracoes;
}

bool ConfereSenha(std::string_view senha, std::string_view hashArmazenado) {
  const auto iteracoes = IteracoesDoHash(hashArmazenado);
  if (!iteracoes) return false;
  // IteracoesDoHash has already accepted the text, so there are exactly four parts to index.
  const auto partes = Partes(hashArmazenado);
  const auto sal = remote::DecodificaBase64(partes[2]);
  const auto esperado = remote::DecodificaBase64(partes[3]);
  // An empty hash must be refused here, because comparing zero bytes would report a match for
  // every password.
  if (!sal || !esperado || esperado->empty()) return false;
  const auto calculado = Deriva(senha, *sal, *iteracoes, esperado->size());
  return CRYPTO_memcmp(calculado.data(), esperado->data(), esperado->size()) == 0;
}

std::string GeraSenhaAleatoria(int tamanho) {
  // Letters and digits without look-alikes (0/O, 1/l/I).
  constexpr std::string_view kSimbolos =
      "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  std::string senha;
  while (static_cast<int>(senha.size()) < tamanho) {
    for (const unsigned char byte : BytesAleatorios(32)) {
      // Rejection sampling keeps every symbol equally likely.
      if (byte >= 256 - 256 % kSimbolos.size()) continue;
      // With 57 symbols, bytes from 228 up are dropped and each symbol is reached by exactly 4 of
      // the remaining values; byte 60 gives index 3, "d".
      senha += kSimbolos[byte % kSimbolos.size()];
      if (static_cast<int>(senha.size()) == tamanho) break;
    }
  }
  return senha;
}

}  // namespace rotulix::appserver
