#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "appserver/PoliticaEntradas.h"

namespace rotulix::appserver {

// How long a group where someone signed in keeps the first place in line.
inline constexpr std::chrono::hours kPrimeiroNaFila{24 * 7};
// How long a success is remembered: a login that signed in from a group
// within this time keeps its own lane there, and its group's slow-down
// does not apply to it.
inline constexpr std::chrono::hours kMemoriaDeSucesso{24 * 30};
// How long after its last failure, from any group, a login is under attack.
inline constexpr std::chrono::minutes kSobAtaque{5};

// What is kept for a login, an address group or a (login, group) pair:
// the failures (of a login, Ultima is its last failure) and until when
// attempts wait.
struct TRegistroDeEntrada {
  using TInstante = std::chrono::steady_clock::time_point;
  int Falhas = 0;
  TInstante Ultima;
  TInstante LiberadoEm;
  // Pair and group records: the checks in flight. Login records: when the login's
  // shared lane (see TControleDeEntradas) last let a check through.
  int EmConferencia = 0;
  TInstante UltimaConferenciaSuja;

  bool operator==(const TRegistroDeEntrada&) const = default;
};

// Where the records live: in one server's memory, or in the database that
// several servers share.
class TRegistrosDeEntrada {
 public:
  using TInstante = TRegistroDeEntrada::TInstante;
  virtual ~TRegistrosDeEntrada() = default;
  // The record under chave, if any.
  virtual TRegistroDeEntrada* Acha(const std::string& chave) = 0;
  // The record under chave, made (or started again after a quiet Bloqueio)
  // when needed; may forget other records to make room.
  virtual TRegistroDeEntrada& Registro(const std::string& chave, TInstante agora) = 0;
  virtual void Esquece(const std::string& chave) = 0;
  // When someone last signed in under chave (a group as GrupoDeEndereco
  // names it, or a pair's key), if remembered (for kMemoriaDeSucesso).
  virtual std::optional<TInstante> UltimoSucesso(const std::string& chave) = 0;
  virtual void LembraSucesso(const std::string& chave, TInstante agora) = 0;
};

// The keys an attempt's records go by. Logins, address groups and pairs
// share one space; the prefixes keep them apart, and the login's length
// keeps a pair's two parts apart. Logins count without regard to ASCII case.
struct TChavesDeEntrada {
  std::string Login;
  std::string Grupo;
  std::string Par;
};
TChavesDeEntrada ChavesDeEntrada(std::string_view login, const std::string& grupo);

// The throttle's rules (see TControleDeEntradas), over records kept
// anywhere. The caller keeps others from the records meanwhile.
class TRegrasDeEntrada {
 public:
  using TInstante = TRegistroDeEntrada::TInstante;
  explicit TRegrasDeEntrada(TPoliticaEntradas politica) : FPolitica(politica) {}

  const TPoliticaEntradas& Politica() const { return FPolitica; }

  std::optional<std::chrono::seconds> Admite(TRegistrosDeEntrada& registros,
                                             const TChavesDeEntrada& chaves,
                                             const std::string& grupo,
                                             TPrioridadeEntrada& prioridade, TInstante agora) const;
  void Conferido(TRegistrosDeEntrada& registros, const TChavesDeEntrada& chaves,
                 const std::string& grupo, bool entrou, TInstante agora) const;
  void NaoConferido(TRegistrosDeEntrada& registros, const TChavesDeEntrada& chaves,
                    TInstante agora) const;

 private:
  // How many failures go free, and after how many the pair is locked out
  // (a group is only slowed down: no lock-out).
  struct TLimites {
    int livres;
    std::optional<int> paraBloqueio;
  };
  TLimites DoPar() const;
  TLimites DoGrupo() const;
  std::optional<std::chrono::seconds> EsperaDaRaia(TRegistrosDeEntrada& registros,
                                                   const TChavesDeEntrada& chaves,
                                                   TInstante agora) const;
  void Cobra(TRegistrosDeEntrada& registros, const std::string& chave, TLimites limites,
             TInstante agora) const;
  static void TerminaConferencia(TRegistrosDeEntrada& registros, const TChavesDeEntrada& chaves,
                                 TInstante agora);

  TPoliticaEntradas FPolitica;
};

}  // namespace rotulix::appserver
