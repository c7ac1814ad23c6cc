/*
 * Opens the main window's sign-in through FormShow and checks who is signed in afterwards and what
 * the window then shows. FormShow holds the test while the sign-in window is open, so the steps
 * are queued in a TRoteiroDeDialogos beforehand and leave what they saw in locals. Every test
 * makes its own data module and main window, so each begins signed out, while the server in
 * FServidor is shared. The logged teacher's identifier tells the outcomes apart: 0 when nothing
 * was tried, -1 after a refusal, the teacher's own after a sign-in.
 */
#include "tests/ui/EntradaTest.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "app/ui/FormLogin.h"
#include "app/ui/FormRotulix.h"
#include "app/ui/Versao.h"
#include "tests/remote/support/Cliente.h"
#include "tests/ui/Ambiente.h"
#include "tests/ui/RoteiroDeDialogos.h"

namespace rotulix::test {

namespace {

using ui::TF_Login;
using ui::TF_Rotulix;

// A step that types the credentials into the sign-in window and clicks
// "Entrar" (or presses Enter in the password field).
TRoteiroDeDialogos::TPasso Preenche(const char* usuario, const char* senha, bool comEnter = false,
                                    const QString& foto = {}) {
  // The capture copies the two pointers, not the characters behind them, so the strings must live
  // until the step runs. The photo name is copied whole.
  return [=](QWidget& janela) {
    janela.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&janela));
    Digita(Controle<QLineEdit>(janela, "EditUsuario"), Q(usuario));
    Digita(Controle<QLineEdit>(janela, "EditSenha"), Q(senha));
    // displayText() is what the user sees, text() what was typed. One asterisk is expected per
    // character: "senha-errada" must show as 12 of them.
    QCOMPARE(Controle<QLineEdit>(janela, "EditSenha")->displayText(),
             QString(Q(senha).size(), '*'));
    if (!foto.isEmpty()) Fotografa(janela, foto);
    if (comEnter) {
      QTest::keyClick(Controle<QLineEdit>(janela, "EditSenha"), Qt::Key_Return);
    } else {
      // The click waits until this step has returned, since a refused sign-in opens a message with
      // a loop of its own.
      ClicaDepois(Controle<QPushButton>(janela, "btnLogin"));
    }
  };
}

// Reads the name straight from the table, so that the title is compared with the register and not
// with a constant. An identifier with no row gives an empty name.
QString NomeDoProfessor(const TServidorDeTeste& servidor, int id) {
  const auto nomes = ColunaDoBanco(
      servidor, "SELECT nome FROM professores WHERE id_professor = " + std::to_string(id));
  return nomes.empty() ? QString() : Q(nomes.front());
}

}  // namespace

void EntradaTest::initTestCase() {
  FServidor = std::make_unique<TServidorDeTeste>();
}

void EntradaTest::cleanupTestCase() {
  FServidor.reset();
}

