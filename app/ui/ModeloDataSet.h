#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "app/ui/ColunaGrade.h"

namespace rotulix::remote {
class TClientDataSet;
}

namespace rotulix::ui {

// A read-only table model over the visible records of a client data set,
// one row per record in the data set's order. The data set changes behind
// the model's back (reopened, filtered): Recarrega tells the views.
class TModeloDataSet : public QAbstractTableModel {
 public:
  TModeloDataSet(remote::TClientDataSet& dataSet, std::vector<TColunaGrade> colunas,
                 QObject* pai = nullptr);

  const std::vector<TColunaGrade>& Colunas() const { return FColunas; }
  remote::TClientDataSet& DataSet() const { return FDataSet; }
  void Recarrega();

  int rowCount(const QModelIndex& pai = {}) const override;
  int columnCount(const QModelIndex& pai = {}) const override;
  QVariant data(const QModelIndex& indice, int papel) const override;
  QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;

 private:
  remote::TClientDataSet& FDataSet;
  std::vector<TColunaGrade> FColunas;
};

}  // namespace rotulix::ui
