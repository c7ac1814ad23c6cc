#pragma once

#include <cstdint>
#include <string>

#include "remote/Valor.h"

namespace rotulix::remote {

// A value read as text: null gives "", an integer its decimal form, a blob
// its bytes.
std::string ValorComoTexto(const TValor& valor);

// A value read as an integer: null gives 0, a text must be a whole decimal
// number; anything else raises EDatabaseError.
std::int32_t ValorComoInteiro(const TValor& valor);

}  // namespace rotulix::remote
