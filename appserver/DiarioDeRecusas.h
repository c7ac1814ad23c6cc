#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace rotulix::appserver {

// Logs sign-ins refused without a check at most once per interval for each
// (login, address group): the first refusal at once, the ones after it as
// a count when the interval is over ("12 more refused sign-ins for login
// "x" from 192.0.2.7 in the last 60 s"). A guessing flood thus writes a few
// lines a minute, not one per guess. The number of pairs followed is
// bounded; when it is full, every count is written and the pairs are
// forgotten. Safe to use from several threads.
class TDiarioDeRecusas {
 public:
  using TRelogio = std::chrono::steady_clock;

  explicit TDiarioDeRecusas(std::chrono::seconds intervalo = std::chrono::seconds(60),
                            std::size_t maximoPares = 10000);

  // motivo: "after repeated failures", "server busy".
  void Recusou(std::string_view login, std::string_view grupo, std::string_view motivo,
               TRelogio::time_point agora = TRelogio::now());
  // Writes the counts of the intervals that are over.
  void Descarrega(TRelogio::time_point agora = TRelogio::now());

 private:
  struct TContagem {
    TRelogio::time_point Inicio;
    std::size_t Mais = 0;  // refusals not written yet
  };

  void EscreveContagem(const std::string& chave, const TContagem& contagem);

  std::chrono::seconds FIntervalo;
  std::size_t FMaximo;
  std::mutex FTrava;
  // Keyed by the line's middle part: login "x" from group.
  std::map<std::string, TContagem, std::less<>> FContagens;
};

}  // namespace rotulix::appserver
