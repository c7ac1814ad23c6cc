#include "appserver/Argumentos.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

#include <stdexcept>

#include <CLI/CLI.hpp>

namespace rotulix::appserver {

std::optional<std::string> TArgumentos::Opcao(const std::string& nome) const {
  const auto* opcao = FVerbo.get_option(nome);
  if (opcao->count() == 0 || opcao->results().empty()) return std::nullopt;
  return opcao->results().back();
}

std::string TArgumentos::Valor(const std::string& nome) const {
  return Opcao(nome).value_or("");
}

bool TArgumentos::Marcado(const std::string& nome) const {
  return FVerbo.get_option(nome)->count() > 0;
}

int TArgumentos::Numero(const std::string& nome, int minimo, int padrao) const {
  const auto texto = Opcao(nome);
  if (!texto) return padrao;
  std::size_t fim = 0;
  int valor = 0;
  try {
    valor = std::stoi(*texto, &fim);
  } catch (const std::exception&) {
    fim = 0;
  }
  if (fim == 0 || fim != texto->size() || valor < minimo) {
    throw std::invalid_argument(
        platform::FormatText(_("{0} needs a whole number of at least {1}"), nome, minimo));
  }
  return valor;
}

}  // namespace rotulix::appserver
