#pragma once

#include <QTableView>

namespace rotulix::ui {

// A read-only grid: whole rows are chosen, typing searches the current
// column, and an empty grid says "<Nenhuma informação encontrada>".
class TGrade : public QTableView {
 public:
  static constexpr const char* kTextoVazia = "<Nenhuma informação encontrada>";

  explicit TGrade(QWidget* pai = nullptr);

  // Ctrl and Shift mark several rows at once.
  void PermiteVariasLinhas();
  // The rows the user has marked, in the order the grid reports them.
  QList<int> LinhasMarcadas() const;

 protected:
  void paintEvent(QPaintEvent* evento) override;
};

}  // namespace rotulix::ui
