/*
 * Drives the sign-in window and the lookups with synthetic keys and clicks, then compares what is
 * left in the fields, the grid and the server's log with what was expected. Each test queues its
 * steps in a TRoteiroDeDialogos before the action that opens a dialog, because a modal dialog
 * holds the caller until it closes. The steps act while it is open and copy what they see into
 * locals, which are compared once it is gone. The rows a lookup should show are read from the
 * server's database with SQL. The refused-password test starts a server for each row; the others
 * share FServidor, so one that stops it must start it again.
 */
#include "tests/ui/DigitacaoTest.h"

#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <algorithm>

#include "app/ui/ConsultaDisciplinasTurmas.h"
#include "app/ui/ConsultaTurmas.h"
#include "app/ui/EditComBotao.h"
#include "app/ui/FormLogin.h"
#include "app/ui/Sessao.h"
#include "remote/SMRotulixClient.h"
#include "tests/remote/support/Cliente.h"
#include "tests/ui/JanelaAberta.h"

namespace rotulix::test {

namespace {

using ui::TC_ConsultaPadrao;
using ui::TF_ConsultaDisciplinasTurmas;
using ui::TF_ConsultaTurmas;
using ui::TF_Login;

// The refused attempts the server wrote down for a login.
int FalhasRegistradas(const TServidorDeTeste& servidor, const char* login) {
  // The count runs over one copy of the log, so lines written meanwhile wait for the next call. A
  // log without the line gives 0.
  const std::string diario = servidor.Diario();
  // The closing quote is part of the search, so a login does not match a longer one that merely
  // begins with it.
  const std::string linha = std::string("failed sign-in: login \"") + login + "\"";
  int falhas = 0;
  // The next search starts one character past the last match: the same line is not counted twice
  // and the loop moves on until npos.
  for (auto pos = diario.find(linha); pos != std::string::npos; pos = diario.find(linha, pos + 1))
    ++falhas;
  return falhas;
}

// Types the password (and the user, unless the dialog fixes it) and signs
// in with the gesture, once the step is over.
void Tenta(QWidget& login, const char* senha, bool comEnter) {
  // Keys and focus need an active window. The QVERIFY here returns from this function alone, which
  // is why it has to be void, and it records the failure for the running test.
  login.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&login));
  auto* usuario = Controle<QLineEdit>(login, "EditUsuario");
  if (!usuario->isReadOnly()) Digita(usuario, Q(kAna.Login));
  auto* campo = Controle<QLineEdit>(login, "EditSenha");
  Digita(campo, Q(senha));
  if (!comEnter) {
    // Both gestures are left to the event loop: signing in may open a message, and its own loop
    // would otherwise run with this step still on the stack.
    ClicaDepois(Controle<QPushButton>(login, "btnLogin"));
    return;
  }
  // A zero timer fires when control is back in the event loop. The QPointer turns null if the
  // field has been destroyed by then, and the key is dropped instead of going to a dead widget.
  QTimer::singleShot(0, [alvo = QPointer<QLineEdit>(campo)] {
    if (alvo) QTest::keyClick(alvo, Qt::Key_Return);
  });
}

// The class and the subject lookup both keep their rows in a grid with this object name, so one
// helper serves the two.
ui::TGrade& GradeDe(QWidget& janela) {
  return *Controle<ui::TGrade>(janela, "cxGridConsultaPadrao");
}

// Takes the list by value, so the caller's copy keeps its order. Identifiers sort as text ("10"
// before "2"), which does no harm because both sides of a comparison pass through here.
QStringList Ordenada(QStringList valores) {
  valores.sort();
  return valores;
}

// Gives the expected rows in the same order that Ordenada gives the rows seen. Duplicates are
// kept, so a row shown twice in the grid makes the lists differ.
QStringList DoBanco(const TServidorDeTeste& servidor, const QString& sql) {
  QStringList valores;
  for (const auto& valor : ColunaDoBanco(servidor, sql.toStdString())) valores << Q(valor);
  return Ordenada(valores);
}

