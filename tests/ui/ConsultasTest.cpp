/*
 * Drives the lookup windows for classes and subjects as a user would, with keys, clicks and typed
 * text, against the running test server. The tests share that one server, while each signs in with
 * a data module of its own and opens a fresh window. A lookup's exec() blocks, so the actions are
 * handed over beforehand as a step that runs while the window is open and stores what it sees in
 * the test's local variables. The comparisons come after the window closes, mostly against rows
 * read from the database by separate SQL.
 */
#include "tests/ui/ConsultasTest.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "app/selecao/OrdemAlfabetica.h"
#include "app/ui/ConsultaDisciplinasTurmas.h"
#include "app/ui/ConsultaTurmas.h"
#include "app/ui/Grade.h"
#include "tests/remote/support/Cliente.h"
#include "tests/ui/Ambiente.h"
#include "tests/ui/RoteiroDeDialogos.h"

namespace rotulix::test {

namespace {

using ui::TC_ConsultaPadrao;
using ui::TF_ConsultaDisciplinasTurmas;
using ui::TF_ConsultaTurmas;

std::unique_ptr<remote::TDataModulo> EntraComo(const TServidorDeTeste& servidor,
                                               const TContaDeTeste& conta) {
  return Entra(servidor, conta);
}

// The name is the same in both lookups, so one helper serves them. Controle ends the program when
// nothing is found, so the reference is never null.
ui::TGrade& GradeDe(QWidget& janela) {
  return *Controle<ui::TGrade>(janela, "cxGridConsultaPadrao");
}

// Reads the model, not the view, so a cell's text can be had even when its column is hidden or
// scrolled away.
QString Celula(ui::TGrade& grade, int linha, int coluna) {
  return grade.model()->index(linha, coluna).data().toString();
}

// Opens the lookup modally and runs `passo` on it once it is shown.
void Executa(TC_ConsultaPadrao& consulta, const std::function<void(QWidget&)>& passo) {
  TRoteiroDeDialogos roteiro;
  // The step must be registered before exec(), which returns only once the window has closed. A
  // step therefore has to end by closing the window.
  roteiro.Espera("rotulix::ui::TC_ConsultaPadrao", passo);
  consulta.exec();
  // A failure here returns from Executa alone, and the calling test still goes on to its own
  // comparisons.
  QVERIFY2(roteiro.Concluido() && roteiro.Falhas().isEmpty(),
           qPrintable(roteiro.Falhas().join('\n')));
}

}  // namespace

void ConsultasTest::initTestCase() {
  // QtTest calls this once before the first test, so what one test changes in the database would
  // be seen by the next.
  FServidor = std::make_unique<TServidorDeTeste>();
}

void ConsultasTest::cleanupTestCase() {
  FServidor.reset();
}

void ConsultasTest::TurmasMostraTudoAoAbrir_data() {
  // 0 stands for the secretary's account and 1 for the teacher's; the test picks the account, the
  // SQL and the expected layout from it.
  QTest::addColumn<int>("conta");
  QTest::newRow("secretaria vê todas as turmas e o professor de cada uma") << 0;
  QTest::newRow("professora vê só as suas, sem a coluna Professor") << 1;
}

void ConsultasTest::TurmasMostraTudoAoAbrir() {
  QFETCH(int, conta);
  const TContaDeTeste& usuario = conta == 0 ? kSecretaria : kAna;
  auto dataModulo = EntraComo(*FServidor, usuario);
  // The secretary is checked against the whole table, the teacher against the classes that carry
  // her own IdProfessor.
  const auto esperadas = ColunaDoBanco(
      *FServidor, conta == 0 ? std::string("SELECT id_turma FROM turmas ORDER BY id_turma")
                             : "SELECT id_turma FROM turmas WHERE id_professor = " +
                                   std::to_string(usuario.IdProfessor) + " ORDER BY id_turma");
  // Two empty lists would compare equal, so the database must hold something for this account
  // before the comparison means anything.
  QVERIFY(!esperadas.empty());
  TF_ConsultaTurmas consulta(*dataModulo);
  QStringList vistas;
  bool professorVisivel = false;
  int larguraGrupo = 0;
  Executa(consulta, [&](QWidget& janela) {
    auto& grade = GradeDe(janela);
    // Column 0 shows the class's identifier, the same value the SQL above selects.
    for (int i = 0; i < grade.model()->rowCount(); ++i) vistas << Celula(grade, i, 0);
    professorVisivel = !grade.isColumnHidden(6);
    larguraGrupo = grade.columnWidth(5);
    Fotografa(janela, conta == 0 ? QStringLiteral("consulta-turmas-secretaria")
                                 : QStringLiteral("consulta-turmas-professora"));
    QTest::keyClick(&grade, Qt::Key_Escape);
  });
  QStringList esperadasQ;
  for (const auto& id : esperadas) esperadasQ << Q(id);
  // Both lists are sorted as text, so only their content counts, not the order of the rows: "10"
  // comes before "2" on either side.
  vistas.sort();
  esperadasQ.sort();
  QCOMPARE(vistas, esperadasQ);
  QCOMPARE(professorVisivel, conta == 0);
  // The group column is 42 wide beside the teacher column and 354 when that one is hidden, so a
  // change to the grid's layout must change these numbers too.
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

// Each acao from the table matches exactly one branch below. A new action needs a branch of its
// own, or the step ends with the window still open.
void ConsultasTest::TeclasEBotoes() {
  QFETCH(QString, acao);
  QFETCH(bool, escolhe);
  auto dataModulo = EntraComo(*FServidor, kSecretaria);
  TF_ConsultaTurmas consulta(*dataModulo);
  QString segunda;
  Executa(consulta, [&](QWidget& janela) {
    auto& grade = GradeDe(janela);
    // The second row is used because a lookup that just returned its first row would otherwise
    // pass as well.
    QVERIFY(grade.model()->rowCount() >= 2);
    // The user moves to the second row first.
    grade.setCurrentIndex(grade.model()->index(1, 0));
    // Kept before the action, while the list is certainly the one the user moved in.
    segunda = Celula(grade, 1, 0);
    auto* curso = Controle<QLineEdit>(janela, "cxTextEditCurso");
    if (acao == "enter") QTest::keyClick(curso, Qt::Key_Return);
    if (acao == "ok") Controle<QPushButton>(janela, "sbOk")->click();
    if (acao == "duplo-clique") {
      // visualRect gives viewport coordinates, which is why the clicks go to the viewport and not
      // to the grid itself.
      const QRect celula = grade.visualRect(grade.model()->index(1, 0));
      // A widget's double-click comes after the press and release of the first click.
      QTest::mouseClick(grade.viewport(), Qt::LeftButton, {}, celula.center());
      QTest::mouseDClick(grade.viewport(), Qt::LeftButton, {}, celula.center());
    }
    if (acao == "esc") QTest::keyClick(curso, Qt::Key_Escape);
    if (acao == "f8") QTest::keyClick(curso, Qt::Key_F8);
    if (acao == "cancela") Controle<QPushButton>(janela, "sbCancela")->click();
  });
  // Leaving without choosing must give "%%" even though the second row was current.
  QCOMPARE(Q(consulta.ResultadoConsulta()), escolhe ? segunda : QStringLiteral("%%"));
}

void ConsultasTest::F9BuscaEEnterEscolhe() {
  auto dataModulo = EntraComo(*FServidor, kSecretaria);
  // The searched text comes from a class that exists, so the search has at least one match.
  const auto cursos =
      ColunaDoBanco(*FServidor, "SELECT curso FROM turmas ORDER BY id_turma LIMIT 1");
  // The fragment below skips the first letter and takes four: a course named "Ensino" would give
  // "nsin", which proves a match inside the name and not only at its start.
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
    // Counted straight after the key, so the search has to be complete by the time F9 has been
    // handled.
    depois = grade.model()->rowCount();
    primeira = Celula(grade, 0, 0);
    QTest::keyClick(Controle<QLineEdit>(janela, "cxTextEditCurso"), Qt::Key_Return);
  });
  // The list must shrink unless the fragment matches every class: with 6 rows and 6 matches,
  // staying at 6 is right.
  QVERIFY(depois < antes || antes == static_cast<int>(esperadas.size()));
  QCOMPARE(depois, static_cast<int>(esperadas.size()));
  // No row was selected by hand, so the current row after a search must be the first one.
  QCOMPARE(Q(consulta.ResultadoConsulta()), primeira);
}

