#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rotulix::appserver {

// Where the server listens: a numeric address and a port (0: any free one).
struct TEnderecoDeEscuta {
  std::string Host;
  std::uint16_t Porta = 0;
};

// Reads "HOST:PORT", "[IPv6]:PORT", "HOST" or a bare IPv6 address (the
// port then is 2017). HOST is an IP address or a name made of letters,
// digits, '.' and '-', resolved here (from /etc/hosts or the DNS), an IPv4
// address preferred: "localhost:2017" listens on 127.0.0.1, where the
// clients look by default. Raises std::invalid_argument with the reason
// alone, for the caller to say whose value it is.
TEnderecoDeEscuta InterpretaEnderecoDeEscuta(std::string_view texto);

}  // namespace rotulix::appserver