// Ends inside the WHERE clause so that a data row can append " AND ..." to it. The 1 must agree
// with the class typed in ConsultaAbreComODigitadoNoCampo and with IdTurma in
// DigitadoAoAbrirEBuscado.
const QString kDisciplinasDaTurma1 = QStringLiteral(
    "SELECT d.nome FROM turma_disciplinas td JOIN disciplinas d USING (id_disciplina) "
    "WHERE td.id_turma = 1");

}  // namespace

// Runs once, before the first data function and test, so what one test leaves on this server is
// there for the next.
void DigitacaoTest::initTestCase() {
  FServidor = std::make_unique<TServidorDeTeste>();
}

void DigitacaoTest::cleanupTestCase() {
  FServidor.reset();
}

// Crosses two ways in (first sign-in, lost session) with two gestures (button, Enter). The
// expected title and text depend on the way in alone.
void DigitacaoTest::SenhaErradaDepoisCerta_data() {
  QTest::addColumn<bool>("retomada");
  QTest::addColumn<bool>("comEnter");
  QTest::addColumn<QString>("titulo");
  QTest::addColumn<QString>("texto");
  const QString titulo = Q(TF_Login::kTituloRecusado), texto = Q(TF_Login::kTextoRecusado);
  const QString tituloRetomada = Q(TF_Login::kTituloSenhaRecusada);
  const QString textoRetomada = Q(TF_Login::kTextoSenhaRecusada);
  QTest::newRow("primeira entrada, Entrar") << false << false << titulo << texto;
  QTest::newRow("primeira entrada, Enter na senha") << false << true << titulo << texto;
  QTest::newRow("sessão perdida, Entrar") << true << false << tituloRetomada << textoRetomada;
  QTest::newRow("sessão perdida, Enter na senha")
      << true << true << tituloRetomada << textoRetomada;
}

