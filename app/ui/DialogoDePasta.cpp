#include "app/ui/DialogoDePasta.h"

#include <QFileInfo>

#include "app/ui/Mensagens.h"

namespace rotulix::ui {

TDialogoDePasta::TDialogoDePasta(QWidget* dono, const QString& titulo, const QString& pastaInicial)
    : QFileDialog(dono, titulo, pastaInicial) {
  setFileMode(QFileDialog::Directory);
  setOption(QFileDialog::ShowDirsOnly);
}

// The folder dialog of Qt refuses a name that is not a folder yet.
void TDialogoDePasta::accept() {
  const QStringList escolhidas = selectedFiles();
  if (!escolhidas.isEmpty() && !QFileInfo::exists(escolhidas.constFirst()) &&
      !CriaPastaSeFaltar(this, escolhidas.constFirst())) {
    return;
  }
  QFileDialog::accept();
}

}  // namespace rotulix::ui
