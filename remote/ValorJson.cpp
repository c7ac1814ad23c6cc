/*
 * Converts typed values to and from the JSON of the protocol. On the way in, TipoDoParametro gives
 * the declared type and JsonParaValor picks the reader for it; a mismatch raises EProtocolError
 * instead of being coerced. Texts and blobs both travel as JSON strings, so the declared type is
 * what tells them apart.
 */
#include "remote/ValorJson.h"

#include <limits>

#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"
#include "remote/Base64.h"
#include "remote/RemoteErrors.h"
#include "remote/Trecho.h"

namespace rotulix::remote {
namespace {

std::int32_t LeInt32(const nlohmann::json& json) {
  // A number written as 7.0 is parsed as floating point, so it is refused here although its value
  // is whole.
  if (json.is_number_integer()) {
    const auto valor = json.get<std::int64_t>();
    if (valor >= std::numeric_limits<std::int32_t>::min() &&
        valor <= std::numeric_limits<std::int32_t>::max()) {
      return static_cast<std::int32_t>(valor);
    }
  }
  // Name what was found; a number is short and flat, anything else may be huge or deep.
  throw EProtocolError(
      json.is_number()
          ? platform::FormatText(_("value is not a 32-bit integer: {0}"), json.dump())
          : platform::FormatText(_("value is not a 32-bit integer: got {0}"), json.type_name()));
}

std::string LeTexto(const nlohmann::json& json) {
  if (!json.is_string()) throw EProtocolError(_("value is not a text"));
  return json.get<std::string>();
}

TBlob LeBlob(const nlohmann::json& json) {
  if (!json.is_string()) throw EProtocolError(_("value is not a base64 blob"));
  auto bytes = DecodificaBase64(json.get_ref<const std::string&>());
  // An empty result means the text could not be decoded, which is kept apart from a valid blob of
  // zero bytes.
  if (!bytes) throw EProtocolError(_("blob with invalid base64"));
  return TBlob{std::move(*bytes)};
}

}  // namespace

nlohmann::json ValorParaJson(const TValor& valor) {
  struct Visitante {
    nlohmann::json operator()(std::monostate) const { return nullptr; }
    nlohmann::json operator()(std::int32_t v) const { return v; }
    nlohmann::json operator()(const std::string& v) const { return v; }
    nlohmann::json operator()(const TBlob& v) const { return CodificaBase64(v.Bytes); }
  };
  return std::visit(Visitante{}, valor);
}

TValor JsonParaValor(const nlohmann::json& json, TTipoDado tipo) {
  // Tested before the type, so null is accepted for an integer, a text or a blob alike.
  if (json.is_null()) return std::monostate{};
  switch (tipo) {
    case TTipoDado::tdInt32:
      return LeInt32(json);
    case TTipoDado::tdWideString:
      return LeTexto(json);
    case TTipoDado::tdBlob:
      return LeBlob(json);
  }
  // Reached when tipo holds a number outside the enumerators, which a cast could produce.
  throw EProtocolError(_("unknown type"));
}

nlohmann::json ParametroParaJson(const TValor& valor, TTipoDado tipo) {
  return {{"type", NomeDoTipo(tipo)}, {"value", ValorParaJson(valor)}};
}

TTipoDado TipoDoParametro(const nlohmann::json& parametro) {
  if (!parametro.is_object()) throw EProtocolError(_("parameter is not an object"));
  const auto tipo = parametro.find("type");
  if (tipo == parametro.end() || !tipo->is_string()) {
    throw EProtocolError(_("parameter without a type"));
  }
  const auto resultado = TipoPeloNome(tipo->get_ref<const std::string&>());
  // The name comes from the peer and may be long, so the message quotes it through TrechoCurto, at
  // most 48 bytes and then "...".
  if (!resultado)
    throw EProtocolError(platform::FormatText(_("unknown parameter type: {0}"),
                                              TrechoCurto(tipo->get_ref<const std::string&>())));
  return *resultado;
}

}  // namespace rotulix::remote
