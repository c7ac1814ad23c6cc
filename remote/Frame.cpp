/*
 * Writes and reads the big-endian length prefix that precedes a payload.
 */
#include "remote/Frame.h"

namespace rotulix::remote {

TCabecalhoQuadro CabecalhoDoQuadro(std::size_t tamanho) {
  const auto n = static_cast<std::uint32_t>(tamanho);
  // Highest byte first: 300 becomes 0, 0, 1, 44. The length must fit in 32 bits.
  return {std::uint8_t(n >> 24), std::uint8_t(n >> 16), std::uint8_t(n >> 8), std::uint8_t(n)};
}

std::size_t TamanhoDoQuadro(const TCabecalhoQuadro& cabecalho) {
  // Widening before the shift keeps a high first byte out of an int's sign bit.
  return (std::size_t(cabecalho[0]) << 24) | (std::size_t(cabecalho[1]) << 16) |
         (std::size_t(cabecalho[2]) << 8) | std::size_t(cabecalho[3]);
}

std::string MontaQuadro(std::string_view conteudo) {
  const auto cabecalho = CabecalhoDoQuadro(conteudo.size());
  std::string quadro(cabecalho.begin(), cabecalho.end());
  quadro.append(conteudo);
  return quadro;
}

}  // namespace rotulix::remote
