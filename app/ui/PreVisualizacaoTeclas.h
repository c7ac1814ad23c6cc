#pragma once

#include <QObject>
#include <functional>

class QKeyEvent;
class QWidget;

namespace rotulix::ui {

// Lets a window see key presses before its controls do, whichever control
// has the focus. The handler returns true for a key it has dealt with; the
// key then goes no further. Keys of other windows (a message box opened by
// this one, say) are left alone.
class TPreVisualizacaoTeclas : public QObject {
 public:
  using TManipulador = std::function<bool(QKeyEvent&)>;

  TPreVisualizacaoTeclas(QWidget& janela, TManipulador manipulador);

 protected:
  bool eventFilter(QObject* alvo, QEvent* evento) override;

 private:
  QWidget& FJanela;
  TManipulador FManipulador;
};

// Moves the focus to the next control of the window in tab order.
void FocaProximoControle(QWidget& janela);

}  // namespace rotulix::ui
