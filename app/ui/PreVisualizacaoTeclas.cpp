#include "app/ui/PreVisualizacaoTeclas.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace rotulix::ui {

TPreVisualizacaoTeclas::TPreVisualizacaoTeclas(QWidget& janela, TManipulador manipulador)
    : QObject(&janela), FJanela(janela), FManipulador(std::move(manipulador)) {
  qApp->installEventFilter(this);
}

bool TPreVisualizacaoTeclas::eventFilter(QObject* alvo, QEvent* evento) {
  if (evento->type() != QEvent::KeyPress) return false;
  auto* widget = qobject_cast<QWidget*>(alvo);
  if (widget == nullptr || (widget != &FJanela && !FJanela.isAncestorOf(widget))) return false;
  // A key is delivered to the focused control first and then handed up to
  // its parents when ignored: look at it once, at the control that has it.
  if (widget != QApplication::focusWidget() && widget != &FJanela) return false;
  return FManipulador(*static_cast<QKeyEvent*>(evento));
}

void FocaProximoControle(QWidget& janela) {
  QWidget* atual = QApplication::focusWidget();
  if (atual == nullptr || !janela.isAncestorOf(atual)) atual = &janela;
  for (QWidget* proximo = atual->nextInFocusChain(); proximo != nullptr && proximo != atual;
       proximo = proximo->nextInFocusChain()) {
    if (janela.isAncestorOf(proximo) && proximo->isVisibleTo(&janela) && proximo->isEnabled() &&
        (proximo->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) {
      proximo->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}

}  // namespace rotulix::ui
