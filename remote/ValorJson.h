#pragma once

#include <nlohmann/json.hpp>

#include "remote/Valor.h"

namespace rotulix::remote {

// A value as it travels inside a message: integers as JSON numbers, texts
// as JSON strings, blobs as base64 strings, null as null.
nlohmann::json ValorParaJson(const TValor& valor);

// Reads a value that must be of the given type (or null). Raises
// EProtocolError when the JSON does not hold such a value, so that the
// server can answer a wrongly typed parameter with an error.
TValor JsonParaValor(const nlohmann::json& json, TTipoDado tipo);

// A typed parameter: {"type": "int32", "value": 7}.
nlohmann::json ParametroParaJson(const TValor& valor, TTipoDado tipo);
TTipoDado TipoDoParametro(const nlohmann::json& parametro);

}  // namespace rotulix::remote
