#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <thread>
#include <vector>

#include "app/job/Etiquetagem.h"

namespace rotulix::ui {

// What the progress bar says: the phase and, once a row of it is done,
// "N de M" ("Etiquetando arquivo! 12 de 300"); as a QProgressBar format,
// so a '%' of the phase's text is doubled.
QString TextoDoProgresso(const QString& fase, int posicao, int maximo);

// Runs one labelling job at a time on a thread of its own, so the window
// keeps repainting while hundreds of copies are made. Its reports arrive as
// signals in the thread that owns this object (the window's).
//
// The job asks the server for the logo on the window's connection: the
// window must make no server call of its own until Terminou.
class TExecucaoEtiquetagem : public QObject {
  Q_OBJECT
 public:
  explicit TExecucaoEtiquetagem(QObject* pai = nullptr);
  ~TExecucaoEtiquetagem() override;

  // From Inicia until Terminou; the thread may still be freeing what the
  // run used after that (the next Inicia, and the destructor, wait for it).
  bool EmExecucao() const { return FEmExecucao; }

  // Starts the job; the logo is fetched through Logotipo for every copy.
  void Inicia(std::vector<app::TAlunoSelecionado> alunos, app::TEntradaEtiquetagem entrada,
              std::function<std::string()> Logotipo);
  // Asks the running job to stop; it stops within the step it is on (a
  // copy, an object of the file being written) and cleans up.
  void Cancela();

 signals:
  void Progresso(int minimo, int maximo, int posicao, const QString& texto);
  // The finished output, to be opened in the desktop's viewer.
  void AbreSaida(const QString& caminho);
  // sucesso: the output is in place, and mensagem holds the run's warnings
  // (names cut short, pages too small for the label), if any. Otherwise
  // mensagem is the error's text, cancelado tells a cancel from a failure,
  // and doServidor a failure of the server or the connection to it.
  void Terminou(bool sucesso, bool cancelado, bool doServidor, const QString& mensagem);

 private:
  void Conclui(bool sucesso, bool cancelado, bool doServidor, const QString& mensagem);

  // Waits for the last run's thread, which frees what the run used.
  void EsperaAnterior();

  std::unique_ptr<app::TGeradorPdfEtiquetado> FJob;
  std::thread FThread;
  bool FEmExecucao = false;
};

}  // namespace rotulix::ui
