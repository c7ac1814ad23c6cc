/*
 * Shortens a long value for an error message, cutting it between characters.
 */
#include "appserver/ValorMostrado.h"

namespace rotulix::appserver {
namespace {

bool Continuacao(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

std::string ValorMostrado(std::string_view valor) {
  if (valor.size() <= kMaiorValorMostrado) return std::string(valor);
  // valor[corte] is the first byte dropped: while it continues a character, the cut moves back
  // towards that character's lead byte.
  auto corte = kMaiorValorMostrado;
  while (corte > 0 && Continuacao(valor[corte])) --corte;
  return std::string(valor.substr(0, corte)) + "…";
}

}  // namespace rotulix::appserver
