/*
 * Finds a field by name in one row and reads its value through the ValorLeitura conversions.
 * TRegistro and TCampo hold pointers, not copies, so the field definitions and the row must
 * outlive them.
 */
#include "remote/Registro.h"

#include <algorithm>

#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"
#include "remote/RemoteErrors.h"
#include "remote/ValorLeitura.h"

namespace rotulix::remote {
namespace {

char Minuscula(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool MesmoNomeDeCampo(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return Minuscula(x) == Minuscula(y); });
}

bool TCampo::IsNull() const {
  return ValorNulo(*FValor);
}

std::string TCampo::AsString() const {
  return ValorComoTexto(*FValor);
}

std::int32_t TCampo::AsInteger() const {
  return ValorComoInteiro(*FValor);
}

std::optional<TCampo> TRegistro::FindField(std::string_view nome) const {
  // Both bounds matter: with three definitions and two values, the third field counts as not found
  // instead of being read past the row's end. Where names repeat, the first match wins.
  for (std::size_t i = 0; i < FCampos->size() && i < FLinha->size(); ++i) {
    if (MesmoNomeDeCampo((*FCampos)[i].Nome, nome)) return TCampo((*FCampos)[i], (*FLinha)[i]);
  }
  return std::nullopt;
}

TCampo TRegistro::FieldByName(std::string_view nome) const {
  if (auto campo = FindField(nome)) return *campo;
  throw EDatabaseError(platform::FormatText(_("Field '{0}' not found"), nome));
}

}  // namespace rotulix::remote