// Enter after typing searches first (accents and case aside) and chooses
// only what the list shows for the typed text: the one match at once, else
// the current row at the next Enter. "" is nothing chosen yet: the lookup
// stays open (and Esc then leaves it).
void ConsultasTest::EnterEscolheOQueFoiDigitado_data() {
  QTest::addColumn<QString>("consulta");
  QTest::addColumn<QStringList>("campos");  // "objectName=texto", typed in this order
  // An upper limit: the test stops pressing Enter as soon as the window closes.
  QTest::addColumn<int>("enters");
  QTest::addColumn<QString>("escolhida");  // an id, "primeira" (first row shown) or ""
  QTest::addColumn<QString>("contem");     // what the chosen row's description holds
  const QString d = QStringLiteral("disciplinas"), t = QStringLiteral("turmas");
  // The identifiers "5" here and "3" in the last row are fixed values that must agree with the
  // data the test server holds.
  QTest::newRow("fís: uma só, escolhida já")
      << d << QStringList{"cxTextEditDisciplina=fís"} << 1 << "5"
      << "Física";
  QTest::newRow("FIS sem acento nem caixa")
      << d << QStringList{"cxTextEditDisciplina=FIS"} << 1 << "5"
      << "Física";
  QTest::newRow("ca: várias, a lista mostra e espera")
      << d << QStringList{"cxTextEditDisciplina=ca"} << 1 << ""
      << "";
  QTest::newRow("ca, Enter de novo: a primeira mostrada")
      << d << QStringList{"cxTextEditDisciplina=ca"} << 2 << "primeira"
      << "ca";
  QTest::newRow("nada encontrado: nada escolhido")
      << d << QStringList{"cxTextEditDisciplina=xyz"} << 2 << ""
      << "";
  QTest::newRow("medio acha Médio, não Fundamental")
      << t << QStringList{"cxTextEditCurso=medio"} << 2 << "primeira"
      << "Médio";
  QTest::newRow("Médio com o acento")
      << t << QStringList{"cxTextEditCurso=Médio"} << 2 << "primeira"
      << "Médio";
  // Two fields are filled before the single Enter, so the one match comes from both conditions
  // together.
  QTest::newRow("médio da tarde: uma só")
      << t << QStringList{"cxTextEditCurso=médio", "cxTextEditTurno=Tarde"} << 1 << "3"
      << "Médio";
}