// The refused password leaves its field, which keeps the focus for the
// next one; the right one then signs in at once: the server counted one
// failure, no attempt was sent twice.
void DigitacaoTest::SenhaErradaDepoisCerta() {
  QFETCH(bool, retomada);
  QFETCH(bool, comEnter);
  QFETCH(QString, titulo);
  QFETCH(QString, texto);
  // A server of its own: the throttle remembers the checks of the other
  // rows' failures for a while.
  TServidorDeTeste servidor;
  std::unique_ptr<remote::TDataModulo> dataModulo;
  if (retomada) {
    dataModulo = Entra(servidor, kAna);
    // ComSessao below is given no user name, so the data module is told here who was connected.
    dataModulo->SetUsuarioConectado(kAna.Login);
    // A restart ends every session.
    servidor.Para();
    servidor.Inicia();
  } else {
    dataModulo = DataModuloDe(servidor);
  }
  // Taken after the set-up and just before the dialog, then subtracted at the end: only the
  // failures of this attempt count, whatever the log already held.
  const int falhasAntes = FalhasRegistradas(servidor, kAna.Login);
  const QString foto = QStringLiteral("senha-recusada-") + (retomada ? "sessao" : "entrada");

  TRoteiroDeDialogos roteiro;
  // The steps capture locals by reference. That holds because the dialog opens and closes inside
  // this function, while those locals are alive.
  roteiro.Espera("rotulix::ui::TF_Login",
                 [&](QWidget& login) { Tenta(login, "senha-errada", comEnter); });
  QString tituloVisto, textoVisto;
  // The photo name depends on the way in, not on the gesture. Only the button rows pass it on,
  // since the Enter rows would produce the same name again.
  roteiro.EsperaMensagem(&tituloVisto, &textoVisto, comEnter ? QString() : foto + "-mensagem");
  bool focoNaSenha = false;
  // Starts as "?" so that a step that did not run cannot pass for an emptied field.
  QString senhaDepois = QStringLiteral("?");
  roteiro.Espera("rotulix::ui::TF_Login", [&](QWidget& login) {
    auto* senha = Controle<QLineEdit>(login, "EditSenha");
    // The offscreen platform gives the window back its activation only when asked.
    login.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&login));
    // Read after the window is active, because QApplication reports no focus widget while none of
    // its windows is, and before Tenta types, which would move the focus and fill the field.
    focoNaSenha = QApplication::focusWidget() == senha;
    senhaDepois = senha->text();
    if (!comEnter) Fotografa(login, foto);
    Tenta(login, kAna.Senha, comEnter);
  });

  bool entrou = false;
  std::int32_t idDepois = 0;
  if (retomada) {
    // The work can run more than once with the same result: it connects, makes a new proxy and
    // overwrites idDepois each time. The session it starts with ended with the restart, so the
    // sign-in window has to come up before it can succeed.
    entrou = ui::ComSessao(nullptr, *dataModulo, [&] {
      auto& conexao = dataModulo->SQLConexaoDataSnapQueltDrevik;
      conexao.SetConnected(true);
      remote::TSMRotulixClient proxy(conexao);
      idDepois = proxy.RetornaID_PROFESSOR(kAna.Login);
    });
  } else {
    // The first sign-in needs no work to resume, so the dialog is opened directly and the results
    // are read from it and from the data module.
    TF_Login login(*dataModulo);
    login.exec();
    entrou = login.Conectado();
    idDepois = dataModulo->IdProfessorLogado();
  }
  // Checked before the values: if a step failed or did not run, the locals below still hold their
  // starting values, and the script's own messages tell more than a mismatch would.
  QVERIFY2(roteiro.Concluido() && roteiro.Falhas().isEmpty(),
           qPrintable(roteiro.Falhas().join('\n')));
  QCOMPARE(tituloVisto, titulo);
  QCOMPARE(textoVisto, texto);
  // Guards the constants themselves: if a refusal and an unreachable server shared one title, the
  // comparison above would still pass.
  QVERIFY(tituloVisto != Q(TF_Login::kTituloSemServidor));
  QVERIFY(focoNaSenha);
  QCOMPARE(senhaDepois, QString());
  QVERIFY(entrou);
  QCOMPARE(idDepois, kAna.IdProfessor);
  // Adds something for the lost session, where idDepois came from the server: the data module has
  // to know the teacher again too.
  QCOMPARE(dataModulo->IdProfessorLogado(), kAna.IdProfessor);
  // Exactly one: 0 would mean that the wrong password was not sent, 2 that one gesture sent it
  // twice.
  QCOMPARE(FalhasRegistradas(servidor, kAna.Login) - falhasAntes, 1);
}

// A server that cannot be reached refused nothing: the title says so, the
// password stays, and the same attempt signs in once the server is back.
void DigitacaoTest::ServidorForaDoArNaoRecusaASenha() {
  // The data module is made while the server still runs, so that the sign-in meets the outage and
  // not the set-up.
  auto dataModulo = DataModuloDe(*FServidor);
  FServidor->Para();
  TRoteiroDeDialogos roteiro;
  roteiro.Espera("rotulix::ui::TF_Login", [](QWidget& login) { Tenta(login, kAna.Senha, false); });
  QString titulo;
  roteiro.Espera("QMessageBox", [&](QWidget& caixa) {
    titulo = caixa.windowTitle();
    Fotografa(caixa, QStringLiteral("entrada-sem-servidor"));
    // The server is back before the message closes, so it is running by the time the next step
    // clicks. It also leaves the shared server up for the tests that follow.
    FServidor->Inicia();
    static_cast<QMessageBox&>(caixa).accept();
  });
  QString senhaDepois;
  roteiro.Espera("rotulix::ui::TF_Login", [&](QWidget& login) {
    // Nothing is typed in this step: the sign-in can succeed only with the user and password that
    // stayed in the fields.
    senhaDepois = Controle<QLineEdit>(login, "EditSenha")->text();
    ClicaDepois(Controle<QPushButton>(login, "btnLogin"));
  });
  TF_Login login(*dataModulo);
  login.exec();
  QVERIFY2(roteiro.Concluido() && roteiro.Falhas().isEmpty(),
           qPrintable(roteiro.Falhas().join('\n')));
  QCOMPARE(titulo, Q(TF_Login::kTituloSemServidor));
  QCOMPARE(senhaDepois, Q(kAna.Senha));
  QVERIFY(login.Conectado());
}