// A single FormShow call spans both attempts: the refusal returns to the sign-in window instead of
// ending it, and the third step signs in from there.
void EntradaTest::RecusadaDepoisAceita() {
  auto dataModulo = DataModuloDe(*FServidor);
  TF_Rotulix janela(*dataModulo);
  janela.Mostra();
  TRoteiroDeDialogos roteiro;
  QString titulo, texto;
  int idDuranteARecusa = 0;
  roteiro.Espera("rotulix::ui::TF_Login", Preenche(kAna.Login, "senha-errada", false, "entrada"));
  roteiro.Espera("QMessageBox", [&](QWidget& caixa) {
    // Read while the message is open, because the accepted sign-in that follows replaces the -1
    // with the teacher's identifier.
    idDuranteARecusa = dataModulo->IdProfessorLogado();
    titulo = caixa.windowTitle();
    texto = static_cast<QMessageBox&>(caixa).text();
    QCOMPARE(static_cast<QMessageBox&>(caixa).icon(), QMessageBox::Critical);
    Fotografa(caixa, QStringLiteral("entrada-recusada"));
    static_cast<QMessageBox&>(caixa).accept();
  });
  // After the refusal the password field has the focus, emptied for the
  // next password.
  bool focoNaSenha = false;
  QString senhaDepois = QStringLiteral("?");
  roteiro.Espera("rotulix::ui::TF_Login", [&](QWidget& login) {
    auto* senha = Controle<QLineEdit>(login, "EditSenha");
    // Asks the window for its own focus child, which is known even while the window is not the
    // active one.
    focoNaSenha = login.focusWidget() == senha;
    senhaDepois = senha->text();
    // Preenche returns a step, called here at once on the window in hand. It comes after the two
    // reads because it types over the field they look at.
    Preenche(kAna.Login, kAna.Senha)(login);
  });
  QVERIFY(janela.FormShow());
  QVERIFY2(roteiro.Concluido() && roteiro.Falhas().isEmpty(),
           qPrintable(roteiro.Falhas().join('\n')));
  QVERIFY(focoNaSenha);
  QCOMPARE(senhaDepois, QString());
  QCOMPARE(titulo, Q(TF_Login::kTituloRecusado));
  QCOMPARE(texto, Q(TF_Login::kTextoRecusado));
  QCOMPARE(idDuranteARecusa, -1);
  QCOMPARE(dataModulo->IdProfessorLogado(), kAna.IdProfessor);
  // A teacher's title carries "Professor: " before the name; the staff title in
  // TituloDepoisDaEntrada_data goes without it.
  QCOMPARE(janela.windowTitle(), Q(TF_Rotulix::kTitulo) + QStringLiteral(" - Professor: ") +
                                     NomeDoProfessor(*FServidor, kAna.IdProfessor));
  Fotografa(janela, QStringLiteral("janela-depois-da-entrada"));
}

void EntradaTest::SenhaVaziaNaoFazNadaEEscCancela() {
  auto dataModulo = DataModuloDe(*FServidor);
  TF_Rotulix janela(*dataModulo);
  TRoteiroDeDialogos roteiro;
  bool continuaAberta = false;
  roteiro.Espera("rotulix::ui::TF_Login", [&](QWidget& login) {
    login.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&login));
    Digita(Controle<QLineEdit>(login, "EditUsuario"), Q(kAna.Login));
    // Clicked directly, not through ClicaDepois: nothing should open, so the click returns at once
    // and the next check sees its effect.
    Controle<QPushButton>(login, "btnLogin")->click();
    // Nothing was sent and no message opened: the sign-in window is still on top.
    continuaAberta = login.isVisible() && QApplication::activeModalWidget() == &login;
    QTest::keyClick(Controle<QLineEdit>(login, "EditUsuario"), Qt::Key_Escape);
  });
  QVERIFY(!janela.FormShow());
  QVERIFY2(roteiro.Concluido() && roteiro.Falhas().isEmpty(),
           qPrintable(roteiro.Falhas().join('\n')));
  QVERIFY(continuaAberta);
  // Still 0 and not the -1 of a refusal, so no attempt was made with the empty password.
  QCOMPARE(dataModulo->IdProfessorLogado(), 0);
  QCOMPARE(janela.windowTitle(), Q(TF_Rotulix::kTitulo));
}

// Clicking "Cancelar" takes the focus from the password field; leaving that
// field must not sign in on the way out.
void EntradaTest::CancelarNaoEntraMesmoComSenhaCerta() {
  auto dataModulo = DataModuloDe(*FServidor);
  TF_Rotulix janela(*dataModulo);
  TRoteiroDeDialogos roteiro;
  roteiro.Espera("rotulix::ui::TF_Login", [&](QWidget& login) {
    login.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&login));
    Digita(Controle<QLineEdit>(login, "EditUsuario"), Q(kAna.Login));
    Digita(Controle<QLineEdit>(login, "EditSenha"), Q(kAna.Senha));
    // A real mouse press moves the focus to the button, as a user's does; QAbstractButton::click()
    // would leave it in the password field and miss the case.
    QTest::mouseClick(Controle<QPushButton>(login, "btnCancela"), Qt::LeftButton);
  });
  QVERIFY(!janela.FormShow());
  QVERIFY2(roteiro.Concluido() && roteiro.Falhas().isEmpty(),
           qPrintable(roteiro.Falhas().join('\n')));
  // The password typed was the right one, so an attempt sent on the way out would have left the
  // teacher's identifier here.
  QCOMPARE(dataModulo->IdProfessorLogado(), 0);
}

