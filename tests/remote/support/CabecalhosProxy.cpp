#include "tests/remote/support/CabecalhosProxy.h"

#include <array>
#include <stdexcept>

#include <arpa/inet.h>

namespace rotulix::test {
namespace {

std::string Porta(std::uint16_t porta) {
  return {static_cast<char>(porta >> 8), static_cast<char>(porta & 0xFF)};
}

// The address's bytes and whether it is IPv6.
std::pair<std::string, bool> Bytes(const std::string& endereco) {
  std::array<unsigned char, 16> bytes{};
  if (inet_pton(AF_INET, endereco.c_str(), bytes.data()) == 1)
    return {std::string(bytes.begin(), bytes.begin() + 4), false};
  if (inet_pton(AF_INET6, endereco.c_str(), bytes.data()) == 1)
    return {std::string(bytes.begin(), bytes.end()), true};
  throw std::invalid_argument("endereço inválido: " + endereco);
}

std::string Destino(const std::string& origem, const std::string& destino) {
  if (!destino.empty()) return destino;
  return Bytes(origem).second ? "::1" : "127.0.0.1";
}

}  // namespace

std::string ProxyV1(const std::string& origem, const std::string& destino,
                    std::uint16_t portaOrigem, std::uint16_t portaDestino) {
  const bool v6 = Bytes(origem).second;
  return std::string("PROXY ") + (v6 ? "TCP6 " : "TCP4 ") + origem + " " + Destino(origem, destino) + " " +
         std::to_string(portaOrigem) + " " + std::to_string(portaDestino) + "\r\n";
}

std::string ProxyV2Cabecalho(std::uint8_t versaoComando, std::uint8_t familiaTransporte,
                             std::uint16_t tamanho) {
  std::string cabecalho("\r\n\r\n\0\r\nQUIT\n", 12);
  cabecalho += static_cast<char>(versaoComando);
  cabecalho += static_cast<char>(familiaTransporte);
  return cabecalho + Porta(tamanho);
}

std::string ProxyV2(const std::string& origem, const std::string& destino,
                    std::uint16_t portaOrigem, std::uint16_t portaDestino,
                    const std::string& extras) {
  const auto [de, v6] = Bytes(origem);
  const auto para = Bytes(Destino(origem, destino)).first;
  const std::string bloco = de + para + Porta(portaOrigem) + Porta(portaDestino) + extras;
  return ProxyV2Cabecalho(0x21, v6 ? 0x21 : 0x11, static_cast<std::uint16_t>(bloco.size())) + bloco;
}

}  // namespace rotulix::test
