#pragma once

#include <cstdint>
#include <string>

namespace rotulix::test {

// PROXY protocol headers as a balancer writes them, naming a client
// (origem, an IPv4 or IPv6 address) that connected to destino (empty: the
// loopback address of origem's family).
std::string ProxyV1(const std::string& origem, const std::string& destino = "",
                    std::uint16_t portaOrigem = 40000, std::uint16_t portaDestino = 2017);
// Version 2, PROXY command over a stream; extras are appended after the
// addresses (TLVs) and counted in the length.
std::string ProxyV2(const std::string& origem, const std::string& destino = "",
                    std::uint16_t portaOrigem = 40000, std::uint16_t portaDestino = 2017,
                    const std::string& extras = "");
// Version 2's fixed part: signature, version and command, family and
// transport, and the length as given (which may lie).
std::string ProxyV2Cabecalho(std::uint8_t versaoComando, std::uint8_t familiaTransporte,
                             std::uint16_t tamanho);

}  // namespace rotulix::test
