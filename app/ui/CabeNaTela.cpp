/*
 * Fits a window rectangle into a screen area by limiting its size first and its position second.
 */
#include "app/ui/CabeNaTela.h"

#include <algorithm>

namespace rotulix::ui {

QRect CabeNaTela(const QRect& desejado, const QRect& disponivel) {
  // With no usable area there is nothing to fit to, so the frame is returned unchanged.
  if (disponivel.isEmpty()) return desejado;
  QRect ajustado(desejado.topLeft(), desejado.size().boundedTo(disponivel.size()));
  // The size limit above keeps the upper bound from falling below the lower one, which std::clamp
  // requires. On columns 0 to 1919, a frame 800 wide at 1500 moves to 1919 - 800 + 1 = 1120.
  ajustado.moveLeft(std::clamp(ajustado.left(), disponivel.left(),
                               disponivel.right() - ajustado.width() + 1));
  ajustado.moveTop(std::clamp(ajustado.top(), disponivel.top(),
                              disponivel.bottom() - ajustado.height() + 1));
  return ajustado;
}

}  // namespace rotulix::ui
