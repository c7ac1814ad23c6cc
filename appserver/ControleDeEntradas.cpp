#include "appserver/ControleDeEntradas.h"

#include <algorithm>
#include <limits>

#include <asio/ip/address.hpp>

namespace rotulix::appserver {
namespace {

constexpr std::chrono::seconds kAtrasoMaximo{60};
// How long a group where someone signed in keeps the first place in line.
constexpr std::chrono::hours kMemoriaDeSucesso{24 * 7};

// Logins are compared without regard to ASCII case, as the database does.
std::string Minusculas(std::string_view login) {
  std::string texto;
  for (const char c : login) texto += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return texto;
}

// Logins, address groups and pairs share one map; the prefixes keep them
// apart, and the login's length keeps a pair's two parts apart.
std::string ChaveLogin(std::string_view login) {
  return "l:" + Minusculas(login);
}
std::string ChaveGrupo(const std::string& grupo) {
  return "a:" + grupo;
}
std::string ChavePar(std::string_view login, const std::string& grupo) {
  return "p:" + std::to_string(login.size()) + ":" + Minusculas(login) + grupo;
}

// Large settings mean "practically never"; they must not wrap around.
int Multiplica(int a, int b) {
  const long long produto = static_cast<long long>(a) * b;
  return static_cast<int>(std::min<long long>(produto, std::numeric_limits<int>::max()));
}

}  // namespace

std::string GrupoDeEndereco(std::string_view endereco) {
  asio::error_code erro;
  const asio::ip::address ip = asio::ip::make_address(std::string(endereco), erro);
  if (erro) return std::string(endereco);
  if (ip.is_v4()) return ip.to_string();
  const asio::ip::address_v6 v6 = ip.to_v6();
  if (v6.is_v4_mapped()) return asio::ip::make_address_v4(asio::ip::v4_mapped, v6).to_string();
  asio::ip::address_v6::bytes_type bytes = v6.to_bytes();
  std::fill(bytes.begin() + 8, bytes.end(), 0);
  return asio::ip::address_v6(bytes).to_string() + "/64";
}

TControleDeEntradas::TControleDeEntradas(TPoliticaEntradas politica, std::size_t maximoRegistros)
    : FPolitica(politica), FMaximo(std::max<std::size_t>(maximoRegistros, 3)) {}

std::optional<std::chrono::seconds> TControleDeEntradas::Admite(std::string_view login,
                                                                const std::string& grupo,
                                                                TRelogio::time_point agora) {
  TPrioridadeEntrada prioridade = TPrioridadeEntrada::Falhando;
  return Admite(login, grupo, prioridade, agora);
}

std::optional<std::chrono::seconds> TControleDeEntradas::Admite(std::string_view login,
                                                                const std::string& grupo,
                                                                TPrioridadeEntrada& prioridade,
                                                                TRelogio::time_point agora) {
  prioridade = TPrioridadeEntrada::Falhando;
  const std::string par = ChavePar(login, grupo);
  const std::string doGrupo = ChaveGrupo(grupo);
  std::lock_guard trava(FTrava);
  const auto porPar = EsperaDe(par, agora);
  const auto porGrupo = EsperaDe(doGrupo, agora);
  if (porPar || porGrupo) {
    return std::max(porPar.value_or(std::chrono::seconds(0)),
                    porGrupo.value_or(std::chrono::seconds(0)));
  }
  const auto registroDoPar = FRegistros.find(par);
  const bool parFalhou = registroDoPar != FRegistros.end() && registroDoPar->second.Falhas > 0 &&
                         agora - registroDoPar->second.Ultima < FPolitica.Bloqueio;
  TRegistro& doLogin = Registro(ChaveLogin(login), agora);
  if (parFalhou && FPolitica.IntervaloLogin > std::chrono::milliseconds(0)) {
    if (doLogin.EmConferencia > 0) return std::chrono::seconds(1);
    const auto desde = agora - doLogin.UltimaConferenciaSuja;
    if (desde < FPolitica.IntervaloLogin) {
      return std::max(std::chrono::seconds(1),
                      std::chrono::ceil<std::chrono::seconds>(FPolitica.IntervaloLogin - desde));
    }
    doLogin.UltimaConferenciaSuja = agora;
  }
  ++doLogin.EmConferencia;
  doLogin.Ultima = agora;
  const auto registroDoGrupo = FRegistros.find(doGrupo);
  if (registroDoGrupo == FRegistros.end() || registroDoGrupo->second.Falhas == 0) {
    const auto sucesso = FSucessos.find(grupo);
    prioridade = sucesso != FSucessos.end() && agora - sucesso->second < kMemoriaDeSucesso
                     ? TPrioridadeEntrada::Conhecido
                     : TPrioridadeEntrada::Limpo;
  }
  // doLogin may be forgotten from here on, to make room.
  Cobra(par, DoPar(), agora);
  Cobra(doGrupo, DoGrupo(), agora);
  return std::nullopt;
}

void TControleDeEntradas::Conferido(std::string_view login, const std::string& grupo, bool entrou,
                                    TRelogio::time_point agora) {
  std::lock_guard trava(FTrava);
  if (const auto doLogin = FRegistros.find(ChaveLogin(login)); doLogin != FRegistros.end()) {
    doLogin->second.EmConferencia = std::max(0, doLogin->second.EmConferencia - 1);
    doLogin->second.Ultima = agora;
  }
  if (!entrou) return;
  FRegistros.erase(ChavePar(login, grupo));
  Devolve(ChaveGrupo(grupo), DoGrupo());
  LembraSucesso(grupo, agora);
}

void TControleDeEntradas::LembraSucesso(const std::string& grupo, TRelogio::time_point agora) {
  if (!FSucessos.contains(grupo) && FSucessos.size() >= FMaximo) {
    std::erase_if(FSucessos,
                  [&](const auto& par) { return agora - par.second >= kMemoriaDeSucesso; });
    if (FSucessos.size() >= FMaximo) {
      FSucessos.erase(std::ranges::min_element(
          FSucessos, [](const auto& a, const auto& b) { return a.second < b.second; }));
    }
  }
  FSucessos[grupo] = agora;
}

void TControleDeEntradas::NaoConferido(std::string_view login, const std::string& grupo) {
  std::lock_guard trava(FTrava);
  if (const auto doLogin = FRegistros.find(ChaveLogin(login)); doLogin != FRegistros.end()) {
    doLogin->second.EmConferencia = std::max(0, doLogin->second.EmConferencia - 1);
  }
  Devolve(ChavePar(login, grupo), DoPar());
  Devolve(ChaveGrupo(grupo), DoGrupo());
}

TControleDeEntradas::TLimites TControleDeEntradas::DoPar() const {
  return {FPolitica.FalhasLivres, FPolitica.FalhasParaBloqueio};
}

TControleDeEntradas::TLimites TControleDeEntradas::DoGrupo() const {
  return {Multiplica(FPolitica.FalhasLivres, FPolitica.FatorEndereco),
          Multiplica(FPolitica.FalhasParaBloqueio, FPolitica.FatorEndereco)};
}

std::optional<std::chrono::seconds> TControleDeEntradas::EsperaDe(
    const std::string& chave, TRelogio::time_point agora) const {
  const auto registro = FRegistros.find(chave);
  if (registro == FRegistros.end() || registro->second.LiberadoEm <= agora) return std::nullopt;
  return std::chrono::ceil<std::chrono::seconds>(registro->second.LiberadoEm - agora);
}

// The record under chave, made (or started again after a quiet Bloqueio)
// when needed.
TControleDeEntradas::TRegistro& TControleDeEntradas::Registro(const std::string& chave,
                                                              TRelogio::time_point agora) {
  auto achado = FRegistros.find(chave);
  if (achado != FRegistros.end() && achado->second.EmConferencia == 0 &&
      agora - achado->second.Ultima >= FPolitica.Bloqueio) {
    achado->second = TRegistro{};  // quiet long enough: start again
    achado->second.Ultima = agora;
  }
  if (achado == FRegistros.end()) {
    AbreEspaco(agora);
    achado = FRegistros.emplace(chave, TRegistro{}).first;
    achado->second.Ultima = agora;
  }
  return achado->second;
}

void TControleDeEntradas::Cobra(const std::string& chave, TLimites limites,
                                TRelogio::time_point agora) {
  TRegistro& registro = Registro(chave, agora);
  ++registro.Falhas;
  registro.Ultima = agora;
  if (registro.Falhas >= limites.paraBloqueio) {
    registro.LiberadoEm = agora + FPolitica.Bloqueio;
  } else if (registro.Falhas >= limites.livres) {
    const int dobras = std::min(registro.Falhas - limites.livres, 6);
    registro.LiberadoEm = agora + std::min(kAtrasoMaximo, std::chrono::seconds(1 << dobras));
  }
}

// Gives back one charge; below the free allowance nothing waits any more.
void TControleDeEntradas::Devolve(const std::string& chave, TLimites limites) {
  const auto achado = FRegistros.find(chave);
  if (achado == FRegistros.end()) return;
  TRegistro& registro = achado->second;
  registro.Falhas = std::max(0, registro.Falhas - 1);
  if (registro.Falhas < limites.livres) registro.LiberadoEm = {};
}

// Forgets records that have been quiet long enough; when all are recent,
// the one quiet the longest goes, so a flood of made-up logins cannot grow
// the map without bound.
void TControleDeEntradas::AbreEspaco(TRelogio::time_point agora) {
  if (FRegistros.size() < FMaximo) return;
  std::erase_if(FRegistros, [&](const auto& par) {
    return par.second.EmConferencia == 0 && agora - par.second.Ultima >= FPolitica.Bloqueio;
  });
  if (FRegistros.size() < FMaximo) return;
  const auto maisAntigo = std::ranges::min_element(
      FRegistros, [](const auto& a, const auto& b) { return a.second.Ultima < b.second.Ultima; });
  FRegistros.erase(maisAntigo);
}

}  // namespace rotulix::appserver
