#pragma once

class QApplication;
class QDialog;

namespace rotulix::ui {

// Every dialog the program opens — its own, and Qt's message boxes, file
// dialogs and input dialogs — opens within the available area of its
// screen, title bar included, whatever the screen's size and scale. A
// dialog larger than the screen is shrunk to it and centred over its owner;
// a dialog whose content cannot shrink that far shows the content in a
// scrolled area (a message box, its text).
void MantemDialogosNaTela(QApplication& aplicacao);

// The same for one dialog about to be shown (or shown: a message box sizes
// itself as it shows). MantemDialogosNaTela runs this on every dialog.
void EncaixaNaTela(QDialog& dialogo);

}  // namespace rotulix::ui
