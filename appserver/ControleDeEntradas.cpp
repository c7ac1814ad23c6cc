/*
 * Keeps the sign-in throttle's records in the memory of one process and leaves the decisions to
 * FRegras. Each call works out the attempt's keys, takes FTrava and hands the rules the maps
 * through the TRegistrosDeEntrada interface. TEmMemoria has no lock of its own, so it may be
 * reached only while FTrava is held. Both of its maps are bounded by the same maximum and make
 * room before a new key goes in.
 */
#include "appserver/ControleDeEntradas.h"

#include <algorithm>
#include <map>

#include <asio/ip/address.hpp>

namespace rotulix::appserver {

// Parsing and printing again gives one key for the different spellings of an address. The
// error_code overload keeps text that is no address from throwing.
std::string GrupoDeEndereco(std::string_view endereco) {
  asio::error_code erro;
  const asio::ip::address ip = asio::ip::make_address(std::string(endereco), erro);
  if (erro) return std::string(endereco);
  if (ip.is_v4()) return ip.to_string();
  const asio::ip::address_v6 v6 = ip.to_v6();
  if (v6.is_v4_mapped()) return asio::ip::make_address_v4(asio::ip::v4_mapped, v6).to_string();
  asio::ip::address_v6::bytes_type bytes = v6.to_bytes();
  // Clears the last 64 bits: 2001:db8:1:2:3:4:5:6 and 2001:db8:1:2::9 both end as
  // 2001:db8:1:2::/64.
  std::fill(bytes.begin() + 8, bytes.end(), 0);
  return asio::ip::address_v6(bytes).to_string() + "/64";
}

// The records in maps, bounded: quiet ones are forgotten first, and when all
// are recent the one quiet the longest goes, so a flood of made-up logins
// cannot grow them without bound.
class TControleDeEntradas::TEmMemoria : public TRegistrosDeEntrada {
 public:
  TEmMemoria(std::chrono::seconds bloqueio, std::size_t maximo)
      : FBloqueio(bloqueio), FMaximo(maximo) {}

  // Makes no record and hands back a quiet one as it stands; the restart after FBloqueio happens
  // in Registro.
  TRegistroDeEntrada* Acha(const std::string& chave) override {
    const auto achado = FRegistros.find(chave);
    return achado == FRegistros.end() ? nullptr : &achado->second;
  }

  TRegistroDeEntrada& Registro(const std::string& chave, TInstante agora) override {
    auto achado = FRegistros.find(chave);
    // A record with checks in flight is not restarted, since that would replace its EmConferencia
    // too while those checks have yet to end.
    if (achado != FRegistros.end() && achado->second.EmConferencia == 0 &&
        agora - achado->second.Ultima >= FBloqueio) {
      achado->second = TRegistroDeEntrada{};  // quiet long enough: start again
      achado->second.Ultima = agora;
    }
    if (achado == FRegistros.end()) {
      // Room is made before the insertion, so the new record cannot be the one thrown out and the
      // map never grows past FMaximo.
      AbreEspaco(agora);
      achado = FRegistros.emplace(chave, TRegistroDeEntrada{}).first;
      achado->second.Ultima = agora;
    }
    return achado->second;
  }

  void Esquece(const std::string& chave) override { FRegistros.erase(chave); }

  std::optional<TInstante> UltimoSucesso(const std::string& chave) override {
    const auto achado = FSucessos.find(chave);
    if (achado == FSucessos.end()) return std::nullopt;
    return achado->second;
  }

  void LembraSucesso(const std::string& chave, TInstante agora) override {
    // Only a new key needs room; a known one just gets a later time. Expired successes go first,
    // then the oldest if the map is still full.
    if (!FSucessos.contains(chave) && FSucessos.size() >= FMaximo) {
      std::erase_if(FSucessos,
                    [&](const auto& par) { return agora - par.second >= kMemoriaDeSucesso; });
      if (FSucessos.size() >= FMaximo) {
        FSucessos.erase(std::ranges::min_element(
            FSucessos, [](const auto& a, const auto& b) { return a.second < b.second; }));
      }
    }
    FSucessos[chave] = agora;
  }

 private:
  // Scans the whole map, but only when it is full. The first pass drops what Registro would
  // restart anyway, so no live count is lost by it.
  void AbreEspaco(TInstante agora) {
    if (FRegistros.size() < FMaximo) return;
    std::erase_if(FRegistros, [&](const auto& par) {
      return par.second.EmConferencia == 0 && agora - par.second.Ultima >= FBloqueio;
    });
    if (FRegistros.size() < FMaximo) return;
    // FMaximo is at least 3, so the map is not empty here and there is an element to erase.
    const auto maisAntigo = std::ranges::min_element(
        FRegistros, [](const auto& a, const auto& b) { return a.second.Ultima < b.second.Ultima; });
    FRegistros.erase(maisAntigo);
  }

  const std::chrono::seconds FBloqueio;
  const std::size_t FMaximo;
  std::map<std::string, TRegistroDeEntrada, std::less<>> FRegistros;
  // When someone last signed in from each group, and each pair (bounded
  // like FRegistros).
  std::map<std::string, TInstante, std::less<>> FSucessos;
};

// An attempt has three keys (login, group, pair), so the bound is never below 3: with less, the
// records of one attempt would push each other out.
TControleDeEntradas::TControleDeEntradas(TPoliticaEntradas politica, std::size_t maximoRegistros)
    : FRegras(politica),
      FRegistros(std::make_unique<TEmMemoria>(politica.Bloqueio,
                                              std::max<std::size_t>(maximoRegistros, 3))) {}

// Defined here because the unique_ptr needs the complete TEmMemoria to destroy it, and the header
// only declares that class.
TControleDeEntradas::~TControleDeEntradas() = default;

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
  const auto chaves = ChavesDeEntrada(login, grupo);
  std::lock_guard trava(FTrava);
  return FRegras.Admite(*FRegistros, chaves, grupo, prioridade, agora);
}

void TControleDeEntradas::Conferido(std::string_view login, const std::string& grupo, bool entrou,
                                    TRelogio::time_point agora) {
  const auto chaves = ChavesDeEntrada(login, grupo);
  std::lock_guard trava(FTrava);
  FRegras.Conferido(*FRegistros, chaves, grupo, entrou, agora);
}

void TControleDeEntradas::NaoConferido(std::string_view login, const std::string& grupo,
                                       TRelogio::time_point agora) {
  const auto chaves = ChavesDeEntrada(login, grupo);
  std::lock_guard trava(FTrava);
  FRegras.NaoConferido(*FRegistros, chaves, agora);
}

}  // namespace rotulix::appserver
