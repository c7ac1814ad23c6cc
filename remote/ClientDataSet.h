#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "remote/Registro.h"
#include "remote/ResultadoBusca.h"

namespace rotulix::remote {

class TConexaoServidor;

// Which provider of which server class a client data set reads.
struct TDefinicaoDataSet {
  std::string_view Name;
  std::string_view ServerClassName;
  std::string_view ProviderName;
};

// A client data set: opening it fetches all rows of its provider over the
// connection (connecting first when needed). It keeps the server's row
// order, has a current record and 1-based record numbers, and can hide
// records through a filter function while Filtered is on. Record numbers,
// counts and navigation all apply to the visible records.
class TClientDataSet {
 public:
  TClientDataSet(const TDefinicaoDataSet& definicao, TConexaoServidor& conexao);

  const std::string& Name() const { return FName; }
  const std::string& ServerClassName() const { return FServerClassName; }
  const std::string& ProviderName() const { return FProviderName; }

  void Open();
  // Opens with rows held by the program (read from a file, say) instead of
  // the provider's.
  void AbreComRegistros(TResultadoBusca resultado);
  void Close();
  bool Active() const { return FActive; }

  const std::vector<TCampoDef>& FieldDefs() const { return FResultado.Campos; }
  // Fields of the current record; FindField gives nothing for a missing
  // field or when there is no current record, FieldByName raises EDatabaseError.
  std::optional<TCampo> FindField(std::string_view nome) const;
  TCampo FieldByName(std::string_view nome) const;

  int RecordCount() const { return static_cast<int>(FVisiveis.size()); }
  bool IsEmpty() const { return FVisiveis.empty(); }
  // 1 for the first visible record; 0 when there is none.
  int RecNo() const;
  void SetRecNo(int recNo);
  void First();
  void Last();
  void Next();
  void Prior();
  bool Eof() const { return FEof; }
  bool Bof() const { return FBof; }
  // The visible record with this number (1 for the first), without moving
  // the current record; raises EDatabaseError when there is none.
  TRegistro Registro(int recNo) const;
  // Moves to the first visible record whose field reads as this text.
  bool Locate(std::string_view campo, std::string_view valor);

  using TFiltro = std::function<bool(const TRegistro&)>;
  void SetOnFilterRecord(TFiltro filtro);
  bool Filtered() const { return FFiltered; }
  void SetFiltered(bool filtrado);

 private:
  void AplicaFiltro();
  const TLinha* LinhaAtual() const;

  std::string FName;
  std::string FServerClassName;
  std::string FProviderName;
  TConexaoServidor& FConexao;

  bool FActive = false;
  TResultadoBusca FResultado;
  std::vector<std::size_t> FVisiveis;  // indexes into FResultado.Linhas
  std::size_t FAtual = 0;              // index into FVisiveis
  bool FEof = true;
  bool FBof = true;
  TFiltro FOnFilterRecord;
  bool FFiltered = false;
};

}  // namespace rotulix::remote
