#include "tests/ui/ConsultasTest.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "app/ui/ConsultaDisciplinasTurmas.h"
#include "app/ui/ConsultaTurmas.h"
#include "app/ui/Grade.h"
#include "tests/remote/support/Cliente.h"
#include "tests/ui/Ambiente.h"
#include "tests/ui/RoteiroDeDialogos.h"

namespace rotulix::testes {

namespace {

using ui::TC_ConsultaPadrao;
using ui::TF_ConsultaDisciplinasTurmas;
using ui::TF_ConsultaTurmas;

std::unique_ptr<remote::TDataModulo> EntraComo(const TServidorDeTeste& servidor,
                                               const TContaDeTeste& conta) {
  return Entra(servidor, conta);
}

ui::TGrade& GradeDe(QWidget& janela) {
  return *Controle<ui::TGrade>(janela, "cxGridConsultaPadrao");
}

QString Celula(ui::TGrade& grade, int linha, int coluna) {
  return grade.model()->index(linha, coluna).data().toString();
}

// Opens the lookup modally and runs `passo` on it once it is shown.
void Executa(TC_ConsultaPadrao& consulta, const std::function<void(QWidget&)>& passo) {
  TRoteiroDeDialogos roteiro;
  roteiro.Espera("rotulix::ui::TC_ConsultaPadrao", passo);
  consulta.exec();
  QVERIFY2(roteiro.Concluido() && roteiro.Falhas().isEmpty(),
           qPrintable(roteiro.Falhas().join('\n')));
}

}  // namespace

void ConsultasTest::initTestCase() {
  FServidor = std::make_unique<TServidorDeTeste>();
}

void ConsultasTest::cleanupTestCase() {
  FServidor.reset();
}

void ConsultasTest::TurmasMostraTudoAoAbrir_data() {
  QTest::addColumn<int>("conta");
  QTest::newRow("secretaria vê todas as turmas e o professor de cada uma") << 0;
  QTest::newRow("professora vê só as suas, sem a coluna Professor") << 1;
}

void ConsultasTest::TurmasMostraTudoAoAbrir() {
  QFETCH(int, conta);
  const TContaDeTeste& usuario = conta == 0 ? kSecretaria : kAna;
  auto dataModulo = EntraComo(*FServidor, usuario);
  const auto esperadas = ColunaDoBanco(
      *FServidor, conta == 0 ? std::string("SELECT id_turma FROM turmas ORDER BY id_turma")
                             : "SELECT id_turma FROM turmas WHERE id_professor = " +
                                   std::to_string(usuario.IdProfessor) + " ORDER BY id_turma");
  QVERIFY(!esperadas.empty());
  TF_ConsultaTurmas consulta(*dataModulo);
  QStringList vistas;
  bool professorVisivel = false;
  int larguraGrupo = 0;
  Executa(consulta, [&](QWidget& janela) {
    auto& grade = GradeDe(janela);
    for (int i = 0; i < grade.model()->rowCount(); ++i) vistas << Celula(grade, i, 0);
    professorVisivel = !grade.isColumnHidden(6);
    larguraGrupo = grade.columnWidth(5);
    Fotografa(janela, conta == 0 ? QStringLiteral("consulta-turmas-secretaria")
                                 : QStringLiteral("consulta-turmas-professora"));
    QTest::keyClick(&grade, Qt::Key_Escape);
  });
  QStringList esperadasQ;
  for (const auto& id : esperadas) esperadasQ << Q(id);
  vistas.sort();
  esperadasQ.sort();
  QCOMPARE(vistas, esperadasQ);
  QCOMPARE(professorVisivel, conta == 0);
  QCOMPARE(larguraGrupo, conta == 0 ? 42 : 354);
}

// How the lookup is left, and what it hands back: the current row's
// identifier, or "%%".
void ConsultasTest::TeclasEBotoes_data() {
  QTest::addColumn<QString>("acao");
  QTest::addColumn<bool>("escolhe");
  QTest::newRow("Enter num campo de busca escolhe a linha atual") << "enter" << true;
  QTest::newRow("Ok [Enter]") << "ok" << true;
  QTest::newRow("duplo clique na grade") << "duplo-clique" << true;
  QTest::newRow("Esc") << "esc" << false;
  QTest::newRow("F8") << "f8" << false;
  QTest::newRow("Cancela [F8]") << "cancela" << false;
}

void ConsultasTest::TeclasEBotoes() {
  QFETCH(QString, acao);
  QFETCH(bool, escolhe);
  auto dataModulo = EntraComo(*FServidor, kSecretaria);
  TF_ConsultaTurmas consulta(*dataModulo);
  QString segunda;
  Executa(consulta, [&](QWidget& janela) {
    auto& grade = GradeDe(janela);
    QVERIFY(grade.model()->rowCount() >= 2);
    // The user moves to the second row first.
    grade.setCurrentIndex(grade.model()->index(1, 0));
    segunda = Celula(grade, 1, 0);
    auto* curso = Controle<QLineEdit>(janela, "cxTextEditCurso");
    if (acao == "enter") QTest::keyClick(curso, Qt::Key_Return);
    if (acao == "ok") Controle<QPushButton>(janela, "sbOk")->click();
    if (acao == "duplo-clique") {
      const QRect celula = grade.visualRect(grade.model()->index(1, 0));
      // A widget's double-click comes after the press and release of the first click.
      QTest::mouseClick(grade.viewport(), Qt::LeftButton, {}, celula.center());
      QTest::mouseDClick(grade.viewport(), Qt::LeftButton, {}, celula.center());
    }
    if (acao == "esc") QTest::keyClick(curso, Qt::Key_Escape);
    if (acao == "f8") QTest::keyClick(curso, Qt::Key_F8);
    if (acao == "cancela") Controle<QPushButton>(janela, "sbCancela")->click();
  });
  QCOMPARE(Q(consulta.ResultadoConsulta()), escolhe ? segunda : QStringLiteral("%%"));
}

void ConsultasTest::F9BuscaEEnterEscolhe() {
  auto dataModulo = EntraComo(*FServidor, kSecretaria);
  const auto cursos =
      ColunaDoBanco(*FServidor, "SELECT curso FROM turmas ORDER BY id_turma LIMIT 1");
  const QString curso = Q(cursos.front());
  // Part of the course's name is enough; shift, grade and group are matched as typed.
  const QString trecho = curso.mid(1, 4);
  const auto esperadas = ColunaDoBanco(
      *FServidor, "SELECT id_turma FROM turmas WHERE curso LIKE '%" + trecho.toStdString() + "%'");
  TF_ConsultaTurmas consulta(*dataModulo);
  int antes = 0, depois = 0;
  QString primeira;
  Executa(consulta, [&](QWidget& janela) {
    auto& grade = GradeDe(janela);
    antes = grade.model()->rowCount();
    Digita(Controle<QLineEdit>(janela, "cxTextEditCurso"), trecho);
    // Enter would choose; F9 searches.
    QTest::keyClick(Controle<QLineEdit>(janela, "cxTextEditCurso"), Qt::Key_F9);
    depois = grade.model()->rowCount();
    primeira = Celula(grade, 0, 0);
    QTest::keyClick(Controle<QLineEdit>(janela, "cxTextEditCurso"), Qt::Key_Return);
  });
  QVERIFY(depois < antes || antes == static_cast<int>(esperadas.size()));
  QCOMPARE(depois, static_cast<int>(esperadas.size()));
  QCOMPARE(Q(consulta.ResultadoConsulta()), primeira);
}

void ConsultasTest::NadaEncontrado() {
  auto dataModulo = EntraComo(*FServidor, kSecretaria);
  TF_ConsultaTurmas consulta(*dataModulo);
  int linhas = -1;
  Executa(consulta, [&](QWidget& janela) {
    Digita(Controle<QLineEdit>(janela, "cxTextEditGrupo"), QStringLiteral("zz"));
    QCOMPARE(Controle<QLineEdit>(janela, "cxTextEditGrupo")->text(), QStringLiteral("ZZ"));
    Controle<QPushButton>(janela, "btnBuscar")->click();
    linhas = GradeDe(janela).model()->rowCount();
    Fotografa(janela, QStringLiteral("consulta-turmas-vazia"));
    Controle<QPushButton>(janela, "sbOk")->click();
  });
  QCOMPARE(linhas, 0);
  QCOMPARE(Q(consulta.ResultadoConsulta()), QStringLiteral("%%"));
}

void ConsultasTest::NomeInterno() {
  auto dataModulo = EntraComo(*FServidor, kSecretaria);
  TF_ConsultaTurmas consulta(*dataModulo);
  TRoteiroDeDialogos roteiro;
  QString texto;
  roteiro.Espera("rotulix::ui::TC_ConsultaPadrao", [](QWidget& janela) {
    QTest::keyClick(&GradeDe(janela), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
  });
  roteiro.EsperaMensagem(nullptr, &texto);
  roteiro.Espera("rotulix::ui::TC_ConsultaPadrao",
                 [](QWidget& janela) { QTest::keyClick(&GradeDe(janela), Qt::Key_Escape); });
  consulta.exec();
  QVERIFY2(roteiro.Concluido() && roteiro.Falhas().isEmpty(),
           qPrintable(roteiro.Falhas().join('\n')));
  QCOMPARE(texto, QStringLiteral("Nome interno deste formulário: F_ConsultaTurmas"));
}

void ConsultasTest::DisciplinasDaTurma() {
  auto dataModulo = EntraComo(*FServidor, kSecretaria);
  const auto idTurma = ColunaDoBanco(*FServidor, "SELECT MIN(id_turma) FROM turmas").front();
  const auto esperadas = ColunaDoBanco(
      *FServidor,
      "SELECT d.nome FROM turma_disciplinas td JOIN disciplinas d USING (id_disciplina) "
      "WHERE td.id_turma = " +
          idTurma + " ORDER BY d.nome");
  QVERIFY(!esperadas.empty());
  TF_ConsultaDisciplinasTurmas consulta(*dataModulo);
  consulta.IdTurma = std::stoi(idTurma);
  QStringList vistas;
  bool focoNaBusca = false;
  Executa(consulta, [&](QWidget& janela) {
    auto& grade = GradeDe(janela);
    for (int i = 0; i < grade.model()->rowCount(); ++i) vistas << Celula(grade, i, 0);
    focoNaBusca =
        QApplication::focusWidget() == Controle<QLineEdit>(janela, "cxTextEditDisciplina");
    Fotografa(janela, QStringLiteral("consulta-disciplinas"));
    QTest::keyClick(&grade, Qt::Key_F8);
  });
  QStringList esperadasQ;
  for (const auto& nome : esperadas) esperadasQ << Q(nome);
  vistas.sort();
  esperadasQ.sort();
  QCOMPARE(vistas, esperadasQ);
  QVERIFY(focoNaBusca);
  QCOMPARE(Q(consulta.ResultadoConsulta()), QStringLiteral("%%"));
}

}  // namespace rotulix::testes