void ConsultasTest::EnterEscolheOQueFoiDigitado() {
  QFETCH(QString, consulta);
  QFETCH(QStringList, campos);
  QFETCH(int, enters);
  QFETCH(QString, escolhida);
  QFETCH(QString, contem);
  auto dataModulo = EntraComo(*FServidor, kSecretaria);
  std::unique_ptr<TC_ConsultaPadrao> janela;
  if (consulta == QStringLiteral("turmas")) {
    janela = std::make_unique<TF_ConsultaTurmas>(*dataModulo);
  } else {
    // IdTurma is set while the pointer still has the derived type, and before the window opens.
    auto disciplinas = std::make_unique<TF_ConsultaDisciplinasTurmas>(*dataModulo);
    disciplinas->IdTurma = 1;
    janela = std::move(disciplinas);
  }
  // The description is in column 2 of the classes list and in column 0 of the subjects list.
  const int colunaDescricao = consulta == QStringLiteral("turmas") ? 2 : 0;
  QString primeira, descricaoDaPrimeira;
  Executa(*janela, [&](QWidget& aberta) {
    QLineEdit* ultimo = nullptr;
    for (const QString& campo : campos) {
      // Splits at the first "=": "cxTextEditCurso=médio" gives the control's name and the text
      // "médio". The last field typed into also receives the Enter keys, so campos must not be
      // empty.
      ultimo = Controle<QLineEdit>(aberta, campo.section('=', 0, 0).toUtf8().constData());
      Digita(ultimo, campo.section('=', 1));
    }
    for (int i = 0; i < enters && aberta.isVisible(); ++i) {
      // The first row is noted just before the last Enter. With two, the first has already
      // searched and the second chooses from what is noted here. With one, it is the list before
      // the search, but those cases expect a fixed identifier or nothing.
      if (i == enters - 1 && GradeDe(aberta).model()->rowCount() > 0) {
        primeira = Celula(GradeDe(aberta), 0, 0);
        descricaoDaPrimeira = Celula(GradeDe(aberta), 0, colunaDescricao);
      }
      QTest::keyClick(ultimo, Qt::Key_Return);
    }
    // Closes a lookup that is still waiting, so that exec() returns; its result is then "%%",
    // which fails any case that expected a choice.
    if (aberta.isVisible()) QTest::keyClick(ultimo, Qt::Key_Escape);
  });
  const QString resultado = Q(janela->ResultadoConsulta());
  if (escolhida.isEmpty()) {
    QCOMPARE(resultado, QStringLiteral("%%"));
    return;
  }
  if (escolhida != QStringLiteral("primeira")) {
    QCOMPARE(resultado, escolhida);
    return;
  }
  // The row chosen is the first one shown, and it holds what was typed.
  QVERIFY2(app::ContemSemAcentos(descricaoDaPrimeira.toStdString(), contem.toStdString()),
           qPrintable(descricaoDaPrimeira));
  // The classes list shows the identifier itself, but the subjects list shows the name, so there
  // the returned identifier is turned into a name through the database.
  if (consulta == QStringLiteral("turmas")) {
    QCOMPARE(resultado, primeira);
  } else {
    const auto nome =
        ColunaDoBanco(*FServidor, "SELECT nome FROM disciplinas WHERE id_disciplina = " +
                                      resultado.toStdString());
    QCOMPARE(Q(nome.at(0)), descricaoDaPrimeira);
  }
}