// The lookup opened from the class or subject field starts from what was
// typed there (a name; a code is the field's own), the focus in that
// search field.
void DigitacaoTest::ConsultaAbreComODigitadoNoCampo_data() {
  QTest::addColumn<QString>("campo");
  QTest::addColumn<QString>("digitado");
  QTest::addColumn<QString>("campoDeBusca");
  // What the search field should hold on opening, before the test adds a letter of its own.
  QTest::addColumn<QString>("naBusca");
  QTest::addColumn<QString>("esperadas");  // SQL: the first column of the rows shown
  QTest::newRow("turma: um nome vai para o Curso")
      << "cxButtonEditTurma"
      << "ensino médio"
      << "cxTextEditCurso"
      << "ensino médio"
      << "SELECT id_turma FROM turmas WHERE curso = 'Ensino Médio'";
  // Digits are a code that the field resolves itself. With "2" typed, the search field opens empty
  // and the grid shows all the classes, not just class 2.
  QTest::newRow("turma: um código não é busca") << "cxButtonEditTurma"
                                                << "2"
                                                << "cxTextEditCurso"
                                                << ""
                                                << "SELECT id_turma FROM turmas";
  QTest::newRow("disciplina: o nome vai para a Disciplina")
      << "cxButtonEditDisciplina"
      << "fis"
      << "cxTextEditDisciplina"
      << "fis" << kDisciplinasDaTurma1 + " AND d.nome = 'Física'";
}

void DigitacaoTest::ConsultaAbreComODigitadoNoCampo() {
  QFETCH(QString, campo);
  QFETCH(QString, digitado);
  QFETCH(QString, campoDeBusca);
  QFETCH(QString, naBusca);
  QFETCH(QString, esperadas);
  TJanelaAberta janela(*FServidor);
  if (campo == QStringLiteral("cxButtonEditDisciplina")) {
    // The expected subjects are those of class 1, so the class is entered first, and its label
    // must have text before the subject field is used.
    DigitaEAvanca(janela.operator()<QLineEdit>("cxButtonEditTurma"), QStringLiteral("1"));
    QVERIFY(!janela.operator()<QLabel>("cxDBLabel1")->text().isEmpty());
  }
  // The operator is called by name because a template argument cannot be given in the janela(...)
  // form. The temporary from toUtf8() lives to the end of the statement, long enough for the
  // pointer taken from it.
  auto* edit = janela.operator()<ui::TEditComBotao>(campo.toUtf8().constData());
  Digita(edit, digitado);
  TRoteiroDeDialogos roteiro;
  QString textoNaBusca, focado;
  QStringList mostradas;
  roteiro.Espera("rotulix::ui::TC_ConsultaPadrao", [&](QWidget& consulta) {
    auto* busca = Controle<QLineEdit>(consulta, campoDeBusca.toUtf8().constData());
    focado = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    if (!digitado.isEmpty() && !naBusca.isEmpty() && campo == QStringLiteral("cxButtonEditTurma"))
      Fotografa(consulta, QStringLiteral("consulta-turmas-com-o-digitado"));
    // One more letter goes after the text, not over it.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
    textoNaBusca = busca->text();
    // These are still the rows of the opening search. The x was typed but not searched, so for
    // "fis" the field reads "fisx" while the grid shows what "fis" found.
    mostradas = Ordenada(Coluna(&GradeDe(consulta), 0));
    // Escape closes the lookup with nothing chosen, which is what lets the last check expect the
    // field unchanged.
    QTest::keyClick(busca, Qt::Key_Escape);
  });
  QTest::keyClick(edit, Qt::Key_F4);
  // The lookup need not be finished when the key click returns, so the script gets up to ten
  // seconds to end.
  QTRY_VERIFY_WITH_TIMEOUT(roteiro.Concluido(), 10000);
  SemFalhas(roteiro);
  // Had the text come up selected, the x would have replaced it and the field would read "x"
  // instead of, say, "fisx".
  QCOMPARE(textoNaBusca, naBusca + QStringLiteral("x"));
  QCOMPARE(focado, campoDeBusca);
  QCOMPARE(mostradas, DoBanco(*FServidor, esperadas));
  // Nothing chosen: the field keeps what was typed.
  QCOMPARE(edit->text(), digitado);
}

