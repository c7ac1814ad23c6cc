#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "remote/ConfiguracaoServidor.h"

namespace rotulix::test {

// A load balancer in TCP mode, as HAProxy with send-proxy runs: it listens
// on a free port of 127.0.0.1 and relays each connection to the server at
// portaServidor from its own address (origem, another loopback address),
// writing the given PROXY header first. Runs on a thread of its own until
// destroyed.
class TBalanceadorFalso {
 public:
  TBalanceadorFalso(std::uint16_t portaServidor, std::string cabecalho,
                    std::string origem = "127.0.0.2");
  ~TBalanceadorFalso();
  TBalanceadorFalso(const TBalanceadorFalso&) = delete;
  TBalanceadorFalso& operator=(const TBalanceadorFalso&) = delete;

  std::uint16_t Porta() const;
  // Where a client connects to reach the server through the balancer.
  remote::TConfiguracaoServidor Configuracao() const { return {"127.0.0.1", Porta()}; }

 private:
  class TImpl;
  std::unique_ptr<TImpl> FImpl;
};

}  // namespace rotulix::test
