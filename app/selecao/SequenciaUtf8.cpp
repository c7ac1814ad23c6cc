#include "app/selecao/SequenciaUtf8.h"

#include <array>
#include <cstdint>

namespace rotulix::app {

std::size_t TamanhoSequenciaUtf8(std::string_view texto, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(texto[i]); };
  if (at >= texto.size()) return 0;
  const unsigned char first = byte(at);
  if (first < 0x80) return 1;
  std::size_t size = 0;
  std::uint32_t code = 0;
  if (first >= 0xC2 && first <= 0xDF) {
    size = 2, code = first & 0x1Fu;
  } else if (first >= 0xE0 && first <= 0xEF) {
    size = 3, code = first & 0x0Fu;
  } else if (first >= 0xF0 && first <= 0xF4) {
    size = 4, code = first & 0x07u;
  } else {
    return 0;
  }
  if (at + size > texto.size()) return 0;
  for (std::size_t i = 1; i < size; ++i) {
    if ((byte(at + i) & 0xC0u) != 0x80u) return 0;
    code = (code << 6) | (byte(at + i) & 0x3Fu);
  }
  constexpr std::array<std::uint32_t, 5> kMenor = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kMenor[size] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return size;
}

bool Utf8Valido(std::string_view texto) {
  for (std::size_t at = 0; at < texto.size();) {
    const std::size_t tamanho = TamanhoSequenciaUtf8(texto, at);
    if (tamanho == 0) return false;
    at += tamanho;
  }
  return true;
}

std::size_t ContaCaracteresUtf8(std::string_view texto) {
  std::size_t caracteres = 0;
  for (unsigned char c : texto) caracteres += (c & 0xC0u) != 0x80u;
  return caracteres;
}

}  // namespace rotulix::app
