#include "appserver/Diario.h"

#include <cstdio>
#include <ctime>
#include <string>

namespace rotulix::appserver {

void RegistraEvento(std::string_view evento) {
  const std::time_t agora = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&agora, &utc);
  char hora[32];
  std::strftime(hora, sizeof hora, "%Y-%m-%dT%H:%M:%SZ", &utc);
  std::string linha = std::string(hora) + " rotulix-server: ";
  linha.append(evento);
  linha += '\n';
  // One write per line, so lines from several threads do not mix.
  std::fwrite(linha.data(), 1, linha.size(), stderr);
  std::fflush(stderr);
}

}  // namespace rotulix::appserver
