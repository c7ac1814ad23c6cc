#include "app/ui/Grade.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <algorithm>
#include <numeric>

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

void TGrade::ColunasNaLargura(std::vector<int> inteiras) {
  FColunasInteiras = std::move(inteiras);
  if (FColunasNaLargura) return;
  FColunasNaLargura = true;
  // Other rows may need more room in the columns kept whole.
  if (model() != nullptr) {
    connect(model(), &QAbstractItemModel::modelReset, this, [this] { DistribuiColunas(); });
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this] { DistribuiColunas(); });
  }
  setTextElideMode(Qt::ElideRight);
  connect(horizontalHeader(), &QHeaderView::sectionResized, this,
          [this](int coluna, int antes, int depois) {
            if (!FDistribuindo) CompensaColuna(coluna, antes, depois);
          });
  connect(horizontalHeader(), &QHeaderView::sectionCountChanged, this, [this] {
    FProporcoes.clear();
    DistribuiColunas();
  });
}

int TGrade::LarguraMinima(int coluna) const {
  const int doCabecalho = std::max(horizontalHeader()->minimumSectionSize(),
                                   horizontalHeader()->sectionSizeHint(coluna));
  if (std::find(FColunasInteiras.begin(), FColunasInteiras.end(), coluna) == FColunasInteiras.end())
    return doCabecalho;
  return std::max(doCabecalho, sizeHintForColumn(coluna));
}

// The visible columns take the viewport's width in their shares.
void TGrade::DistribuiColunas() {
  QHeaderView* cabecalho = horizontalHeader();
  const int colunas = cabecalho->count();
  const int largura = viewport()->width();
  if (!FColunasNaLargura || colunas == 0 || largura <= 0) return;
  FDistribuindo = true;
  // A restored header may stretch its last column itself; the shares do it here.
  cabecalho->setStretchLastSection(false);
  if (static_cast<int>(FProporcoes.size()) != colunas) {
    FProporcoes.assign(static_cast<std::size_t>(colunas), 0.0);
    for (int i = 0; i < colunas; ++i) {
      cabecalho->setSectionResizeMode(i, QHeaderView::Interactive);
      FProporcoes[static_cast<std::size_t>(i)] =
          cabecalho->isSectionHidden(i) ? 0.0 : std::max(1, cabecalho->sectionSize(i));
    }
  }
  // A column whose share is below its header text keeps that width; the
  // others share what is left, until every share holds.
  std::vector<bool> noMinimo(static_cast<std::size_t>(colunas), false);
  std::vector<int> larguras(static_cast<std::size_t>(colunas), 0);
  for (bool mudou = true; mudou;) {
    mudou = false;
    int resta = largura;
    double soma = 0;
    for (int i = 0; i < colunas; ++i) {
      const auto k = static_cast<std::size_t>(i);
      if (cabecalho->isSectionHidden(i)) continue;
      if (noMinimo[k]) {
        resta -= LarguraMinima(i);
      } else {
        soma += FProporcoes[k];
      }
    }
    for (int i = 0; i < colunas; ++i) {
      const auto k = static_cast<std::size_t>(i);
      if (cabecalho->isSectionHidden(i)) continue;
      if (noMinimo[k]) {
        larguras[k] = LarguraMinima(i);
        continue;
      }
      larguras[k] = soma > 0 ? static_cast<int>(FProporcoes[k] * std::max(0, resta) / soma) : 0;
      if (larguras[k] < LarguraMinima(i)) noMinimo[k] = mudou = true;
    }
  }
  // What rounding leaves over goes to the last column not at its minimum.
  int usada = 0;
  int sobra = -1;
  for (int i = 0; i < colunas; ++i) {
    if (cabecalho->isSectionHidden(i)) continue;
    usada += larguras[static_cast<std::size_t>(i)];
    if (!noMinimo[static_cast<std::size_t>(i)]) sobra = i;
  }
  if (sobra >= 0) larguras[static_cast<std::size_t>(sobra)] += largura - usada;
  for (int i = 0; i < colunas; ++i) {
    if (!cabecalho->isSectionHidden(i))
      cabecalho->resizeSection(i, larguras[static_cast<std::size_t>(i)]);
  }
  FDistribuindo = false;
}

// A column resized from outside the grid's own sharing (the user's drag,
// the program): its neighbours give or take the difference, the total
// stays the viewport's width, and the new widths are the new shares.
void TGrade::CompensaColuna(int coluna, int antes, int depois) {
  QHeaderView* cabecalho = horizontalHeader();
  if (FProporcoes.empty() || !isVisible()) {
    FProporcoes.clear();
    return;
  }
  FDistribuindo = true;
  int resta = depois - antes;
  std::vector<int> vizinhas;
  for (int i = coluna + 1; i < cabecalho->count(); ++i) vizinhas.push_back(i);
  for (int i = coluna - 1; i >= 0; --i) vizinhas.push_back(i);
  for (int i : vizinhas) {
    if (resta == 0) break;
    if (cabecalho->isSectionHidden(i)) continue;
    const int tamanho = cabecalho->sectionSize(i);
    const int novo = std::max(LarguraMinima(i), tamanho - resta);
    cabecalho->resizeSection(i, novo);
    resta -= tamanho - novo;
  }
  // No room left: the column keeps what its neighbours could give.
  if (resta > 0) cabecalho->resizeSection(coluna, depois - resta);
  for (int i = 0; i < cabecalho->count(); ++i) {
    FProporcoes[static_cast<std::size_t>(i)] =
        cabecalho->isSectionHidden(i) ? 0.0 : cabecalho->sectionSize(i);
  }
  FDistribuindo = false;
}

bool TGrade::viewportEvent(QEvent* evento) {
  const bool tratado = QTableView::viewportEvent(evento);
  if (evento->type() == QEvent::Resize || evento->type() == QEvent::Show) DistribuiColunas();
  return tratado;
}

void TGrade::paintEvent(QPaintEvent* evento) {
  QTableView::paintEvent(evento);
  if (model() != nullptr && model()->rowCount() > 0) return;
  QPainter pintor(viewport());
  pintor.setPen(palette().color(QPalette::PlaceholderText));
  pintor.drawText(viewport()->rect().adjusted(8, 12, -8, -8), Qt::AlignHCenter | Qt::AlignTop,
                  QCoreApplication::translate("rotulix::ui::TGrade", kTextoVazia));
}

}  // namespace rotulix::ui
