#include "appserver/ControleDeEntradas.h"

#include <algorithm>
#include <limits>

namespace rotulix::appserver {
namespace {

constexpr std::chrono::seconds kAtrasoMaximo{60};

// Logins and addresses share one map; the prefix keeps them apart. Logins
// are compared without regard to ASCII case, as the database does.
std::string ChaveLogin(std::string_view login) {
  std::string chave = "l:";
  for (const char c : login) chave += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return chave;
}
std::string ChaveEndereco(std::string_view endereco) {
  return "a:" + std::string(endereco);
}

// Large settings mean "practically never"; they must not wrap around.
int Multiplica(int a, int b) {
  const long long produto = static_cast<long long>(a) * b;
  return static_cast<int>(std::min<long long>(produto, std::numeric_limits<int>::max()));
}

}  // namespace

TControleDeEntradas::TControleDeEntradas(TPoliticaEntradas politica, std::size_t maximoRegistros)
    : FPolitica(politica), FMaximo(std::max<std::size_t>(maximoRegistros, 2)) {}

std::optional<std::chrono::seconds> TControleDeEntradas::Espera(std::string_view login,
                                                                std::string_view endereco,
                                                                TRelogio::time_point agora) {
  std::lock_guard trava(FTrava);
  const auto porLogin = EsperaDe(ChaveLogin(login), agora);
  const auto porEndereco = EsperaDe(ChaveEndereco(endereco), agora);
  if (!porLogin) return porEndereco;
  if (!porEndereco) return porLogin;
  return std::max(*porLogin, *porEndereco);
}

void TControleDeEntradas::Falhou(std::string_view login, std::string_view endereco,
                                 TRelogio::time_point agora) {
  std::lock_guard trava(FTrava);
  RegistraFalha(ChaveLogin(login), FPolitica.FalhasLivres, FPolitica.FalhasParaBloqueio, agora);
  RegistraFalha(ChaveEndereco(endereco),
                Multiplica(FPolitica.FalhasLivres, FPolitica.FatorEndereco),
                Multiplica(FPolitica.FalhasParaBloqueio, FPolitica.FatorEndereco), agora);
}

void TControleDeEntradas::Entrou(std::string_view login, std::string_view endereco) {
  std::lock_guard trava(FTrava);
  FRegistros.erase(ChaveLogin(login));
  FRegistros.erase(ChaveEndereco(endereco));
}

std::optional<std::chrono::seconds> TControleDeEntradas::EsperaDe(const std::string& chave,
                                                                  TRelogio::time_point agora) {
  const auto registro = FRegistros.find(chave);
  if (registro == FRegistros.end() || registro->second.LiberadoEm <= agora) return std::nullopt;
  return std::chrono::ceil<std::chrono::seconds>(registro->second.LiberadoEm - agora);
}

void TControleDeEntradas::RegistraFalha(const std::string& chave, int livres, int paraBloqueio,
                                        TRelogio::time_point agora) {
  auto achado = FRegistros.find(chave);
  if (achado != FRegistros.end() && agora - achado->second.Ultima >= FPolitica.Bloqueio) {
    FRegistros.erase(achado);  // quiet long enough: start again
    achado = FRegistros.end();
  }
  if (achado == FRegistros.end()) {
    AbreEspaco(agora);
    achado = FRegistros.emplace(chave, TRegistro{}).first;
  }
  auto& registro = achado->second;
  ++registro.Falhas;
  registro.Ultima = agora;
  if (registro.Falhas >= paraBloqueio) {
    registro.LiberadoEm = agora + FPolitica.Bloqueio;
  } else if (registro.Falhas >= livres) {
    const int dobras = std::min(registro.Falhas - livres, 6);
    registro.LiberadoEm = agora + std::min(kAtrasoMaximo, std::chrono::seconds(1 << dobras));
  }
}

// Forgets records that have been quiet long enough; when all are recent,
// the one quiet the longest goes, so a flood of made-up logins cannot grow
// the map without bound.
void TControleDeEntradas::AbreEspaco(TRelogio::time_point agora) {
  if (FRegistros.size() < FMaximo) return;
  std::erase_if(FRegistros,
                [&](const auto& par) { return agora - par.second.Ultima >= FPolitica.Bloqueio; });
  if (FRegistros.size() < FMaximo) return;
  const auto maisAntigo = std::ranges::min_element(
      FRegistros, [](const auto& a, const auto& b) { return a.second.Ultima < b.second.Ultima; });
  FRegistros.erase(maisAntigo);
}

}  // namespace rotulix::appserver
