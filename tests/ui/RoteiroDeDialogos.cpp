#include "tests/ui/RoteiroDeDialogos.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPixmap>
#include <QWidget>

namespace rotulix::test {

namespace {
constexpr int kEsperaMaxima = 30000;
}

TRoteiroDeDialogos::TRoteiroDeDialogos() {
  FRelogio.setInterval(10);
  QObject::connect(&FRelogio, &QTimer::timeout, [this] { Verifica(); });
  FRelogio.start();
}

TRoteiroDeDialogos::~TRoteiroDeDialogos() {
  FRelogio.stop();
}

void TRoteiroDeDialogos::Espera(const char* classe, TPasso passo) {
  FPassos.push_back({classe, std::move(passo)});
}

void TRoteiroDeDialogos::EsperaMensagem(QString* titulo, QString* texto, const QString& foto) {
  Espera("QMessageBox", [titulo, texto, foto](QWidget& janela) {
    auto& caixa = static_cast<QMessageBox&>(janela);
    if (titulo != nullptr) *titulo = caixa.windowTitle();
    if (texto != nullptr) *texto = caixa.text();
    if (!foto.isEmpty()) Fotografa(caixa, foto);
    caixa.accept();
  });
}

// A window counts once: the step runs when a modal window other than the
// last one answered is on top. Steps run from a zero-time timer, never
// inside this timer's own slot, so a step may open further modal windows.
//
// A window is answered when two checks in a row find it on top. A window
// that is about to close (a file dialog whose overwrite question was just
// answered) can be on top for one check, in the last pass of the closed
// window's event loop; it is hidden before any further pass runs.
void TRoteiroDeDialogos::Verifica() {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == nullptr || modal == FUltima || !modal->isVisible()) {
    FCandidata = nullptr;
    return;
  }
  if (modal != FCandidata) {
    FCandidata = modal;
    return;
  }
  FCandidata = nullptr;
  FUltima = modal;
  QPointer<QWidget> janela(modal);
  if (FPassos.empty()) {
    FFalhas << QStringLiteral("janela inesperada: %1 \"%2\"")
                   .arg(QString::fromLatin1(modal->metaObject()->className()),
                        modal->windowTitle());
    Fotografa(*modal, QStringLiteral("inesperada-%1").arg(FFalhas.size()));
    QTimer::singleShot(0, [janela] {
      if (janela) janela->close();
    });
    return;
  }
  TEsperado esperado = std::move(FPassos.front());
  FPassos.pop_front();
  if (!modal->inherits(esperado.Classe)) {
    FFalhas << QStringLiteral("esperava %1, abriu %2 \"%3\"")
                   .arg(QString::fromLatin1(esperado.Classe),
                        QString::fromLatin1(modal->metaObject()->className()),
                        modal->windowTitle());
    QTimer::singleShot(0, [janela] {
      if (janela) janela->close();
    });
    return;
  }
  QTimer::singleShot(0, [janela, passo = std::move(esperado.Passo)] {
    if (janela) passo(*janela);
  });
  // A step that leaves its window open with nothing else to come would
  // hang the test: after a while the window is closed and that recorded.
  QTimer::singleShot(kEsperaMaxima, &FRelogio, [this, janela] {
    if (!janela || janela != FUltima || !janela->isVisible()) return;
    FFalhas << QStringLiteral("continuou aberta depois do passo: %1").arg(janela->windowTitle());
    Fotografa(*janela, QStringLiteral("presa-%1").arg(FFalhas.size()));
    janela->close();
  });
}

QString Fotografa(QWidget& janela, const QString& nome) {
  const QByteArray pasta = qgetenv("ROTULIX_SCREENSHOTS");
  if (pasta.isEmpty()) return {};
  QDir().mkpath(QString::fromLocal8Bit(pasta));
  const QString arquivo =
      QDir(QString::fromLocal8Bit(pasta)).filePath(nome + QStringLiteral(".png"));
  janela.grab().save(arquivo);
  return arquivo;
}

void ClicaDepois(QWidget* botao) {
  QPointer<QAbstractButton> alvo(qobject_cast<QAbstractButton*>(botao));
  QTimer::singleShot(0, [alvo] {
    if (alvo) alvo->click();
  });
}

}  // namespace rotulix::test
