#pragma once

#include <QTableView>
#include <vector>

namespace rotulix::ui {

// A read-only grid: whole rows are chosen, typing searches the current
// column, and an empty grid says "<Nenhuma informação encontrada>".
class TGrade : public QTableView {
 public:
  static constexpr const char* kTextoVazia =
      QT_TRANSLATE_NOOP("rotulix::ui::TGrade", "<Nenhuma informação encontrada>");

  explicit TGrade(QWidget* pai = nullptr);

  // Ctrl and Shift mark several rows at once.
  void PermiteVariasLinhas();
  // The rows the user has marked, in the order the grid reports them.
  QList<int> LinhasMarcadas() const;

  // The columns share the grid's width, in the proportions of their
  // widths (set by the program, restored, or dragged by the user), so no
  // column hides behind a horizontal scroll bar; a text too long for its
  // column ends in "…". Dragging a column's edge takes the room from the
  // columns after it (before it, for the last), never below a column's
  // header text. The columns listed in `inteiras` (short codes) are never
  // cut: they keep the width of their widest text. The model is set first.
  void ColunasNaLargura(std::vector<int> inteiras = {});

 protected:
  void paintEvent(QPaintEvent* evento) override;
  bool viewportEvent(QEvent* evento) override;

 private:
  void DistribuiColunas();
  void CompensaColuna(int coluna, int antes, int depois);
  int LarguraMinima(int coluna) const;

  bool FColunasNaLargura = false;
  std::vector<int> FColunasInteiras;
  bool FDistribuindo = false;
  // The columns' shares of the width; empty until the grid is laid out.
  std::vector<double> FProporcoes;
};

}  // namespace rotulix::ui
