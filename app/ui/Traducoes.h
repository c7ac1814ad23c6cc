#pragma once

class QCoreApplication;

namespace rotulix::ui {

// Loads Qt's own translations (file dialogs, message box buttons, "already
// exists" questions) so that the user reads Portuguese everywhere: the
// user's Portuguese variant when the locale is Portuguese, else Brazilian
// Portuguese, the program's own language; the same language becomes the
// default locale. False when the translation files
// are not installed (qt6-translations-l10n).
bool CarregaTraducoesDoQt(QCoreApplication& aplicacao);

}  // namespace rotulix::ui
