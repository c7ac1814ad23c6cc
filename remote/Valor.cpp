/*
 * Maps value types to their names in messages and back, and tells null values from others.
 */
#include "remote/Valor.h"

#include <array>
#include <utility>

namespace rotulix::remote {
namespace {

// One table serves both directions; a new type needs a row here and a larger array size.
constexpr std::array<std::pair<TTipoDado, std::string_view>, 3> kNomes{{
    {TTipoDado::tdInt32, "int32"},
    {TTipoDado::tdWideString, "wstring"},
    {TTipoDado::tdBlob, "blob"},
}};

}  // namespace

std::string_view NomeDoTipo(TTipoDado tipo) {
  for (const auto& [candidato, nome] : kNomes) {
    if (candidato == tipo) return nome;
  }
  // TipoPeloNome does not know "?", so a reader refuses it.
  return "?";
}

std::optional<TTipoDado> TipoPeloNome(std::string_view nome) {
  for (const auto& [tipo, candidato] : kNomes) {
    if (candidato == nome) return tipo;
  }
  return std::nullopt;
}

// An empty text or blob is not null.
bool ValorNulo(const TValor& valor) { return std::holds_alternative<std::monostate>(valor); }

}  // namespace rotulix::remote
