/*
 * Sets up a read-only table view once in its constructor, then adds two things to the stock
 * behaviour: a list of marked row numbers and a text painted over an empty viewport.
 */
#include "app/ui/Grade.h"

#include <QHeaderView>
#include <QPainter>

namespace rotulix::ui {

TGrade::TGrade(QWidget* pai) : QTableView(pai) {
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setAlternatingRowColors(true);
  setTabKeyNavigation(false);
  setWordWrap(false);
  verticalHeader()->setVisible(false);
  // The row height follows the font: a font 16 pixels high gives rows of 24.
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
}

void TGrade::PermiteVariasLinhas() {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
}

QList<int> TGrade::LinhasMarcadas() const {
  QList<int> linhas;
  // A view has no selection model until a model is set; the list is then empty.
  if (selectionModel() == nullptr) return linhas;
  for (const QModelIndex& indice : selectionModel()->selectedRows()) linhas.append(indice.row());
  return linhas;
}

void TGrade::paintEvent(QPaintEvent* evento) {
  QTableView::paintEvent(evento);
  // The text needs no model or zero rows, and goes over what the base class painted.
  if (model() != nullptr && model()->rowCount() > 0) return;
  QPainter pintor(viewport());
  pintor.setPen(palette().color(QPalette::PlaceholderText));
  pintor.drawText(viewport()->rect().adjusted(8, 12, -8, -8), Qt::AlignHCenter | Qt::AlignTop,
                  QString::fromUtf8(kTextoVazia));
}

}  // namespace rotulix::ui
