#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace rotulix::appserver {

// A connection as the connection count sees it: something that can be
// closed to make room for another.
class TOcupante {
 public:
  virtual ~TOcupante() = default;
  // Closes the connection (on its own strand); called at most once.
  virtual void Despeja() = 0;
};

class TVagas;

// The place one connection holds; given back when it goes.
class TVaga {
 public:
  TVaga(TVaga&& outra) noexcept;
  TVaga& operator=(TVaga&&) = delete;
  TVaga(const TVaga&) = delete;
  ~TVaga();

  // The connection, once it exists, so that it can be closed for room.
  void Acompanha(std::weak_ptr<TOcupante> ocupante);
  // It has sent its first bytes: it goes after every connection that has
  // sent nothing, and counts as arrived now.
  void Falou();
  // It has taken a step towards signing in (its TLS handshake ended, it was
  // greeted): it counts as arrived now.
  void Avancou();
  // Its password is being checked, or a user has signed in on it: it is
  // never closed for room.
  void Conferindo();
  void Entrou();
  // It has no user again (a check failed or a user was signed out): it may
  // be closed for room, counting from when it last arrived, or from now
  // when a user had signed in on it.
  void SemUsuario();

 private:
  friend class TVagas;
  TVaga(TVagas& vagas, std::uint64_t id) : FVagas(&vagas), FId(id) {}
  TVagas* FVagas;
  std::uint64_t FId;
};

// The open connections, in total and per address group (an IPv4 address,
// an IPv6 /64). A new connection that finds the server full, or its group
// at its cap, takes the place of one that has not signed in, whatever it is
// waiting for: the oldest of those that have sent nothing while a few more
// connections arrived, if any, else the one that has gone longest without a
// step towards signing in (connecting, sending its first bytes, ending its
// TLS handshake, being greeted). Connections with a user, or with a password being checked, are
// never closed for room. So connections that only sit there, or stop in the
// middle of a handshake or a frame, cannot keep clients who talk out.
class TVagas {
 public:
  TVagas(int total, int porGrupo) : FMaximo(total), FMaximoPorGrupo(porGrupo) {}
  TVagas(const TVagas&) = delete;
  TVagas& operator=(const TVagas&) = delete;

  // A place for a new connection from the group, closing one to make room
  // when needed; nothing when no connection may go. A closed connection's
  // place is freed when it has closed, so the counts run over by the
  // closings under way.
  std::optional<TVaga> Ocupa(const std::string& grupo);

 private:
  friend class TVaga;
  enum class TEstado { SemUsuario, Conferindo, ComUsuario, Despejada };
  struct TEntrada {
    std::string Grupo;
    std::weak_ptr<TOcupante> Ocupante;
    bool Acompanhada = false;
    bool Falou = false;
    std::uint64_t Chegada = 0;  // order of its last arrival, unique
    TEstado Estado = TEstado::SemUsuario;
  };
  // Connections that may be closed for room, by arrival: all of them, and
  // those that have sent nothing.
  using TFila = std::map<std::uint64_t, std::uint64_t>;
  struct TGrupo {
    int Conexoes = 0;
    TFila Fila;
    TFila Mudas;
  };
  // A connection that has sent nothing goes first once this many others
  // have arrived after it: a client sends at once, and is read within a
  // few arrivals.
  static constexpr std::uint64_t kChegadasDeGraca = 16;

  bool DespejaMaisAntiga(TGrupo& grupo, bool doGrupo, std::shared_ptr<TOcupante>& despejada);
  void Enfileira(std::uint64_t id, TEntrada& entrada);
  void Desenfileira(TEntrada& entrada);
  void Acompanha(std::uint64_t id, std::weak_ptr<TOcupante> ocupante);
  void Muda(std::uint64_t id, std::optional<TEstado> estado, bool falou = false);
  void Libera(std::uint64_t id);

  const int FMaximo;
  const int FMaximoPorGrupo;
  std::mutex FTrava;
  int FTotal = 0;
  std::uint64_t FProximoId = 0;
  std::uint64_t FProximaChegada = 0;
  std::unordered_map<std::uint64_t, TEntrada> FEntradas;
  std::map<std::string, TGrupo> FGrupos;
  TFila FFila;
  TFila FMudas;
};

}  // namespace rotulix::appserver
