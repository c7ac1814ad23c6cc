/*
 * Places a button inside a line edit and turns its click, F4 and Alt+Down into the one signal
 * BotaoClicado. Focus losses are filtered so that Saiu is emitted only for a real exit.
 */
#include "app/ui/EditComBotao.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QToolButton>

namespace rotulix::ui {

TEditComBotao::TEditComBotao(QWidget* pai) : QLineEdit(pai), FBotao(new QToolButton(this)) {
  FBotao->setText(QStringLiteral("…"));
  FBotao->setCursor(Qt::ArrowCursor);
  // Clicking the button leaves the focus in the edit, so it does not set off Saiu.
  FBotao->setFocusPolicy(Qt::NoFocus);
  FBotao->setObjectName(QStringLiteral("BotaoReticencias"));
  setTextMargins(0, 0, 28, 0);
  connect(FBotao, &QToolButton::clicked, this, &TEditComBotao::BotaoClicado);
}

void TEditComBotao::focusOutEvent(QFocusEvent* evento) {
  QLineEdit::focusOutEvent(evento);
  if (SaidaParaOutroControle(*evento)) emit Saiu();
}

void TEditComBotao::keyPressEvent(QKeyEvent* evento) {
  const bool abre = evento->key() == Qt::Key_F4 ||
                    (evento->key() == Qt::Key_Down && evento->modifiers() == Qt::AltModifier);
  // Hiding the button also turns the shortcuts off; the keys then go to the plain line edit.
  if (abre && !FBotao->isHidden()) {
    emit BotaoClicado();
    return;
  }
  QLineEdit::keyPressEvent(evento);
}

void TEditComBotao::resizeEvent(QResizeEvent* evento) {
  QLineEdit::resizeEvent(evento);
  // A square two pixels from the edges: at 200 by 28 it is 24 wide and starts at x = 174.
  const int lado = height() - 4;
  FBotao->setGeometry(width() - lado - 2, 2, lado, lado);
}

bool SaidaParaOutroControle(const QFocusEvent& evento) {
  return evento.reason() != Qt::ActiveWindowFocusReason && evento.reason() != Qt::PopupFocusReason;
}

}  // namespace rotulix::ui
