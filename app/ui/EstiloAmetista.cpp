/*
 * Puts the Fusion style on the application and lays a style sheet over it, filled in with the
 * shared window colours. Both ways out with false come before anything is changed, so the default
 * look stays whole.
 */
#include "app/ui/EstiloAmetista.h"

#include <QApplication>
#include <QStyleFactory>
#include <cstdlib>
#include <cstring>

#include "app/ui/CoresDaJanela.h"

namespace rotulix::ui {

namespace {

// The markers are filled by position in AplicaEstiloAmetista: %1 group background, %2 dark text,
// %3 and %4 the button's top and bottom, %5 button text, %6 header. Hover only swaps %3 and %4, so
// the button text meets the same two backgrounds. Colours written out here, such as the pressed
// button's, do not follow the constants.
constexpr const char* kFolhaAmetista = R"(
QMainWindow, QDialog { background: #f4effa; }
QGroupBox {
  border: 1px solid #b79fd6; border-radius: 6px; margin-top: 14px; padding-top: 6px;
  background: %1; font-weight: bold; color: %2;
}
QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; }
QPushButton {
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %3, stop:1 %4);
  color: %5; border: 1px solid #4b2c72; border-radius: 4px; padding: 5px 12px;
}
QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %4, stop:1 %3); }
QPushButton:pressed { background: #5e3f8a; }
QPushButton:focus { border: 2px solid #3c1f63; }
QPushButton:disabled { background: #cfc3de; color: #f4effa; border-color: #b9a9cf; }
QLineEdit {
  background: white; border: 1px solid #a98bd0; border-radius: 3px; padding: 3px 4px;
  selection-background-color: #7b58a8;
}
QLineEdit:focus { border: 2px solid #7b58a8; }
QLineEdit:disabled { background: #eee8f5; }
QTableView {
  background: white; alternate-background-color: #f3edf9; gridline-color: #e0d5ee;
  selection-background-color: #7b58a8; selection-color: white; border: 1px solid #b79fd6;
}
QHeaderView::section {
  background: %6; color: %2; border: 0; border-right: 1px solid #cbb9e2;
  border-bottom: 1px solid #cbb9e2; padding: 4px; font-weight: bold;
}
QCheckBox { color: %2; }
QStatusBar { background: %6; color: %2; }
QToolTip { background: #fffbe6; color: black; border: 1px solid #a98bd0; }
)";

}  // namespace

bool AplicaEstiloAmetista(QApplication& aplicacao) {
  const char* escolha = std::getenv("ROTULIX_ESTILO");
  // Only the exact text "padrao" opts out; an unset variable or any other value, "Padrao"
  // included, gets the amethyst look.
  if (escolha != nullptr && std::strcmp(escolha, "padrao") == 0) return false;
  QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"));
  if (fusion == nullptr) return false;
  // The application takes ownership of the style, so it is not deleted here.
  QApplication::setStyle(fusion);
  const auto cor = [](const char* c) { return QString::fromUtf8(c); };
  // The arguments must stay in the order of %1 to %6; swapping two gives a valid sheet with the
  // wrong colours.
  aplicacao.setStyleSheet(QString::fromUtf8(kFolhaAmetista)
                              .arg(cor(kCorDoFundoDosGrupos), cor(kCorDoTextoEscuro),
                                   cor(kCorDoBotaoEmCima), cor(kCorDoBotaoEmBaixo),
                                   cor(kCorDoTextoDoBotao), cor(kCorDoCabecalho)));
  return true;
}

}  // namespace rotulix::ui
