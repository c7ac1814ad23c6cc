/*
 * Keeps the fetched rows unchanged and lays a list of visible row indexes, FVisiveis, over them;
 * the current record is a position in that list. Opening stores the rows, builds the list through
 * AplicaFiltro and stands on the first record. Navigation changes just the position and the two
 * end flags, and a filter can be switched without another fetch. Reading the current record goes
 * through LinhaAtual, which gives null when the data set is closed or nothing is visible.
 */
#include "remote/ClientDataSet.h"

#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"
#include "remote/ConexaoServidor.h"
#include "remote/RemoteErrors.h"

namespace rotulix::remote {

TClientDataSet::TClientDataSet(const TDefinicaoDataSet& definicao, TConexaoServidor& conexao)
    : FName(definicao.Name),
      FServerClassName(definicao.ServerClassName),
      FProviderName(definicao.ProviderName),
      FConexao(conexao) {}

void TClientDataSet::Open() {
  // An open data set is not fetched again; Close has to come first for fresh rows.
  if (FActive) return;
  FConexao.SetConnected(true);
  FResultado = FConexao.BuscaProvider(FServerClassName, FProviderName);
  // Set after the fetch, so a failed connection or fetch leaves the data set closed.
  FActive = true;
  AplicaFiltro();
  First();
}

void TClientDataSet::AbreComRegistros(TResultadoBusca resultado) {
  FResultado = std::move(resultado);
  FActive = true;
  AplicaFiltro();
  First();
}

void TClientDataSet::Close() {
  FActive = false;
  FResultado = {};
  FVisiveis.clear();
  FAtual = 0;
  FEof = FBof = true;
}

std::optional<TCampo> TClientDataSet::FindField(std::string_view nome) const {
  const auto* linha = LinhaAtual();
  if (linha == nullptr) return std::nullopt;
  return TRegistro(FResultado.Campos, *linha).FindField(nome);
}

TCampo TClientDataSet::FieldByName(std::string_view nome) const {
  if (!FActive) throw EDatabaseError(platform::FormatText(_("{0}: the data set is closed"), FName));
  const auto* linha = LinhaAtual();
  if (linha == nullptr)
    throw EDatabaseError(platform::FormatText(_("{0}: there is no current record"), FName));
  return TRegistro(FResultado.Campos, *linha).FieldByName(nome);
}

TRegistro TClientDataSet::Registro(int recNo) const {
  if (recNo < 1 || recNo > RecordCount()) {
    throw EDatabaseError(platform::FormatText(_("{0}: there is no record {1}"), FName, recNo));
  }
  return TRegistro(FResultado.Campos,
                   FResultado.Linhas[FVisiveis[static_cast<std::size_t>(recNo - 1)]]);
}

int TClientDataSet::RecNo() const {
  return FVisiveis.empty() ? 0 : static_cast<int>(FAtual) + 1;
}

void TClientDataSet::SetRecNo(int recNo) {
  // Numbers out of range leave the position and the flags as they are.
  if (recNo < 1 || recNo > RecordCount()) return;
  FAtual = static_cast<std::size_t>(recNo - 1);
  FEof = FBof = false;
}

void TClientDataSet::First() {
  FAtual = 0;
  FBof = true;
  FEof = FVisiveis.empty();
}

void TClientDataSet::Last() {
  FAtual = FVisiveis.empty() ? 0 : FVisiveis.size() - 1;
  FEof = true;
  FBof = FVisiveis.empty();
}

void TClientDataSet::Next() {
  if (FAtual + 1 < FVisiveis.size()) {
    ++FAtual;
    FBof = false;
  } else {
    // Eof turns on here when a step past the last record is tried, and that record stays current,
    // so a loop of Next until Eof handles it too.
    FEof = true;
  }
}

void TClientDataSet::Prior() {
  if (FAtual > 0 && !FVisiveis.empty()) {
    --FAtual;
    FEof = false;
  } else {
    FBof = true;
  }
}

bool TClientDataSet::Locate(std::string_view campo, std::string_view valor) {
  for (std::size_t i = 0; i < FVisiveis.size(); ++i) {
    const auto achado =
        TRegistro(FResultado.Campos, FResultado.Linhas[FVisiveis[i]]).FindField(campo);
    // The text forms must be equal; a row without the field never matches, and when no row matches
    // the current record does not move.
    if (achado && achado->AsString() == valor) {
      FAtual = i;
      FEof = FBof = false;
      return true;
    }
  }
  return false;
}

void TClientDataSet::SetOnFilterRecord(TFiltro filtro) {
  FOnFilterRecord = std::move(filtro);
  if (FFiltered) AplicaFiltro();
}

void TClientDataSet::SetFiltered(bool filtrado) {
  FFiltered = filtrado;
  // Rebuilds even when the value is unchanged, which applies a filter whose outcome has changed
  // since.
  AplicaFiltro();
}

// Rebuilds the visible records and keeps the current record when it stays
// visible; otherwise the first visible record becomes current.
void TClientDataSet::AplicaFiltro() {
  // Taken before FVisiveis is cleared, and kept as the row's index in Linhas, which filtering does
  // not change. With row 2 current and FVisiveis going from {0, 2, 3} to {2, 3}, RecNo goes from 2
  // to 1.
  const auto* anterior = LinhaAtual();
  const auto linhaAnterior =
      anterior ? std::optional(anterior - FResultado.Linhas.data()) : std::nullopt;
  FVisiveis.clear();
  for (std::size_t i = 0; i < FResultado.Linhas.size(); ++i) {
    if (!FFiltered || !FOnFilterRecord ||
        FOnFilterRecord(TRegistro(FResultado.Campos, FResultado.Linhas[i]))) {
      FVisiveis.push_back(i);
    }
  }
  First();
  if (!linhaAnterior) return;
  for (std::size_t i = 0; i < FVisiveis.size(); ++i) {
    if (static_cast<std::ptrdiff_t>(FVisiveis[i]) == *linhaAnterior) {
      SetRecNo(static_cast<int>(i) + 1);
      return;
    }
  }
}

const TLinha* TClientDataSet::LinhaAtual() const {
  if (!FActive || FVisiveis.empty() || FAtual >= FVisiveis.size()) return nullptr;
  return &FResultado.Linhas[FVisiveis[FAtual]];
}

}  // namespace rotulix::remote
