#pragma once

#include <optional>

#include "appserver/Argumentos.h"
#include "appserver/Servidor.h"

namespace rotulix::appserver {

// The most of each that serve takes; past these a value is a mistake (a
// thread's stack each, a queue no connection count can fill), refused
// before anything is opened rather than failing once the server runs.
inline constexpr int kMaisThreads = 1024;
inline constexpr int kMaisThreadsHash = 256;
inline constexpr int kMaiorFilaHash = 65536;
inline constexpr int kMaisConexoesBanco = 1024;
inline constexpr int kMaisConexoes = 1 << 20;

// The file descriptors the server keeps for itself besides its
// connections: the listening socket, the log, the event loop, the TLS
// files while they load; and up to three for each database connection (a
// PostgreSQL socket; a SQLite file with its journal and shared memory).
inline constexpr int kDescritoresProprios = 32;
inline constexpr int kDescritoresPorConexaoBanco = 3;

struct TLimitesDaMaquina {
  // RLIMIT_NOFILE's soft limit; nothing when unlimited.
  std::optional<long long> Descritores;
  int Processadores = 1;

  static TLimitesDaMaquina DestaMaquina();
};

// Checks what was given to serve against the machine: the connections and
// the database connections must fit in the file descriptors the process
// may open, with the server's own. Raises the argument's ErroDoValor,
// naming the value that does not fit; a default that does not fit is left
// to the server, which takes as many connections as fit.
void ConfereComAMaquina(const TArgumentos& argumentos, const TOpcoesServidor& opcoes,
                        const TLimitesDaMaquina& limites);

}  // namespace rotulix::appserver
