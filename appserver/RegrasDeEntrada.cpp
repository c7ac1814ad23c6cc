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

bool Recente(const std::optional<TRegistroDeEntrada::TInstante>& quando,
             TRegistroDeEntrada::TInstante agora, std::chrono::hours memoria) {
  return quando && agora - *quando < memoria;
}

}  // namespace

TChavesDeEntrada ChavesDeEntrada(std::string_view login, const std::string& grupo) {
  const std::string minusculas = Minusculas(login);
  // Login "Ana" from group "G" gives "l:ana", "a:G" and "p:3:anaG". Without the 3, login "an" from
  // group "aG" would share that pair key.
  return {"l:" + minusculas, "a:" + grupo,
          "p:" + std::to_string(login.size()) + ":" + minusculas + grupo};
}

std::optional<std::chrono::seconds> TRegrasDeEntrada::Admite(TRegistrosDeEntrada& registros,
                                                             const TChavesDeEntrada& chaves,
                                                             const std::string& grupo,
                                                             TPrioridadeEntrada& prioridade,
                                                             TInstante agora) const {
  prioridade = TPrioridadeEntrada::Falhando;
  // The login signed in from this group lately: its owner, where the
  // owner works. The group's slow-down and the login's shared lane are
  // not for it.
  const bool daqui = Recente(registros.UltimoSucesso(chaves.Par), agora, kMemoriaDeSucesso);
  if (const auto espera = EsperaDe(registros.Acha(chaves.Par), agora)) return espera;
  if (!daqui) {
    if (const auto espera = EsperaDe(registros.Acha(chaves.Grupo), agora)) return espera;
  }
  // No more checks in flight than the failures the pair has left free:
  // simultaneous guesses get no further than guesses one after another.
  // The others wait for those checks to end (a zero wait).
  {
    const TRegistroDeEntrada& doPar = registros.Registro(chaves.Par, agora);
    if (doPar.EmConferencia >= std::max(1, FPolitica.FalhasLivres - doPar.Falhas))
      return std::chrono::seconds(0);
  }
  if (!daqui) {
    if (const auto espera = EsperaDaRaia(registros, chaves, agora)) return espera;
    // A group slowed down lets strangers through one at a time.
    const auto* doGrupo = registros.Acha(chaves.Grupo);
    if (doGrupo && doGrupo->Falhas >= DoGrupo().livres) {
      registros.Registro(chaves.Grupo, agora).LiberadoEm = agora + std::chrono::seconds(1);
    }
  }
  const auto* doGrupo = registros.Acha(chaves.Grupo);
  if (!doGrupo || (doGrupo->Falhas == 0 && doGrupo->EmConferencia == 0)) {
    prioridade = Recente(registros.UltimoSucesso(grupo), agora, kPrimeiroNaFila)
                     ? TPrioridadeEntrada::Conhecido
                     : TPrioridadeEntrada::Limpo;
  }
  for (const std::string* chave : {&chaves.Par, &chaves.Grupo}) {
    TRegistroDeEntrada& registro = registros.Registro(*chave, agora);
    ++registro.EmConferencia;
    registro.Ultima = agora;
  }
  return std::nullopt;
}

// A login under attack (failed lately, from anywhere) is checked at most
// once per IntervaloLogin over all groups it has not signed in from: a
// thousand fresh addresses get no more guesses than one.
std::optional<std::chrono::seconds> TRegrasDeEntrada::EsperaDaRaia(TRegistrosDeEntrada& registros,
                                                                   const TChavesDeEntrada& chaves,
                                                                   TInstante agora) const {
  if (FPolitica.IntervaloLogin <= std::chrono::milliseconds(0)) return std::nullopt;
  const auto* doLogin = registros.Acha(chaves.Login);
  if (!doLogin || doLogin->Falhas == 0 || agora - doLogin->Ultima >= kSobAtaque)
    return std::nullopt;
  const auto desde = agora - doLogin->UltimaConferenciaSuja;
  if (desde < FPolitica.IntervaloLogin) {
    return std::max(std::chrono::seconds(1),
                    std::chrono::ceil<std::chrono::seconds>(FPolitica.IntervaloLogin - desde));
  }
  registros.Registro(chaves.Login, agora).UltimaConferenciaSuja = agora;
  return std::nullopt;
}

void TRegrasDeEntrada::Conferido(TRegistrosDeEntrada& registros, const TChavesDeEntrada& chaves,
                                 const std::string& grupo, bool entrou, TInstante agora) const {
  if (entrou) {
    TRegistroDeEntrada& doPar = registros.Registro(chaves.Par, agora);
    doPar.Falhas = 0;
    doPar.LiberadoEm = {};
    TerminaConferencia(registros, chaves, agora);
    registros.LembraSucesso(chaves.Par, agora);
    registros.LembraSucesso(grupo, agora);
    return;
  }
  TerminaConferencia(registros, chaves, agora);
  Cobra(registros, chaves.Par, DoPar(), agora);
  Cobra(registros, chaves.Grupo, DoGrupo(), agora);
  TRegistroDeEntrada& doLogin = registros.Registro(chaves.Login, agora);
  ++doLogin.Falhas;
  doLogin.Ultima = agora;
}

void TRegrasDeEntrada::NaoConferido(TRegistrosDeEntrada& registros,
                                    const TChavesDeEntrada& chaves, TInstante agora) const {
  TerminaConferencia(registros, chaves, agora);
}

// The check's place among its pair's and group's checks in flight is free
// again; a record with nothing left to remember is forgotten.
void TRegrasDeEntrada::TerminaConferencia(TRegistrosDeEntrada& registros,
                                          const TChavesDeEntrada& chaves, TInstante agora) {
  for (const std::string* chave : {&chaves.Par, &chaves.Grupo}) {
    TRegistroDeEntrada& registro = registros.Registro(*chave, agora);
    registro.EmConferencia = std::max(0, registro.EmConferencia - 1);
    registro.Ultima = agora;
    if (registro.EmConferencia == 0 && registro.Falhas == 0 && registro.LiberadoEm <= agora)
      registros.Esquece(*chave);
  }
}

TRegrasDeEntrada::TLimites TRegrasDeEntrada::DoPar() const {
  return {FPolitica.FalhasLivres, FPolitica.FalhasParaBloqueio};
}

TRegrasDeEntrada::TLimites TRegrasDeEntrada::DoGrupo() const {
  return {Multiplica(FPolitica.FalhasLivres, FPolitica.FatorEndereco), std::nullopt};
}

void TRegrasDeEntrada::Cobra(TRegistrosDeEntrada& registros, const std::string& chave,
                             TLimites limites, TInstante agora) const {
  TRegistroDeEntrada& registro = registros.Registro(chave, agora);
  ++registro.Falhas;
  registro.Ultima = agora;
  if (limites.paraBloqueio && registro.Falhas >= *limites.paraBloqueio) {
    registro.LiberadoEm = agora + FPolitica.Bloqueio;
  } else if (registro.Falhas >= limites.livres) {
    const int dobras = std::min(registro.Falhas - limites.livres, 6);
    registro.LiberadoEm = agora + std::min(kAtrasoMaximo, std::chrono::seconds(1 << dobras));
  }
}

}  // namespace rotulix::appserver
