#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "remote/ResultadoBusca.h"

namespace rotulix::remote {

// One field of one record: its definition and its value.
class TCampo {
 public:
  TCampo(const TCampoDef& definicao, const TValor& valor) : FDefinicao(&definicao), FValor(&valor) {}

  const std::string& FieldName() const { return FDefinicao->Nome; }
  TTipoDado DataType() const { return FDefinicao->Tipo; }
  const TValor& Value() const { return *FValor; }
  bool IsNull() const;
  std::string AsString() const;
  std::int32_t AsInteger() const;
  // The bytes of a blob (or of a text).
  std::string AsBytes() const { return AsString(); }

 private:
  const TCampoDef* FDefinicao;
  const TValor* FValor;
};

// A read-only view of one record of a data set; field names are compared
// without regard to case.
class TRegistro {
 public:
  TRegistro(const std::vector<TCampoDef>& campos, const TLinha& linha) : FCampos(&campos), FLinha(&linha) {}

  // Nothing when the record has no such field.
  std::optional<TCampo> FindField(std::string_view nome) const;
  // Raises EDatabaseError when the record has no such field.
  TCampo FieldByName(std::string_view nome) const;

 private:
  const std::vector<TCampoDef>* FCampos;
  const TLinha* FLinha;
};

// ASCII case-insensitive equality, as field names are compared.
bool MesmoNomeDeCampo(std::string_view a, std::string_view b);

}  // namespace rotulix::remote
