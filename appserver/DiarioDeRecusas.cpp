/*
 * Thins out the log of refused sign-ins by holding one counting window per login and address
 * group. Recusou writes the first refusal and counts the following ones; the count is written when
 * a later refusal or Descarrega finds the window over, so Descarrega has to be called now and then
 * for pairs that fall silent. Both work on FContagens under FTrava.
 */
#include "appserver/DiarioDeRecusas.h"

#include <algorithm>

#include "appserver/Diario.h"

namespace rotulix::appserver {

TDiarioDeRecusas::TDiarioDeRecusas(std::chrono::seconds intervalo, std::size_t maximoPares)
    : FIntervalo(intervalo), FMaximo(std::max<std::size_t>(maximoPares, 1)) {}

void TDiarioDeRecusas::Recusou(std::string_view login, std::string_view grupo,
                               std::string_view motivo, TRelogio::time_point agora) {
  const std::string quem = "login \"" + CampoDeDiario(login) + "\" from " + CampoDeDiario(grupo);
  std::lock_guard trava(FTrava);
  auto achado = FContagens.find(quem);
  // The window runs from its first refusal and is not extended. With 60 s, refusals at 0, 10 and
  // 59 s give one line and a count of 2; one at 60 s writes that count, then opens a new window.
  if (achado != FContagens.end() && agora - achado->second.Inicio < FIntervalo) {
    ++achado->second.Mais;
    return;
  }
  if (achado != FContagens.end()) {
    EscreveContagem(achado->first, achado->second);
    FContagens.erase(achado);
  }
  if (FContagens.size() >= FMaximo) {
    for (const auto& [chave, contagem] : FContagens) EscreveContagem(chave, contagem);
    FContagens.clear();
  }
  FContagens.emplace(quem, TContagem{agora, 0});
  RegistraEvento("sign-in refused unchecked (" + std::string(motivo) + "): " + quem);
}

void TDiarioDeRecusas::Descarrega(TRelogio::time_point agora) {
  std::lock_guard trava(FTrava);
  for (auto it = FContagens.begin(); it != FContagens.end();) {
    if (agora - it->second.Inicio < FIntervalo) {
      ++it;
      continue;
    }
    EscreveContagem(it->first, it->second);
    // erase returns the next element, as the erased iterator may not be advanced.
    it = FContagens.erase(it);
  }
}

void TDiarioDeRecusas::EscreveContagem(const std::string& chave, const TContagem& contagem) {
  if (contagem.Mais == 0) return;
  RegistraEvento(std::to_string(contagem.Mais) + " more refused sign-in(s) for " + chave +
                 " in the last " + std::to_string(FIntervalo.count()) + " s");
}

}  // namespace rotulix::appserver
