#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace rotulix::appserver {

// How many failed sign-ins a login may have from one address group before
// its next attempts from there must wait (1 s, then 2 s, 4 s, ... up to a
// minute), and after how many that group is locked out of that login for
// a while. An address group gets FatorEndereco times the allowance over
// all logins, since a school's desktops may share one address. Across all
// groups that have failed for it, a login is checked at most once per
// IntervaloLogin and one at a time; 0 turns both off (for load tests that
// need every guess hashed).
struct TPoliticaEntradas {
  int FalhasLivres = 5;
  int FalhasParaBloqueio = 20;
  std::chrono::seconds Bloqueio{15 * 60};
  int FatorEndereco = 4;
  std::chrono::milliseconds IntervaloLogin{1000};
};

// The group an address is limited as: an IPv4 address itself (also when
// written as IPv4-mapped IPv6), an IPv6 address's /64 ("2001:db8:1:2::/64"),
// which one subscriber usually holds whole. Text that is no address stays
// as it is.
std::string GrupoDeEndereco(std::string_view endereco);

// In which order admitted checks are hashed: first those from groups where
// someone signed in lately, then those from groups without failures, last
// those from failing groups (on slower threads).
enum class TPrioridadeEntrada { Conhecido, Limpo, Falhando };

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
// their number is bounded. Safe to use from several threads.
class TControleDeEntradas {
 public:
  using TRelogio = std::chrono::steady_clock;

  explicit TControleDeEntradas(TPoliticaEntradas politica, std::size_t maximoRegistros = 20000);

  // Nothing when the attempt is admitted (and charged: Conferido must
  // follow), else how long to wait before trying again.
  std::optional<std::chrono::seconds> Admite(std::string_view login, const std::string& grupo,
                                             TRelogio::time_point agora = TRelogio::now());
  // The same, with the priority of the attempt's check: Conhecido when
  // someone signed in from its group within a week, Limpo when the group
  // had no failures (nor other attempts in flight) before this one, else
  // Falhando. Fresh groups (an attacker's new addresses) thus never go
  // ahead of the groups a school's users sign in from.
  std::optional<std::chrono::seconds> Admite(std::string_view login, const std::string& grupo,
                                             TPrioridadeEntrada& prioridade,
                                             TRelogio::time_point agora = TRelogio::now());
  // The admitted attempt's check is done; entrou when the password was right.
  void Conferido(std::string_view login, const std::string& grupo, bool entrou,
                 TRelogio::time_point agora = TRelogio::now());
  // The admitted attempt was not checked after all (the server was busy):
  // its charge is given back.
  void NaoConferido(std::string_view login, const std::string& grupo);

 private:
  struct TRegistro {
    int Falhas = 0;
    TRelogio::time_point Ultima;
    TRelogio::time_point LiberadoEm;
    // Login records: the checks in flight; when the last check from a
    // failing pair was admitted.
    int EmConferencia = 0;
    TRelogio::time_point UltimaConferenciaSuja;
  };
  struct TLimites {
    int livres;
    int paraBloqueio;
  };

  std::optional<std::chrono::seconds> EsperaDe(const std::string& chave,
                                               TRelogio::time_point agora) const;
  TRegistro& Registro(const std::string& chave, TRelogio::time_point agora);
  void Cobra(const std::string& chave, TLimites limites, TRelogio::time_point agora);
  void Devolve(const std::string& chave, TLimites limites);
  TLimites DoPar() const;
  TLimites DoGrupo() const;
  void AbreEspaco(TRelogio::time_point agora);

  void LembraSucesso(const std::string& grupo, TRelogio::time_point agora);

  TPoliticaEntradas FPolitica;
  std::size_t FMaximo;
  std::mutex FTrava;
  std::map<std::string, TRegistro, std::less<>> FRegistros;
  // When someone last signed in from each group (bounded like FRegistros).
  std::map<std::string, TRelogio::time_point, std::less<>> FSucessos;
};

}  // namespace rotulix::appserver
