#pragma once

class QApplication;

namespace rotulix::ui {

// The program's look: amethyst tones over the platform's Fusion style.
// Returns false, leaving the default look, when the style is missing or
// the environment variable ROTULIX_ESTILO is "padrao".
bool AplicaEstiloAmetista(QApplication& aplicacao);

}  // namespace rotulix::ui
