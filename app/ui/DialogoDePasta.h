#pragma once

#include <QFileDialog>

namespace rotulix::ui {

// A dialog that chooses a folder, including one not there yet: confirming
// the name of a folder that does not exist asks whether to create it
// (CriaPastaSeFaltar), and the dialog closes once it is there.
class TDialogoDePasta : public QFileDialog {
  Q_OBJECT
 public:
  TDialogoDePasta(QWidget* dono, const QString& titulo, const QString& pastaInicial);

  void accept() override;
};

}  // namespace rotulix::ui
