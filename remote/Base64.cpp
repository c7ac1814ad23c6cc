/*
 * Converts between raw bytes and base64 text, handling three bytes and four characters at a time
 * through a 24-bit group. Encoding takes the group apart in 6-bit steps with kAlfabeto; decoding
 * puts it together again with the reverse table built from that same alphabet. Decoding is strict,
 * so line breaks and spaces make the whole text invalid.
 */
#include "remote/Base64.h"

#include <array>
#include <cstdint>

namespace rotulix::remote {
namespace {

constexpr std::string_view kAlfabeto =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int, 256> TabelaInversa() {
  std::array<int, 256> tabela{};
  // -1 marks bytes outside the alphabet, since 0 is the value of 'A'.
  tabela.fill(-1);
  for (std::size_t i = 0; i < kAlfabeto.size(); ++i) {
    tabela[static_cast<unsigned char>(kAlfabeto[i])] = static_cast<int>(i);
  }
  return tabela;
}

constexpr auto kInversa = TabelaInversa();

}  // namespace

std::string CodificaBase64(std::string_view bytes) {
  std::string saida;
  saida.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t grupo = (std::uint32_t(std::uint8_t(bytes[i])) << 16) |
                                (std::uint32_t(std::uint8_t(bytes[i + 1])) << 8) |
                                std::uint32_t(std::uint8_t(bytes[i + 2]));
    for (int deslocamento = 18; deslocamento >= 0; deslocamento -= 6) {
      saida += kAlfabeto[(grupo >> deslocamento) & 0x3F];
    }
  }
  const std::size_t resto = bytes.size() - i;
  // The missing bytes count as zero bits: the single byte 4D gives the values 19 and 16, thus
  // "TQ==".
  if (resto > 0) {
    std::uint32_t grupo = std::uint32_t(std::uint8_t(bytes[i])) << 16;
    if (resto == 2) grupo |= std::uint32_t(std::uint8_t(bytes[i + 1])) << 8;
    saida += kAlfabeto[(grupo >> 18) & 0x3F];
    saida += kAlfabeto[(grupo >> 12) & 0x3F];
    saida += resto == 2 ? kAlfabeto[(grupo >> 6) & 0x3F] : '=';
    saida += '=';
  }
  return saida;
}

std::optional<std::string> DecodificaBase64(std::string_view texto) {
  // An empty text passes and decodes to an empty string, not to nothing.
  if (texto.size() % 4 != 0) return std::nullopt;
  std::string saida;
  saida.reserve(texto.size() / 4 * 3);
  for (std::size_t i = 0; i < texto.size(); i += 4) {
    const bool ultimo = i + 4 == texto.size();
    int enchimento = 0;
    std::uint32_t grupo = 0;
    for (std::size_t j = 0; j < 4; ++j) {
      const char c = texto[i + j];
      // Padding may stand only in the last two places of the last group; elsewhere '=' has no
      // table entry and is refused below.
      if (c == '=' && ultimo && j >= 2) {
        ++enchimento;
        grupo <<= 6;
        continue;
      }
      const int valor = kInversa[static_cast<unsigned char>(c)];
      // A character after padding, as in "TQ=A", is refused too.
      if (valor < 0 || enchimento > 0) return std::nullopt;
      grupo = (grupo << 6) | std::uint32_t(valor);
    }
    saida += char((grupo >> 16) & 0xFF);
    // Each '=' stands for one byte that was not there: "TQ==" yields one byte.
    if (enchimento < 2) saida += char((grupo >> 8) & 0xFF);
    if (enchimento < 1) saida += char(grupo & 0xFF);
  }
  return saida;
}

}  // namespace rotulix::remote
