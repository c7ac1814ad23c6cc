/*
 * Answers the views straight from the data set and keeps no copy of its records. The views ask for
 * the counts, then for each cell by role, and Recarrega makes them ask again. The data set is held
 * by reference, so it must outlive the model.
 */
#include "app/ui/ModeloDataSet.h"

#include "remote/ClientDataSet.h"

namespace rotulix::ui {

TModeloDataSet::TModeloDataSet(remote::TClientDataSet& dataSet, std::vector<TColunaGrade> colunas,
                               QObject* pai)
    : QAbstractTableModel(pai), FDataSet(dataSet), FColunas(std::move(colunas)) {}

void TModeloDataSet::Recarrega() {
  beginResetModel();
  endResetModel();
}

int TModeloDataSet::rowCount(const QModelIndex& pai) const {
  // A valid parent is a cell, and cells of a table have no children.
  if (pai.isValid() || !FDataSet.Active()) return 0;
  return FDataSet.RecordCount();
}

int TModeloDataSet::columnCount(const QModelIndex& pai) const {
  return pai.isValid() ? 0 : static_cast<int>(FColunas.size());
}

QVariant TModeloDataSet::data(const QModelIndex& indice, int papel) const {
  // An index may predate a change in the data set, so its row is checked against the current
  // count.
  if (!indice.isValid() || indice.row() >= rowCount()) return {};
  const TColunaGrade& coluna = FColunas.at(static_cast<std::size_t>(indice.column()));
  if (papel == Qt::TextAlignmentRole) return QVariant::fromValue(coluna.Alinhamento);
  if (papel != Qt::DisplayRole) return {};
  // Records are numbered from 1 and model rows from 0: row 0 reads record 1.
  const auto campo = FDataSet.Registro(indice.row() + 1).FindField(coluna.Campo);
  if (!campo || campo->IsNull()) return QString();
  return QString::fromStdString(campo->AsString());
}

QVariant TModeloDataSet::headerData(int secao, Qt::Orientation orientacao, int papel) const {
  if (orientacao != Qt::Horizontal || secao < 0 || secao >= columnCount()) return {};
  if (papel == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
  if (papel == Qt::DisplayRole) return FColunas[static_cast<std::size_t>(secao)].Cabecalho;
  return {};
}

}  // namespace rotulix::ui
