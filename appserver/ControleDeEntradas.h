#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace rotulix::appserver {

// How many failed sign-ins a login may have before its next attempts must
// wait (1 s, then 2 s, 4 s, ... up to a minute), and after how many it is
// locked out for a while. An address gets Fator times the allowance, since
// a school's desktops may share one address.
struct TPoliticaEntradas {
  int FalhasLivres = 5;
  int FalhasParaBloqueio = 20;
  std::chrono::seconds Bloqueio{15 * 60};
  int FatorEndereco = 4;
};

// Counts failed sign-ins per login and per client address and says when
// an attempt must be refused without checking the password. Unknown logins
// count like known ones, so the refusals reveal nothing. A record is
// forgotten after a quiet Bloqueio; the number of records is bounded.
// Safe to use from several threads.
class TControleDeEntradas {
 public:
  using TRelogio = std::chrono::steady_clock;

  explicit TControleDeEntradas(TPoliticaEntradas politica, std::size_t maximoRegistros = 20000);

  // The time left until this login may try again from this address;
  // nothing when it may try now.
  std::optional<std::chrono::seconds> Espera(std::string_view login, std::string_view endereco,
                                             TRelogio::time_point agora = TRelogio::now());
  void Falhou(std::string_view login, std::string_view endereco,
              TRelogio::time_point agora = TRelogio::now());
  void Entrou(std::string_view login, std::string_view endereco);

 private:
  struct TRegistro {
    int Falhas = 0;
    TRelogio::time_point Ultima;
    TRelogio::time_point LiberadoEm;
  };

  std::optional<std::chrono::seconds> EsperaDe(const std::string& chave,
                                               TRelogio::time_point agora);
  void RegistraFalha(const std::string& chave, int livres, int paraBloqueio,
                     TRelogio::time_point agora);
  void AbreEspaco(TRelogio::time_point agora);

  TPoliticaEntradas FPolitica;
  std::size_t FMaximo;
  std::mutex FTrava;
  std::map<std::string, TRegistro, std::less<>> FRegistros;
};

}  // namespace rotulix::appserver
