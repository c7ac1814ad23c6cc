#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rotulix::appserver {

// A network whose connections are a load balancer's (--trusted-proxy
// ADDR[/BITS]): they start with a PROXY protocol header naming the client.
// Kept as IPv6, an IPv4 network as its IPv4-mapped form, so that a peer
// written either way matches.
struct TRedeConfiavel {
  std::array<std::uint8_t, 16> Base{};
  int Bits = 128;
};

// "10.0.0.5", "10.0.0.0/24", "2001:db8::7", "2001:db8::/48"; raises
// std::invalid_argument naming the value for anything else (host bits set
// beyond the prefix are refused too: they hint at a typo).
TRedeConfiavel InterpretaRedeConfiavel(std::string_view texto);

// Every network of a comma-separated list ("10.0.0.5, 10.0.0.6"); blanks
// around the items are ignored.
std::vector<TRedeConfiavel> InterpretaRedesConfiaveis(std::string_view lista);

// Whether the address (its text form, IPv4, IPv6 or IPv4-mapped IPv6) lies
// in one of the networks.
bool EnderecoConfiavel(const std::vector<TRedeConfiavel>& redes, std::string_view endereco);

}  // namespace rotulix::appserver
