#include "app/ui/DialogosNaTela.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "app/ui/CabeNaTela.h"

namespace rotulix::ui {

namespace {

// The frame a window manager draws around a dialog is known only once the
// dialog is on the screen: until then it is taken as the owner's, or a
// title bar's height when the owner has none yet.
QMargins MolduraProvavel(const QWidget& dialogo) {
  const auto medida = [](const QWidget& janela) {
    const QRect fora = janela.frameGeometry();
    const QRect dentro = janela.geometry();
    return QMargins(dentro.left() - fora.left(), dentro.top() - fora.top(),
                    fora.right() - dentro.right(), fora.bottom() - dentro.bottom());
  };
  if (dialogo.isVisible() && dialogo.frameGeometry() != dialogo.geometry()) return medida(dialogo);
  const QWidget* dono = dialogo.parentWidget() ? dialogo.parentWidget()->window() : nullptr;
  if (dono != nullptr && dono->isVisible() && dono->frameGeometry() != dono->geometry())
    return medida(*dono);
  constexpr int kBarraDeTitulo = 32;
  return {0, kBarraDeTitulo, 0, 0};
}

const QScreen* TelaDe(const QWidget& dialogo) {
  if (const QScreen* tela = dialogo.screen()) return tela;
  return QGuiApplication::primaryScreen();
}

// The program's own dialogs may have their layout moved into a scrolled
// area; Qt's dialogs manage their own layouts.
bool DoPrograma(const QDialog& dialogo) {
  return QLatin1String(dialogo.metaObject()->className()).startsWith(QLatin1String("rotulix::"));
}

// Moves the dialog's layout, with its controls, into a scrolled area that
// fills the dialog.
void PoeEmRolagem(QDialog& dialogo) {
  QLayout* layout = dialogo.layout();
  if (layout == nullptr || dialogo.findChild<QScrollArea*>(QStringLiteral("RolagemDoDialogo"),
                                                           Qt::FindDirectChildrenOnly)) {
    return;
  }
  auto* area = new QScrollArea;
  area->setObjectName(QStringLiteral("RolagemDoDialogo"));
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  auto* conteudo = new QWidget;
  conteudo->setLayout(layout);  // takes the layout, and its controls, from the dialog
  area->setWidget(conteudo);
  dialogo.setMinimumSize(0, 0);
  dialogo.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  auto* novo = new QVBoxLayout(&dialogo);
  novo->setContentsMargins(0, 0, 0, 0);
  novo->addWidget(area);
}

// A message box fixes its own size as it shows, from its text: a text
// taller than the screen goes into a scrolled area in the box's grid.
void RolaOTexto(QMessageBox& caixa, int alturaCabe) {
  auto* rotulo = caixa.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  auto* grade = qobject_cast<QGridLayout*>(caixa.layout());
  if (rotulo == nullptr || grade == nullptr || caixa.height() <= alturaCabe) return;
  const int largura = rotulo->width();
  auto* area = new QScrollArea(&caixa);
  area->setObjectName(QStringLiteral("RolagemDoTexto"));
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  delete grade->replaceWidget(rotulo, area);
  area->setWidget(rotulo);
  const int excesso = caixa.height() - alturaCabe;
  area->setFixedSize(largura + area->verticalScrollBar()->sizeHint().width(),
                     std::max(rotulo->fontMetrics().height() * 3, rotulo->height() - excesso));
  caixa.setFixedSize(caixa.width() + area->verticalScrollBar()->sizeHint().width(), alturaCabe);
}

class TDialogosNaTela : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* alvo, QEvent* evento) override {
    if (evento->type() == QEvent::Show || evento->type() == QEvent::ShowToParent) {
      auto* dialogo = qobject_cast<QDialog*>(alvo);
      // A message box sizes itself in its own show event, after this one.
      const bool caixa = qobject_cast<QMessageBox*>(alvo) != nullptr;
      if (dialogo != nullptr && dialogo->isWindow() &&
          (evento->type() == QEvent::ShowToParent) == caixa) {
        EncaixaNaTela(*dialogo);
      }
    }
    return QObject::eventFilter(alvo, evento);
  }
};

}  // namespace

void EncaixaNaTela(QDialog& dialogo) {
  const QScreen* tela = TelaDe(dialogo);
  if (tela == nullptr) return;
  const QRect disponivel = tela->availableGeometry();
  const QMargins moldura = MolduraProvavel(dialogo);
  const QSize cabe = disponivel.marginsRemoved(moldura).size();
  const QSize antes = dialogo.size();
  auto* caixa = qobject_cast<QMessageBox*>(&dialogo);
  if (caixa != nullptr) {
    RolaOTexto(*caixa, cabe.height());
  } else {
    const QSize minimo = dialogo.minimumSizeHint().expandedTo(dialogo.minimumSize());
    if (DoPrograma(dialogo) && (minimo.width() > cabe.width() || minimo.height() > cabe.height()))
      PoeEmRolagem(dialogo);
    dialogo.resize(dialogo.size().boundedTo(cabe));
  }
  // A dialog not placed yet is centred over its owner, within the screen,
  // by its own show event, after this; one placed before, or a message box
  // (already placed as it showed), is brought within the screen here.
  if (caixa == nullptr && !dialogo.testAttribute(Qt::WA_Moved)) return;
  QRect moldurado(dialogo.pos(), dialogo.size().grownBy(moldura));
  if (caixa != nullptr && dialogo.size() != antes) {
    const QWidget* dono = dialogo.parentWidget() ? dialogo.parentWidget()->window() : nullptr;
    moldurado.moveCenter(dono != nullptr && dono->isVisible() ? dono->frameGeometry().center()
                                                              : disponivel.center());
  }
  dialogo.move(CabeNaTela(moldurado, disponivel).topLeft());
}

void MantemDialogosNaTela(QApplication& aplicacao) {
  aplicacao.installEventFilter(new TDialogosNaTela(&aplicacao));
}

}  // namespace rotulix::ui