// Typed as soon as the lookup is shown, with no click first: the text goes
// to the first search field, and Enter searches it: the one class or
// subject found is chosen, several are shown for the next Enter.
void DigitacaoTest::DigitadoAoAbrirEBuscado_data() {
  QTest::addColumn<QString>("consulta");
  QTest::addColumn<QString>("digitado");
  QTest::addColumn<QString>("esperadas");  // SQL: the first column of the rows shown
  QTest::addColumn<QString>("escolhida");  // SQL of the chosen identifier, "" for "%%"
  QTest::newRow("turmas: tecnico, uma só, escolhida")
      << "turmas"
      << "tecnico"
      << "SELECT id_turma FROM turmas WHERE curso = 'Técnico em Informática'"
      << "SELECT id_turma FROM turmas WHERE curso = 'Técnico em Informática'";
  // More than one class matches, so Enter chooses none: the window stays open, and the empty last
  // column stands for the "%%" result.
  QTest::newRow("turmas: medio, várias, mostradas")
      << "turmas"
      << "medio"
      << "SELECT id_turma FROM turmas WHERE curso = 'Ensino Médio'"
      << "";
  QTest::newRow("disciplinas: fis, uma só, escolhida")
      << "disciplinas"
      << "fis" << kDisciplinasDaTurma1 + " AND d.nome = 'Física'"
      << "SELECT id_disciplina FROM disciplinas WHERE nome = 'Física'";
}

void DigitacaoTest::DigitadoAoAbrirEBuscado() {
  QFETCH(QString, consulta);
  QFETCH(QString, digitado);
  QFETCH(QString, esperadas);
  QFETCH(QString, escolhida);
  auto dataModulo = Entra(*FServidor, kSecretaria);
  std::unique_ptr<TC_ConsultaPadrao> janela;
  const char* primeiroCampo = "cxTextEditCurso";
  if (consulta == QStringLiteral("turmas")) {
    janela = std::make_unique<TF_ConsultaTurmas>(*dataModulo);
  } else {
    auto disciplinas = std::make_unique<TF_ConsultaDisciplinasTurmas>(*dataModulo);
    // IdTurma belongs to the subject lookup, not to the base class, so it is set before the object
    // moves into the base pointer.
    disciplinas->IdTurma = 1;
    janela = std::move(disciplinas);
    primeiroCampo = "cxTextEditDisciplina";
  }
  TRoteiroDeDialogos roteiro;
  QString noCampo;
  roteiro.Espera("rotulix::ui::TC_ConsultaPadrao", [&](QWidget& aberta) {
    // Wherever the focus is: the keys go where a user's keys would.
    QTest::keyClicks(QApplication::focusWidget(), digitado);
    noCampo = Controle<QLineEdit>(aberta, primeiroCampo)->text();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // With a single match Enter has already closed the window. With several it is still open, and
    // without this Escape exec() would not return.
    if (aberta.isVisible()) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  });
  janela->exec();
  QVERIFY2(roteiro.Concluido() && roteiro.Falhas().isEmpty(),
           qPrintable(roteiro.Falhas().join('\n')));
  QCOMPARE(noCampo, digitado);
  // The closed lookup is hidden, not destroyed, so its grid can still be read here.
  QCOMPARE(Ordenada(Coluna(&GradeDe(*janela), 0)), DoBanco(*FServidor, esperadas));
  // Compared as lists, so that a query giving no identifier, or more than one, fails instead of
  // matching by its first row.
  const QStringList esperada =
      escolhida.isEmpty() ? QStringList{QStringLiteral("%%")} : DoBanco(*FServidor, escolhida);
  QCOMPARE(QStringList{Q(janela->ResultadoConsulta())}, esperada);
}

