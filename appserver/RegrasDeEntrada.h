#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "appserver/PoliticaEntradas.h"

namespace rotulix::appserver {

// How long a group where someone signed in keeps the first place in line.
inline constexpr std::chrono::hours kMemoriaDeSucesso{24 * 7};

// What is kept for a login, an address group or a (login, group) pair.
struct TRegistroDeEntrada {
  using TInstante = std::chrono::steady_clock::time_point;
  int Falhas = 0;
  TInstante Ultima;
  TInstante LiberadoEm;
  // Login records: the checks in flight; when the last check from a
  // failing pair was admitted.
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
  // When someone last signed in from the group, if remembered.
  virtual std::optional<TInstante> UltimoSucesso(const std::string& grupo) = 0;
  virtual void LembraSucesso(const std::string& grupo, TInstante agora) = 0;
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
  void NaoConferido(TRegistrosDeEntrada& registros, const TChavesDeEntrada& chaves) const;

 private:
  struct TLimites {
    int livres;
    int paraBloqueio;
  };
  TLimites DoPar() const;
  TLimites DoGrupo() const;
  void Cobra(TRegistrosDeEntrada& registros, const std::string& chave, TLimites limites,
             TInstante agora) const;
  static void Devolve(TRegistrosDeEntrada& registros, const std::string& chave, TLimites limites);

  TPoliticaEntradas FPolitica;
};

}  // namespace rotulix::appserver
