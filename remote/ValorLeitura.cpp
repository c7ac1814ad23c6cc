/*
 * Reads a TValor as text or as an integer, whichever of its alternatives it holds. Reading as text
 * accepts all four, while reading as an integer can raise EDatabaseError.
 */
#include "remote/ValorLeitura.h"

#include <charconv>

#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"
#include "remote/RemoteErrors.h"

namespace rotulix::remote {

std::string ValorComoTexto(const TValor& valor) {
  struct Visitante {
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(std::int32_t v) const { return std::to_string(v); }
    std::string operator()(const std::string& v) const { return v; }
    std::string operator()(const TBlob& v) const { return v.Bytes; }
  };
  return std::visit(Visitante{}, valor);
}

std::int32_t ValorComoInteiro(const TValor& valor) {
  if (const auto* inteiro = std::get_if<std::int32_t>(&valor)) return *inteiro;
  if (ValorNulo(valor)) return 0;
  if (const auto* texto = std::get_if<std::string>(&valor)) {
    std::int32_t resultado = 0;
    const char* fim = texto->data() + texto->size();
    const auto [ptr, ec] = std::from_chars(texto->data(), fim, resultado);
    // The whole text must be consumed: "12a" stops at the "a" and is refused. from_chars takes no
    // leading blank or plus sign, so " 5" and "+5" fail too, and 2147483648 fails as out of range.
    if (!texto->empty() && ec == std::errc() && ptr == fim) return resultado;
    throw EDatabaseError(platform::FormatText(_("'{0}' is not a valid integer value"), *texto));
  }
  throw EDatabaseError(_("a blob cannot be read as an integer"));
}

}  // namespace rotulix::remote
