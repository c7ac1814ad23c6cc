#pragma once

#include <string>
#include <vector>

#include "remote/Valor.h"

namespace rotulix::remote {

// A field of a provider's result: its name as the provider spells it and
// its type.
struct TCampoDef {
  std::string Nome;
  TTipoDado Tipo;
};

using TLinha = std::vector<TValor>;

// All rows of one fetch, each row holding one value per field.
struct TResultadoBusca {
  std::vector<TCampoDef> Campos;
  std::vector<TLinha> Linhas;
};

// A parameter by ordinal position, with its type.
struct TParametro {
  int Ordinal = 0;
  TTipoDado Tipo = TTipoDado::tdWideString;
  TValor Valor;
};

}  // namespace rotulix::remote
