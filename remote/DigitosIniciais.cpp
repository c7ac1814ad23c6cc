/*
 * Converts text to a 32-bit integer, first as a strict whole number and otherwise from its leading
 * digits.
 */
#include "remote/DigitosIniciais.h"

#include <charconv>
#include <limits>

namespace rotulix::remote {
namespace {

// A whole number: an optional "-" and decimal digits, nothing else.
bool NumeroInteiro(std::string_view texto, std::int32_t& valor) {
  const char* fim = texto.data() + texto.size();
  const auto [ptr, ec] = std::from_chars(texto.data(), fim, valor);
  return !texto.empty() && ec == std::errc() && ptr == fim;
}

std::int32_t DigitosDoInicio(std::string_view texto) {
  std::int64_t valor = 0;
  for (const char c : texto) {
    if (c < '0' || c > '9') break;
    const std::int64_t proximo = valor * 10 + (c - '0');
    // Tested in 64 bits before storing: "99999999999" stops at 999999999, as a tenth digit would
    // pass 2147483647.
    if (proximo > std::numeric_limits<std::int32_t>::max()) break;
    valor = proximo;
  }
  return static_cast<std::int32_t>(valor);
}

}  // namespace

std::int32_t InteiroDosDigitosIniciais(std::string_view texto) {
  std::int32_t valor = 0;
  if (NumeroInteiro(texto, valor)) return valor;
  // "12a" gives 12 here; "-5x" gives 0, since the sign is not a digit.
  return DigitosDoInicio(texto);
}

}  // namespace rotulix::remote
