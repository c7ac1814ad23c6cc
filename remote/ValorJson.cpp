/*
 * Converts values between their variant form and the JSON of a message. Writing follows the
 * alternative the variant holds; reading follows the type the message declares and never coerces,
 * so a mismatch raises EProtocolError instead of producing a changed value.
 */
#include "remote/ValorJson.h"

#include <limits>

#include "remote/Base64.h"
#include "remote/RemoteErrors.h"
#include "remote/Trecho.h"

namespace rotulix::remote {
namespace {

std::int32_t LeInt32(const nlohmann::json& json) {
  // A number written as 7.0 is a float to the library and is refused.
  if (json.is_number_integer()) {
    const auto valor = json.get<std::int64_t>();
    if (valor >= std::numeric_limits<std::int32_t>::min() &&
        valor <= std::numeric_limits<std::int32_t>::max()) {
      return static_cast<std::int32_t>(valor);
    }
  }
  // Name what was found; a number is short and flat, anything else may be huge or deep.
  throw EProtocolError(
      "valor não é um inteiro de 32 bits: " +
      (json.is_number() ? json.dump() : std::string("recebido ") + json.type_name()));
}

std::string LeTexto(const nlohmann::json& json) {
  if (!json.is_string()) throw EProtocolError("valor não é um texto");
  return json.get<std::string>();
}

TBlob LeBlob(const nlohmann::json& json) {
  if (!json.is_string()) throw EProtocolError("valor não é um blob em base64");
  auto bytes = DecodificaBase64(json.get_ref<const std::string&>());
  // Bad base64 raises rather than passing for an empty blob.
  if (!bytes) throw EProtocolError("blob com base64 inválido");
  return TBlob{std::move(*bytes)};
}

}  // namespace

nlohmann::json ValorParaJson(const TValor& valor) {
  // There is one overload per alternative of TValor, so adding an alternative without one fails to
  // compile.
  struct Visitante {
    nlohmann::json operator()(std::monostate) const { return nullptr; }
    nlohmann::json operator()(std::int32_t v) const { return v; }
    nlohmann::json operator()(const std::string& v) const { return v; }
    nlohmann::json operator()(const TBlob& v) const { return CodificaBase64(v.Bytes); }
  };
  return std::visit(Visitante{}, valor);
}

TValor JsonParaValor(const nlohmann::json& json, TTipoDado tipo) {
  // Null is accepted before the type is looked at, so a parameter or field of any type may be
  // null.
  if (json.is_null()) return std::monostate{};
  switch (tipo) {
    case TTipoDado::tdInt32:
      return LeInt32(json);
    case TTipoDado::tdWideString:
      return LeTexto(json);
    case TTipoDado::tdBlob:
      return LeBlob(json);
  }
  throw EProtocolError("tipo desconhecido");
}

// The type comes from tipo, not from the value, so a null still travels with its type: {"type":
// "int32", "value": null}. The caller must pass a type that fits the value.
nlohmann::json ParametroParaJson(const TValor& valor, TTipoDado tipo) {
  return {{"type", NomeDoTipo(tipo)}, {"value", ValorParaJson(valor)}};
}

TTipoDado TipoDoParametro(const nlohmann::json& parametro) {
  if (!parametro.is_object()) throw EProtocolError("parâmetro não é um objeto");
  const auto tipo = parametro.find("type");
  if (tipo == parametro.end() || !tipo->is_string()) {
    throw EProtocolError("parâmetro sem tipo");
  }
  const auto resultado = TipoPeloNome(tipo->get_ref<const std::string&>());
  // The name comes from the peer and may be long, so only an excerpt goes into the message.
  if (!resultado)
    throw EProtocolError("tipo de parâmetro desconhecido: " +
                         TrechoCurto(tipo->get_ref<const std::string&>()));
  return *resultado;
}

}  // namespace rotulix::remote
