#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "remote/Protocol.h"

namespace rotulix::remote {

using TCabecalhoQuadro = std::array<std::uint8_t, kFrameHeaderSize>;

// The length prefix of a frame with that many payload bytes.
TCabecalhoQuadro CabecalhoDoQuadro(std::size_t tamanho);

// The payload length announced by a header.
std::size_t TamanhoDoQuadro(const TCabecalhoQuadro& cabecalho);

// Header and payload in one buffer, ready to be written.
std::string MontaQuadro(std::string_view conteudo);

}  // namespace rotulix::remote