// The shift is found as the course is, accents and case aside.
void DigitacaoTest::TurnoSemAcentos_data() {
  QTest::addColumn<QString>("curso");
  QTest::addColumn<QString>("turno");
  QTest::addColumn<QString>("esperadas");
  // The SQL has the name as it is stored and the second column what is typed: "manha" and "MANHA"
  // must both bring the rows of 'Manhã'.
  QTest::newRow("manha acha Manhã") << ""
                                    << "manha"
                                    << "SELECT id_turma FROM turmas WHERE turno = 'Manhã'";
  QTest::newRow("MANHA em maiúsculas") << ""
                                       << "MANHA"
                                       << "SELECT id_turma FROM turmas WHERE turno = 'Manhã'";
  QTest::newRow("Manhã com o acento") << ""
                                      << "Manhã"
                                      << "SELECT id_turma FROM turmas WHERE turno = 'Manhã'";
  QTest::newRow("tarde") << ""
                         << "tarde"
                         << "SELECT id_turma FROM turmas WHERE turno = 'Tarde'";
  QTest::newRow("medio de manha: os dois campos")
      << "medio"
      << "manha"
      << "SELECT id_turma FROM turmas WHERE curso = 'Ensino Médio' AND turno = 'Manhã'";
  // WHERE 0 selects no row, so the grid is expected to be empty.
  QTest::newRow("turno que não há") << ""
                                    << "madrugada"
                                    << "SELECT id_turma FROM turmas WHERE 0";
}

void DigitacaoTest::TurnoSemAcentos() {
  QFETCH(QString, curso);
  QFETCH(QString, turno);
  QFETCH(QString, esperadas);
  auto dataModulo = Entra(*FServidor, kSecretaria);
  TF_ConsultaTurmas consulta(*dataModulo);
  TRoteiroDeDialogos roteiro;
  QStringList mostradas;
  roteiro.Espera("rotulix::ui::TC_ConsultaPadrao", [&](QWidget& janela) {
    if (!curso.isEmpty()) Digita(Controle<QLineEdit>(janela, "cxTextEditCurso"), curso);
    auto* campo = Controle<QLineEdit>(janela, "cxTextEditTurno");
    Digita(campo, turno);
    QTest::keyClick(campo, Qt::Key_F9);
    // Read as soon as the key click returns, so this relies on F9 filling the grid before it gives
    // control back.
    mostradas = Ordenada(Coluna(&GradeDe(janela), 0));
    if (turno == QStringLiteral("manha") && curso.isEmpty())
      Fotografa(janela, QStringLiteral("consulta-turmas-turno-manha"));
    QTest::keyClick(campo, Qt::Key_Escape);
  });
  consulta.exec();
  QVERIFY2(roteiro.Concluido() && roteiro.Falhas().isEmpty(),
           qPrintable(roteiro.Falhas().join('\n')));
  const QStringList doBanco = DoBanco(*FServidor, esperadas);
  QCOMPARE(mostradas, doBanco);
  // Two empty lists compare equal, so a database without such classes would pass unnoticed. Only
  // the shift that does not exist may find none.
  if (turno != QStringLiteral("madrugada")) QVERIFY(!doBanco.isEmpty());
}

}  // namespace rotulix::test
