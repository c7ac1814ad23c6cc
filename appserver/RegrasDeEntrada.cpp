/*
 * Decides whether a sign-in attempt may go on to its password check, and how long a refused one
 * has to wait. Admite charges a failure to the pair and to the group before the outcome is known;
 * Conferido takes that back after a success, NaoConferido after a check that did not run, and a
 * wrong password leaves it standing. An admitted attempt therefore needs one call to one of these
 * two, or the login keeps counting a check in flight.
 */
#include "appserver/RegrasDeEntrada.h"

#include <algorithm>
#include <limits>

namespace rotulix::appserver {
namespace {

constexpr std::chrono::seconds kAtrasoMaximo{60};

// Logins are compared without regard to ASCII case, as the database does.
std::string Minusculas(std::string_view login) {
  std::string texto;
  for (const char c : login) texto += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return texto;
}

// Large settings mean "practically never"; they must not wrap around.
int Multiplica(int a, int b) {
  const long long produto = static_cast<long long>(a) * b;
  return static_cast<int>(std::min<long long>(produto, std::numeric_limits<int>::max()));
}

// Rounds up, so 200 ms left is told as 1 s and a client that waits as told is not early. A
// LiberadoEm already reached means no wait.
std::optional<std::chrono::seconds> EsperaDe(const TRegistroDeEntrada* registro,
                                             TRegistroDeEntrada::TInstante agora) {
  if (!registro || registro->LiberadoEm <= agora) return std::nullopt;
  return std::chrono::ceil<std::chrono::seconds>(registro->LiberadoEm - agora);
}

}  // namespace

TChavesDeEntrada ChavesDeEntrada(std::string_view login, const std::string& grupo) {
  const std::string minusculas = Minusculas(login);
  // Login "Ana" from group "G" gives "l:ana", "a:G" and "p:3:anaG". Without the 3, login "an" from
  // group "aG" would share that pair key.
  return {"l:" + minusculas, "a:" + grupo,
          "p:" + std::to_string(login.size()) + ":" + minusculas + grupo};
}

// Returns the wait when refusing and nothing when admitting. Refusals leave before the charges at
// the end, so retrying too early does not lengthen the wait.
std::optional<std::chrono::seconds> TRegrasDeEntrada::Admite(TRegistrosDeEntrada& registros,
                                                             const TChavesDeEntrada& chaves,
                                                             const std::string& grupo,
                                                             TPrioridadeEntrada& prioridade,
                                                             TInstante agora) const {
  prioridade = TPrioridadeEntrada::Falhando;
  const auto porPar = EsperaDe(registros.Acha(chaves.Par), agora);
  const auto porGrupo = EsperaDe(registros.Acha(chaves.Grupo), agora);
  if (porPar || porGrupo) {
    return std::max(porPar.value_or(std::chrono::seconds(0)),
                    porGrupo.value_or(std::chrono::seconds(0)));
  }
  const auto* registroDoPar = registros.Acha(chaves.Par);
  // Worked out before the call to Registro, which may forget other records and leave registroDoPar
  // dangling. Only a pair with a recent failure is slowed by the login's record, so the same login
  // from a group where it has not failed gets past this step.
  const bool parFalhou = registroDoPar && registroDoPar->Falhas > 0 &&
                         agora - registroDoPar->Ultima < FPolitica.Bloqueio;
  TRegistroDeEntrada& doLogin = registros.Registro(chaves.Login, agora);
  if (parFalhou && FPolitica.IntervaloLogin > std::chrono::milliseconds(0)) {
    if (doLogin.EmConferencia > 0) return std::chrono::seconds(1);
    const auto desde = agora - doLogin.UltimaConferenciaSuja;
    if (desde < FPolitica.IntervaloLogin) {
      // With an interval of 2500 ms and 1200 ms gone, 1300 ms remain and the answer is 2 s.
      return std::max(std::chrono::seconds(1),
                      std::chrono::ceil<std::chrono::seconds>(FPolitica.IntervaloLogin - desde));
    }
    doLogin.UltimaConferenciaSuja = agora;
  }
  ++doLogin.EmConferencia;
  doLogin.Ultima = agora;
  // The priority is read before the group is charged; afterwards its count would be at least 1 and
  // no attempt could leave the failing queue.
  const auto* registroDoGrupo = registros.Acha(chaves.Grupo);
  if (!registroDoGrupo || registroDoGrupo->Falhas == 0) {
    const auto sucesso = registros.UltimoSucesso(grupo);
    prioridade = sucesso && agora - *sucesso < kMemoriaDeSucesso ? TPrioridadeEntrada::Conhecido
                                                                 : TPrioridadeEntrada::Limpo;
  }
  // doLogin may be forgotten from here on, to make room.
  Cobra(registros, chaves.Par, DoPar(), agora);
  Cobra(registros, chaves.Grupo, DoGrupo(), agora);
  return std::nullopt;
}

void TRegrasDeEntrada::Conferido(TRegistrosDeEntrada& registros, const TChavesDeEntrada& chaves,
                                 const std::string& grupo, bool entrou, TInstante agora) const {
  if (auto* doLogin = registros.Acha(chaves.Login)) {
    // The record may have been forgotten and made anew while the check ran, so the count can
    // already be 0.
    doLogin->EmConferencia = std::max(0, doLogin->EmConferencia - 1);
    doLogin->Ultima = agora;
  }
  if (!entrou) return;
  // A success clears the pair but returns only one charge to the group, so one good login does not
  // wipe out the failures of others there.
  registros.Esquece(chaves.Par);
  Devolve(registros, chaves.Grupo, DoGrupo());
  registros.LembraSucesso(grupo, agora);
}

void TRegrasDeEntrada::NaoConferido(TRegistrosDeEntrada& registros,
                                    const TChavesDeEntrada& chaves) const {
  if (auto* doLogin = registros.Acha(chaves.Login)) {
    doLogin->EmConferencia = std::max(0, doLogin->EmConferencia - 1);
  }
  Devolve(registros, chaves.Par, DoPar());
  Devolve(registros, chaves.Grupo, DoGrupo());
}

TRegrasDeEntrada::TLimites TRegrasDeEntrada::DoPar() const {
  return {FPolitica.FalhasLivres, FPolitica.FalhasParaBloqueio};
}

TRegrasDeEntrada::TLimites TRegrasDeEntrada::DoGrupo() const {
  // With 5 free failures and a factor of 4, the group as a whole has 20.
  return {Multiplica(FPolitica.FalhasLivres, FPolitica.FatorEndereco),
          Multiplica(FPolitica.FalhasParaBloqueio, FPolitica.FatorEndereco)};
}

void TRegrasDeEntrada::Cobra(TRegistrosDeEntrada& registros, const std::string& chave,
                             TLimites limites, TInstante agora) const {
  TRegistroDeEntrada& registro = registros.Registro(chave, agora);
  ++registro.Falhas;
  registro.Ultima = agora;
  if (registro.Falhas >= limites.paraBloqueio) {
    registro.LiberadoEm = agora + FPolitica.Bloqueio;
  } else if (registro.Falhas >= limites.livres) {
    // With livres at 3 and the block further off, charges 1 and 2 set no wait, the third sets 1 s,
    // the fourth 2 s, the fifth 4 s; from the ninth on, 64 s is cut to 60. The limit of 6 also
    // keeps the shift within an int.
    const int dobras = std::min(registro.Falhas - limites.livres, 6);
    registro.LiberadoEm = agora + std::min(kAtrasoMaximo, std::chrono::seconds(1 << dobras));
  }
}

// Gives back one charge; below the free allowance nothing waits any more.
void TRegrasDeEntrada::Devolve(TRegistrosDeEntrada& registros, const std::string& chave,
                               TLimites limites) {
  auto* registro = registros.Acha(chave);
  if (!registro) return;
  registro->Falhas = std::max(0, registro->Falhas - 1);
  // With livres at 3, going from 3 to 2 lifts the wait, while going from 5 to 4 leaves the one
  // already set.
  if (registro->Falhas < limites.livres) registro->LiberadoEm = {};
}

}  // namespace rotulix::appserver
