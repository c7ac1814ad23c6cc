#pragma once

#include <QAbstractTableModel>

namespace rotulix::app {
class TTabelaSelecionados;
}

namespace rotulix::ui {

// A read-only table model over the selected students, in the table's
// order (by name): "Linha", "RM", "Nome", "Turma", "Disciplina". The
// name, class and subject are also the cells' tooltips.
class TModeloSelecionados : public QAbstractTableModel {
 public:
  explicit TModeloSelecionados(const app::TTabelaSelecionados& tabela, QObject* pai = nullptr);

  void Recarrega();

  int rowCount(const QModelIndex& pai = {}) const override;
  int columnCount(const QModelIndex& pai = {}) const override;
  QVariant data(const QModelIndex& indice, int papel) const override;
  QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;

 private:
  const app::TTabelaSelecionados& FTabela;
};

}  // namespace rotulix::ui