void ConsultasTest::NadaEncontrado() {
  auto dataModulo = EntraComo(*FServidor, kSecretaria);
  TF_ConsultaTurmas consulta(*dataModulo);
  // Starts at -1 so that a step that never ran cannot pass for an empty list.
  int linhas = -1;
  Executa(consulta, [&](QWidget& janela) {
    Digita(Controle<QLineEdit>(janela, "cxTextEditGrupo"), QStringLiteral("zz"));
    // Typed as "zz" and read back as "ZZ": the group field puts its text in capitals.
    QCOMPARE(Controle<QLineEdit>(janela, "cxTextEditGrupo")->text(), QStringLiteral("ZZ"));
    Controle<QPushButton>(janela, "btnBuscar")->click();
    linhas = GradeDe(janela).model()->rowCount();
    Fotografa(janela, QStringLiteral("consulta-turmas-vazia"));
    // Ok on an empty list must still close the window, with "%%" because there is no row to give.
    Controle<QPushButton>(janela, "sbOk")->click();
  });
  QCOMPARE(linhas, 0);
  QCOMPARE(Q(consulta.ResultadoConsulta()), QStringLiteral("%%"));
}

void ConsultasTest::NomeInterno() {
  auto dataModulo = EntraComo(*FServidor, kSecretaria);
  TF_ConsultaTurmas consulta(*dataModulo);
  // Executa plans a single step, while three windows are expected here in order: the lookup, the
  // message its shortcut opens, and the lookup again, which Esc then closes.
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
  // Kept as text because it goes into the SQL as it is; the lookup gets the same value as a
  // number.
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
    // Focus has to be read while the window is open; afterwards the search field no longer holds
    // it.
    focoNaBusca =
        QApplication::focusWidget() == Controle<QLineEdit>(janela, "cxTextEditDisciplina");
    Fotografa(janela, QStringLiteral("consulta-disciplinas"));
    QTest::keyClick(&grade, Qt::Key_F8);
  });
  QStringList esperadasQ;
  for (const auto& nome : esperadas) esperadasQ << Q(nome);
  // The database may order accented names by other rules than QString does, so both lists are
  // sorted again in the same way.
  vistas.sort();
  esperadasQ.sort();
  QCOMPARE(vistas, esperadasQ);
  QVERIFY(focoNaBusca);
  QCOMPARE(Q(consulta.ResultadoConsulta()), QStringLiteral("%%"));
}

}  // namespace rotulix::test
