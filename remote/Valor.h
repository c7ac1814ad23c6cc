#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace rotulix::remote {

// The types a parameter or a field can have on the wire.
enum class TTipoDado { tdInt32, tdWideString, tdBlob };

std::string_view NomeDoTipo(TTipoDado tipo);
std::optional<TTipoDado> TipoPeloNome(std::string_view nome);

// Raw bytes, kept apart from text so that a blob never passes for a string.
struct TBlob {
  std::string Bytes;
  bool operator==(const TBlob&) const = default;
};

// One parameter or field value: null, a 32-bit integer, a wide text (held
// as UTF-8) or a blob.
using TValor = std::variant<std::monostate, std::int32_t, std::string, TBlob>;

bool ValorNulo(const TValor& valor);

}  // namespace rotulix::remote
