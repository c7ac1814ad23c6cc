#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>

class QWidget;

namespace rotulix::test {

// Answers the modal windows a test expects, in order, the way a user would:
// each step runs on the next modal window that opens (a dialog, a message
// box, a file dialog), from the event loop that window's exec() runs. A
// window nobody expected is recorded, photographed and closed, so a test
// fails instead of hanging.
class TRoteiroDeDialogos {
 public:
  using TPasso = std::function<void(QWidget& janela)>;

  TRoteiroDeDialogos();
  ~TRoteiroDeDialogos();

  // Expects a modal window whose class inherits `classe` (QMessageBox,
  // QFileDialog, or the program's own window class) and runs `passo` on it.
  void Espera(const char* classe, TPasso passo);
  // Expects a message box: records its caption and text, photographs it
  // and presses its default button.
  void EsperaMensagem(QString* titulo = nullptr, QString* texto = nullptr,
                      const QString& foto = {});

  bool Concluido() const { return FPassos.empty(); }
  // What went wrong: windows of an unexpected class, windows nobody expected.
  const QStringList& Falhas() const { return FFalhas; }

 private:
  struct TEsperado {
    const char* Classe;
    TPasso Passo;
  };
  void Verifica();

  std::deque<TEsperado> FPassos;
  QStringList FFalhas;
  QPointer<QWidget> FUltima;
  QPointer<QWidget> FCandidata;
  QTimer FRelogio;
};

// Saves a picture of the window under the build's screenshot folder
// (ROTULIX_SCREENSHOTS), for review. Returns the file written.
QString Fotografa(QWidget& janela, const QString& nome);

// Presses a button the way the event loop would, after the current event:
// a click that opens a modal window must not run inside a test's step.
void ClicaDepois(QWidget* botao);

}  // namespace rotulix::test
