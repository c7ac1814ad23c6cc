#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <memory>

#include "app/ui/ExecucaoEtiquetagem.h"
#include "app/ui/FormRotulix.h"
#include "app/ui/Grade.h"
#include "tests/app/TurmaPequena.h"
#include "tests/ui/Ambiente.h"
#include "tests/ui/RoteiroDeDialogos.h"

// The main window's tests share these: the window signed in as staff, and
// the user's gestures on its edits, grids and file dialogs.
namespace rotulix::test {

using ui::TF_Rotulix;

inline void SemFalhas(const TRoteiroDeDialogos& roteiro) {
  QVERIFY2(roteiro.Falhas().isEmpty(), qPrintable(roteiro.Falhas().join('\n')));
  QVERIFY2(roteiro.Concluido(), "uma janela esperada não abriu");
}

// The main window, signed in as staff, shown and active.
struct TJanelaAberta {
  std::unique_ptr<remote::TDataModulo> DataModulo;
  std::unique_ptr<TF_Rotulix> Janela;

  // comoOPrograma: shown the way the program shows it, with the last size;
  // otherwise at 1366 x 768, the smallest screen the window is made for.
  explicit TJanelaAberta(const TServidorDeTeste& servidor, bool comoOPrograma = false)
      : DataModulo(DataModuloDe(servidor)), Janela(std::make_unique<TF_Rotulix>(*DataModulo)) {
    if (comoOPrograma) {
      Janela->Mostra();
    } else {
      Janela->resize(1366, 768);
      Janela->show();
    }
    TRoteiroDeDialogos roteiro;
    roteiro.Espera("rotulix::ui::TF_Login", [](QWidget& login) {
      Digita(Controle<QLineEdit>(login, "EditUsuario"), Q(kSecretaria.Login));
      Digita(Controle<QLineEdit>(login, "EditSenha"), Q(kSecretaria.Senha));
      ClicaDepois(Controle<QPushButton>(login, "btnLogin"));
    });
    if (!Janela->FormShow()) qFatal("a entrada da secretaria foi recusada");
    Janela->activateWindow();
    if (!QTest::qWaitForWindowActive(Janela.get())) qFatal("a janela principal não ficou ativa");
  }

  TF_Rotulix& operator*() { return *Janela; }
  TF_Rotulix* operator->() { return Janela.get(); }
  template <typename T>
  T* operator()(const char* nome) {
    return Controle<T>(*Janela, nome);
  }
};

// Types an identifier into an edit and presses Enter, which moves the
// focus on and runs the edit's exit handler.
inline void DigitaEAvanca(QLineEdit* edit, const QString& texto) {
  Digita(edit, texto);
  QTest::keyClick(edit, Qt::Key_Return);
}

inline void EscolheTurmaPequena(TJanelaAberta& janela) {
  DigitaEAvanca(janela.operator()<QLineEdit>("cxButtonEditTurma"), QString::number(kTurmaPequena));
  DigitaEAvanca(janela.operator()<QLineEdit>("cxButtonEditDisciplina"),
                QString::number(kDisciplinaPequena));
}

inline QStringList Coluna(ui::TGrade* grade, int coluna) {
  QStringList valores;
  for (int i = 0; i < grade->model()->rowCount(); ++i) {
    valores << grade->model()->index(i, coluna).data().toString();
  }
  return valores;
}

// Types a full path into a file dialog's name field and confirms it.
inline TRoteiroDeDialogos::TPasso EscolheArquivo(const std::filesystem::path& arquivo) {
  return [arquivo](QWidget& janela) {
    auto* nome = Controle<QLineEdit>(janela, "fileNameEdit");
    nome->setText(Q(arquivo.string()));
    static_cast<QDialog&>(janela).accept();
  };
}

// In a lookup: makes the row with this identifier current and presses Ok.
inline TRoteiroDeDialogos::TPasso EscolheNaConsulta(int id) {
  return [id](QWidget& consulta) {
    auto* grade = Controle<ui::TGrade>(consulta, "cxGridConsultaPadrao");
    for (int i = 0; i < grade->model()->rowCount(); ++i) {
      if (grade->model()->index(i, 0).data().toInt() == id)
        grade->setCurrentIndex(grade->model()->index(i, 0));
    }
    ClicaDepois(Controle<QPushButton>(consulta, "sbOk"));
  };
}

// Presses "Gerar PDF Etiquetado", saves as `saida`, and waits for the job
// and its success message (steps queued before run first, in order).
inline void GeraESalva(TF_Rotulix& janela, TRoteiroDeDialogos& roteiro,
                       const std::filesystem::path& saida) {
  QSignalSpy terminou(&janela.Execucao(), &ui::TExecucaoEtiquetagem::Terminou);
  roteiro.Espera("QFileDialog", EscolheArquivo(saida));
  roteiro.EsperaMensagem();
  Controle<QPushButton>(janela, "Button6")->click();
  QVERIFY(terminou.wait(120000));
  QTRY_VERIFY_WITH_TIMEOUT(roteiro.Concluido(), 10000);
  SemFalhas(roteiro);
}

inline void MarcaLinhas(ui::TGrade* grade, const QList<int>& linhas) {
  grade->clearSelection();
  for (int linha : linhas) {
    grade->selectionModel()->select(grade->model()->index(linha, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
}

inline void DuploClique(ui::TGrade* grade, int linha) {
  const QRect celula = grade->visualRect(grade->model()->index(linha, 1));
  // A widget's double-click comes after the press and release of the first click.
  QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
  QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
}

}  // namespace rotulix::test
