#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "appserver/LimitadorDeEntradas.h"
#include "appserver/RegrasDeEntrada.h"

namespace rotulix::appserver {

// The group an address is limited as: an IPv4 address itself (also when
// written as IPv4-mapped IPv6), an IPv6 address's /64 ("2001:db8:1:2::/64"),
// which one subscriber usually holds whole. Text that is no address stays
// as it is.
std::string GrupoDeEndereco(std::string_view endereco);

// Decides which sign-in attempts have their password checked. Attempts are
// told by their address group (GrupoDeEndereco), which the caller works out
// once per connection. Only failures count: a wrong password is charged to
// its (login, address group) pair, its group and its login when its check
// ends; a right one clears its pair and is remembered for the pair and the
// group, and never counts against anyone. While checks are in flight they
// hold places: a pair has no more in flight than the failures it has left
// free, and the others wait (a zero wait) until those end.
//
// A pair past its free failures waits (1 s, 2 s, ... up to a minute) and is
// locked out for Bloqueio after FalhasParaBloqueio. A group past FatorEndereco
// times the free failures is slowed down the same way, never locked out,
// and only for logins that have not signed in from it within
// kMemoriaDeSucesso: a school behind one address keeps its own users in,
// whatever strangers or colleagues mistype there. A login that failed
// within kSobAtaque, from anywhere, is checked at most once per
// IntervaloLogin over all groups it has not signed in from; a group it has
// signed in from keeps its own lane, so strangers guessing a login do not
// lock its owner out, and fresh addresses get no free guesses. Unknown
// logins count like known ones. Records are forgotten after a quiet
// Bloqueio; their number is bounded. This one keeps its records in the
// memory of one server process. Safe to use from several threads.
class TControleDeEntradas : public TLimitadorDeEntradas {
 public:
  using TRelogio = std::chrono::steady_clock;

  explicit TControleDeEntradas(TPoliticaEntradas politica, std::size_t maximoRegistros = 20000);
  ~TControleDeEntradas() override;

  // Nothing when the attempt is admitted (Conferido or NaoConferido must
  // follow), else how long to wait before trying again: zero while checks
  // of its pair in flight must end first.
  std::optional<std::chrono::seconds> Admite(std::string_view login, const std::string& grupo,
                                             TRelogio::time_point agora);
  // The same, with the priority of the attempt's check: Conhecido when
  // someone signed in from its group within kPrimeiroNaFila, Limpo when the
  // group had no failures (nor other attempts in flight) before this one, else
  // Falhando. Fresh groups (an attacker's new addresses) thus never go
  // ahead of the groups a school's users sign in from.
  std::optional<std::chrono::seconds> Admite(std::string_view login, const std::string& grupo,
                                             TPrioridadeEntrada& prioridade,
                                             TRelogio::time_point agora);
  // The admitted attempt's check is done; entrou when the password was right.
  void Conferido(std::string_view login, const std::string& grupo, bool entrou,
                 TRelogio::time_point agora);

  std::optional<std::chrono::seconds> Admite(std::string_view login, const std::string& grupo,
                                             TPrioridadeEntrada& prioridade) override {
    return Admite(login, grupo, prioridade, TRelogio::now());
  }
  void Conferido(std::string_view login, const std::string& grupo, bool entrou) override {
    Conferido(login, grupo, entrou, TRelogio::now());
  }
  // The admitted attempt was not checked after all (the server was busy):
  // its place in flight is given back.
  void NaoConferido(std::string_view login, const std::string& grupo, TRelogio::time_point agora);
  void NaoConferido(std::string_view login, const std::string& grupo) override {
    NaoConferido(login, grupo, TRelogio::now());
  }

 private:
  class TEmMemoria;

  TRegrasDeEntrada FRegras;
  std::mutex FTrava;
  std::unique_ptr<TEmMemoria> FRegistros;
};

}  // namespace rotulix::appserver