void EntradaTest::EnterNaSenhaEntra() {
  auto dataModulo = DataModuloDe(*FServidor);
  TF_Rotulix janela(*dataModulo);
  TRoteiroDeDialogos roteiro;
  roteiro.Espera("rotulix::ui::TF_Login", Preenche(kJoao.Login, kJoao.Senha, true));
  QVERIFY(janela.FormShow());
  QVERIFY2(roteiro.Concluido() && roteiro.Falhas().isEmpty(),
           qPrintable(roteiro.Falhas().join('\n')));
  QCOMPARE(dataModulo->IdProfessorLogado(), kJoao.IdProfessor);
}

// FServidor can be used here because QtTest runs initTestCase before the data functions.
void EntradaTest::TituloDepoisDaEntrada_data() {
  QTest::addColumn<QString>("usuario");
  QTest::addColumn<QString>("senha");
  QTest::addColumn<QString>("titulo");
  QTest::newRow("secretaria: o nome que o servidor devolve")
      << Q(kSecretaria.Login) << Q(kSecretaria.Senha)
      << Q(TF_Rotulix::kTitulo) + QStringLiteral(" - ") + Q(kSecretaria.Nome);
  QTest::newRow("professor: o nome do cadastro de professores")
      << Q(kJoao.Login) << Q(kJoao.Senha)
      << Q(TF_Rotulix::kTitulo) + QStringLiteral(" - Professor: ") +
             NomeDoProfessor(*FServidor, kJoao.IdProfessor);
}

void EntradaTest::TituloDepoisDaEntrada() {
  QFETCH(QString, usuario);
  QFETCH(QString, senha);
  QFETCH(QString, titulo);
  auto dataModulo = DataModuloDe(*FServidor);
  TF_Rotulix janela(*dataModulo);
  TRoteiroDeDialogos roteiro;
  // Named strings, because Preenche keeps only the pointers: c_str() of a temporary would be gone
  // before the step runs.
  const std::string u = usuario.toStdString(), s = senha.toStdString();
  roteiro.Espera("rotulix::ui::TF_Login", Preenche(u.c_str(), s.c_str()));
  QVERIFY(janela.FormShow());
  QVERIFY2(roteiro.Concluido() && roteiro.Falhas().isEmpty(),
           qPrintable(roteiro.Falhas().join('\n')));
  QCOMPARE(janela.windowTitle(), titulo);
}

void EntradaTest::RotuloDeVersao() {
  auto dataModulo = DataModuloDe(*FServidor);
  TF_Rotulix janela(*dataModulo);
  janela.Mostra();
  TRoteiroDeDialogos roteiro;
  roteiro.Espera("rotulix::ui::TF_Login", Preenche(kSecretaria.Login, kSecretaria.Senha));
  QVERIFY(janela.FormShow());
  auto* versao = Controle<QLabel>(janela, "cxLabelVersao");
  QCOMPARE(versao->text(), QStringLiteral("Versão: ") + Q(ui::GetVersionExe()) +
                               QStringLiteral(" - Conexão: Internet"));
  QString titulo, texto;
  // Queued only now, after the sign-in step is done, because it is the click on the label that
  // opens this message.
  roteiro.EsperaMensagem(&titulo, &texto);
  QTest::mouseClick(versao, Qt::LeftButton);
  QVERIFY2(roteiro.Concluido() && roteiro.Falhas().isEmpty(),
           qPrintable(roteiro.Falhas().join('\n')));
  QCOMPARE(titulo, QStringLiteral("QDR"));
  QCOMPARE(texto, Q(TF_Rotulix::kTextoVersao));
}

}  // namespace rotulix::test
