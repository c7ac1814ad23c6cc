#pragma once

#include <QRect>

namespace rotulix::ui {

// The window's frame moved and shrunk as little as needed to lie within
// the screen's available area (a frame saved on a larger screen, or at a
// smaller scale, comes back whole on this one).
QRect CabeNaTela(const QRect& desejado, const QRect& disponivel);

}  // namespace rotulix::ui
