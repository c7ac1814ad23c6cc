/*
 * Parses the networks given to --trusted-proxy and tells whether a peer's address lies in one of
 * them. Bytes brings both address families to one 16-byte form, so parsing and matching need a
 * single prefix comparison. Bad configuration raises an exception, while a peer address that
 * cannot be read simply does not match.
 */
#include "appserver/RedesConfiaveis.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <stdexcept>

#include <arpa/inet.h>

#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::appserver {
namespace {

constexpr int kBitsMapeados = 96;

// An address as 16 bytes (IPv4 mapped) and how many of its bits are the
// IPv6 prefix of the mapping (96 for IPv4, 0 for IPv6).
std::optional<std::pair<std::array<std::uint8_t, 16>, int>> Bytes(std::string_view texto) {
  // inet_pton stops at the first NUL, so text with one inside would be judged by its beginning
  // alone.
  if (texto.find('\0') != std::string_view::npos || texto.size() > INET6_ADDRSTRLEN) return {};
  const std::string copia(texto);
  std::array<std::uint8_t, 16> bytes{};
  if (inet_pton(AF_INET6, copia.c_str(), bytes.data()) == 1) return {{bytes, 0}};
  std::array<std::uint8_t, 4> v4{};
  if (inet_pton(AF_INET, copia.c_str(), v4.data()) != 1) return {};
  bytes.fill(0);
  bytes[10] = bytes[11] = 0xFF;
  std::copy(v4.begin(), v4.end(), bytes.begin() + 12);
  return {{bytes, kBitsMapeados}};
}

// Compares whole bytes, then the rest under a mask: with 20 bits, two full bytes and the third
// under 0xF0. Zero bits match everything.
bool MesmoPrefixo(const std::array<std::uint8_t, 16>& a, const std::array<std::uint8_t, 16>& b,
                  int bits) {
  for (int i = 0; i < 16 && bits > 0; ++i, bits -= 8) {
    const std::uint8_t mascara = bits >= 8 ? 0xFF : static_cast<std::uint8_t>(0xFF << (8 - bits));
    if ((a[i] & mascara) != (b[i] & mascara)) return false;
  }
  return true;
}

std::string_view SemBrancos(std::string_view texto) {
  const auto inicio = texto.find_first_not_of(" \t");
  if (inicio == std::string_view::npos) return {};
  return texto.substr(inicio, texto.find_last_not_of(" \t") - inicio + 1);
}

[[noreturn]] void Recusa(std::string_view texto) {
  throw std::invalid_argument(platform::FormatText(
      _("--trusted-proxy: \"{0}\" is not an address or an ADDRESS/BITS network"),
      std::string(texto.substr(0, 60))));
}

}  // namespace

TRedeConfiavel InterpretaRedeConfiavel(std::string_view texto) {
  const auto barra = texto.find('/');
  const auto bytes = Bytes(texto.substr(0, barra));
  if (!bytes) Recusa(texto);
  const int maximo = 128 - bytes->second;
  int bits = maximo;
  if (barra != std::string_view::npos) {
    const auto numero = texto.substr(barra + 1);
    const auto fim = numero.data() + numero.size();
    const auto lido = std::from_chars(numero.data(), fim, bits);
    // Checking lido.ptr refuses trailing characters, as in "24x".
    if (numero.empty() || lido.ec != std::errc() || lido.ptr != fim || bits < 0 || bits > maximo)
      Recusa(texto);
  }
  TRedeConfiavel rede{bytes->first, bits + bytes->second};
  std::array<std::uint8_t, 16> limpa{};
  for (int i = 0; i < 16; ++i) limpa[i] = rede.Base[i];
  for (int bit = rede.Bits; bit < 128; ++bit) limpa[bit / 8] &= ~(0x80 >> (bit % 8));
  if (limpa != rede.Base) Recusa(texto);
  return rede;
}

std::vector<TRedeConfiavel> InterpretaRedesConfiaveis(std::string_view lista) {
  std::vector<TRedeConfiavel> redes;
  while (true) {
    const auto virgula = lista.find(',');
    // An empty item, as after a trailing comma, is refused, and so is an empty list.
    redes.push_back(InterpretaRedeConfiavel(SemBrancos(lista.substr(0, virgula))));
    if (virgula == std::string_view::npos) break;
    lista.remove_prefix(virgula + 1);
  }
  return redes;
}

bool EnderecoConfiavel(const std::vector<TRedeConfiavel>& redes, std::string_view endereco) {
  const auto bytes = Bytes(endereco);
  if (!bytes) return false;
  return std::any_of(redes.begin(), redes.end(), [&](const TRedeConfiavel& rede) {
    return MesmoPrefixo(rede.Base, bytes->first, rede.Bits);
  });
}

}  // namespace rotulix::appserver
