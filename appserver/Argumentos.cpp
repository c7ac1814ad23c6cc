/*
 * Reads the values of one parsed verb and builds the errors for values that do not fit. The other
 * readers rest on Opcao or on the option's count, and names must exist in the verb's table, since
 * CLI11 throws for an unknown one.
 */
#include "appserver/Argumentos.h"
#include "appserver/ValorMostrado.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

#include <charconv>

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

int TArgumentos::Numero(const std::string& nome, int minimo, int maximo, int padrao) const {
  const auto texto = Opcao(nome);
  if (!texto) return padrao;
  long long valor = 0;
  const auto* fim = texto->data() + texto->size();
  const auto [ptr, ec] = std::from_chars(texto->data(), fim, valor);
  // The whole text must be used up, so "4x" and "" are refused. Parsing into a long long lets a
  // value such as 3000000000 be compared with the limits before it is narrowed to int.
  if (!texto->empty() && ec == std::errc() && ptr == fim && valor >= minimo && valor <= maximo)
    return static_cast<int>(valor);
  // With no real upper limit, "abc" or a value that is too small is told only the minimum. A
  // number too large for int, such as 2147483648, falls through to the message that names both
  // ends.
  if (maximo == INT_MAX && (ec != std::errc::result_out_of_range && valor <= maximo))
    throw ErroDoValor(nome,
                      platform::FormatText(_("needs a whole number of at least {0}"), minimo));
  throw ErroDoValor(
      nome, platform::FormatText(_("needs a whole number from {0} to {1}"), minimo, maximo));
}

std::invalid_argument TArgumentos::ErroDoValor(const std::string& nome,
                                               const std::string& motivo) const {
  const auto valor = ValorMostrado(Opcao(nome).value_or(""));
  // An option found here was set by the settings file, so the message uses the file's spelling:
  // substr(2) turns "--threads" into "threads".
  const auto arquivo = FDoArquivo.find(nome);
  if (arquivo == FDoArquivo.end())
    return std::invalid_argument(platform::FormatText("{0} \"{1}\": {2}", nome, valor, motivo));
  return std::invalid_argument(platform::FormatText("{0}: {1} = \"{2}\": {3}", arquivo->second,
                                                    nome.substr(2), valor, motivo));
}

}  // namespace rotulix::appserver
