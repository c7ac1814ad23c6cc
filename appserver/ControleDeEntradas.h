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
// once per connection. An attempt
// is charged as a failure to its (login, address group) pair and to its
// group when it is admitted, before the check, so simultaneous attempts
// see each other; a right password gives the pair's charge back and
// clears the pair, but leaves the group's other failures (a user's own
// success does not wipe a spray from the same address). While a login's
// check is in flight, or within IntervaloLogin of the last check from a
// failing pair, attempts from failing pairs are refused at once; a pair
// that has not failed is not held back by the others, so strangers
// guessing a login elsewhere do not lock its owner out. Unknown logins
// count like known ones. Records are forgotten after a quiet Bloqueio;
// their number is bounded. This one keeps its records in the memory of
// one server process. Safe to use from several threads.
class TControleDeEntradas : public TLimitadorDeEntradas {
 public:
  using TRelogio = std::chrono::steady_clock;

  explicit TControleDeEntradas(TPoliticaEntradas politica, std::size_t maximoRegistros = 20000);
  ~TControleDeEntradas() override;

  // Nothing when the attempt is admitted (and charged: Conferido must
  // follow), else how long to wait before trying again.
  std::optional<std::chrono::seconds> Admite(std::string_view login, const std::string& grupo,
                                             TRelogio::time_point agora);
  // The same, with the priority of the attempt's check: Conhecido when
  // someone signed in from its group within a week, Limpo when the group
  // had no failures (nor other attempts in flight) before this one, else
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
  // its charge is given back.
  void NaoConferido(std::string_view login, const std::string& grupo) override;

 private:
  class TEmMemoria;

  TRegrasDeEntrada FRegras;
  std::mutex FTrava;
  std::unique_ptr<TEmMemoria> FRegistros;
};

}  // namespace rotulix::appserver
