#pragma once

#include <QLineEdit>

class QToolButton;

namespace rotulix::ui {

// A line edit with an ellipsis button inside it that opens a lookup. It
// tells when the user leaves it for another control of the same window
// (not when another window takes the focus), like an edit's exit event.
// F4 and Alt+Down open the lookup from the keyboard.
class TEditComBotao : public QLineEdit {
  Q_OBJECT
 public:
  explicit TEditComBotao(QWidget* pai = nullptr);

  QToolButton* Botao() const { return FBotao; }

 signals:
  void BotaoClicado();
  void Saiu();

 protected:
  void focusOutEvent(QFocusEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;
  void resizeEvent(QResizeEvent* evento) override;

 private:
  QToolButton* FBotao;
};

// True when the focus left a control for another control of its window,
// the only focus changes that count as leaving it.
bool SaidaParaOutroControle(const QFocusEvent& evento);

}  // namespace rotulix::ui
