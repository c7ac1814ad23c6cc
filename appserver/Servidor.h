#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "appserver/PoliticaEntradas.h"
#include "appserver/RedesConfiaveis.h"

namespace rotulix::appserver {

struct TOpcoesServidor {
  // A SQLite file, or a PostgreSQL URL ("postgresql://...").
  std::filesystem::path Banco;
  // PostgreSQL connections at most (0: one per thread, and one more).
  int ConexoesBanco = 0;
  // How long one PostgreSQL statement, or a pause inside a transaction,
  // may last; past it the request is answered "busy" and may be retried.
  std::chrono::milliseconds TempoLimiteBanco{5000};

  std::string Host = "127.0.0.1";
  std::uint16_t Porta = 2017;  // 0: any free port
  int Threads = 0;             // 0: one per processor, at least two

  // Connections at once, in total (never more than the open-file limit
  // allows) and from one address group (an IPv4 address, an IPv6 /64),
  // enough for a whole school behind one address, as school networks put
  // them. Past the group's cap, or when the server is full, the connection
  // that has gone longest without a step towards signing in makes room,
  // whatever it is waiting for; a connection with a user is never closed
  // for room.
  int MaxConexoes = 512;
  int MaxConexoesPorEndereco = 256;
  // A signed-in connection with no request for this long is closed.
  std::chrono::seconds TempoOcioso{30 * 60};
  // A connection must greet and sign in within this time of connecting.
  std::chrono::seconds TempoEntrada{60};
  // A frame, once its header has come, must arrive in full within this
  // time; so must the TLS handshake, and an answer be taken by the peer.
  std::chrono::seconds TempoQuadro{30};

  // Password checks run on their own threads (0: half the processors, at
  // least one) with a bounded queue of waiting checks: by default as many
  // as the server holds connections, so a whole school signing in at once
  // is never told the server is busy.
  int ThreadsHash = 0;
  std::size_t FilaHash = 512;
  TPoliticaEntradas Entradas;

  // Both set: the server speaks TLS with this certificate chain and key
  // (PEM files); both empty: plain TCP.
  std::filesystem::path CertificadoTls;
  std::filesystem::path ChaveTls;

  // Load balancers: their connections must start with a PROXY protocol
  // header (read within the frame deadline, at most 5 s), and are served
  // as the client's address it names; no other connection may send one.
  std::vector<TRedeConfiavel> Balanceadores;
};

// The threads that answer frames (Threads, else one per processor and at
// least two) and the database connections (ConexoesBanco, else one for each
// of those threads and one for the sign-in counters) on a machine with
// `processadores` processors.
int ThreadsDoServidor(const TOpcoesServidor& opcoes, int processadores);
int ConexoesDoBanco(const TOpcoesServidor& opcoes, int processadores);

// The application server: accepts TCP connections and answers each one's
// frames in order, with its own session. Connections run concurrently on a
// pool of threads; a misbehaving client only loses its own connection.
class TServidor {
 public:
  explicit TServidor(const TOpcoesServidor& opcoes);
  ~TServidor();
  TServidor(const TServidor&) = delete;
  TServidor& operator=(const TServidor&) = delete;

  // The port actually bound (useful with port 0).
  std::uint16_t Porta() const;
  // Serves until Para() is called or SIGINT/SIGTERM arrives.
  void Executa();
  void Para();

 private:
  class TImpl;
  std::unique_ptr<TImpl> FImpl;
};

}  // namespace rotulix::appserver
