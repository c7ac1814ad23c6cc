#pragma once

#include <QObject>
#include <QUrl>
#include <memory>

#include "tests/remote/support/ServidorDeTeste.h"

namespace rotulix::test {

// Stands in for the desktop's PDF viewer: the program asks the desktop to
// open its output, and the test sees which file.
class TVisualizadorDeTeste : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> Abertos;
 public slots:
  void Abre(const QUrl& url) { Abertos << url; }
};

// The main window against the real server: the class and subject edits and
// their lookups, the seven selection buttons and the double-clicks with
// their counters, and the labelling job from the window, its progress bar,
// its messages and its output.
class JanelaPrincipalTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase();
  void cleanupTestCase();
  void BotoesDeSelecao();
  void TurmaEDisciplinaPelasConsultas();
  void DisciplinaAntesDaTurma();
  void AbrirCanceladoMantemOPdf();
  void RequisitosFaltando();
  void GeraOPdfEtiquetado();
  void PreferenciasLembradas();
  void MargemLembradaEUsadaPeloJob();
  void FrenteEVersoEArquivoPorAluno();
  void CancelarNoMeioDoJob();
  void FalhaDoJobDeixaAJanelaUsavel();

 private:
  std::unique_ptr<TServidorDeTeste> FServidor;
  TVisualizadorDeTeste FVisualizador;
};

}  // namespace rotulix::test
