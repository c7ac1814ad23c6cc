#include "tests/ui/ProtecoesDaJanelaTest.h"

#include <QAccessible>
#include <QCheckBox>
#include <QColor>
#include <QDesktopServices>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QToolButton>
#include <cmath>
#include <filesystem>

#include "app/job/Etiquetagem.h"
#include "app/job/LayoutDaEtiqueta.h"
#include "app/ui/CabeNaTela.h"
#include "app/ui/CoresDaJanela.h"
#include "app/ui/EditComBotao.h"
#include "app/ui/ExecucaoEtiquetagem.h"
#include "app/ui/FormListaDeAlunos.h"
#include "app/ui/FormLogin.h"
#include "tests/support/OneLineExam.h"
#include "tests/support/OutsideJudges.h"
#include "tests/support/Reencode.h"
#include "tests/support/TempFiles.h"
#include "tests/ui/JanelaAberta.h"

namespace rotulix::test {

namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = ROTULIX_FIXTURES_DIR;

// The control's type cannot be deduced from its object name, so the call operator is written out
// with its template argument.
ui::TGrade* Esquerda(TJanelaAberta& janela) {
  return janela.operator()<ui::TGrade>("cxGridAlunosDaTurma");
}
ui::TGrade* Direita(TJanelaAberta& janela) {
  return janela.operator()<ui::TGrade>("cxGridSelecionados");
}

// The test data tells the classes apart by the first digit: "6001" gives kDescricaoOutraTurma,
// while "5001", or anything else not starting with 6, gives kDescricaoTurmaPequena. Students of a
// third class would need a branch of their own.
QString TurmaDoAluno(const QString& rm) {
  return Q(rm.startsWith('6') ? kDescricaoOutraTurma : kDescricaoTurmaPequena);
}

// Records a message box's caption, text and details, photographs it and
// presses its default button.
struct TMensagemVista {
  QString Titulo, Texto, Detalhes;
};
// The returned step keeps a reference to vista, so vista must live until the dialog has been
// answered. The cast is unchecked, so queue this step only for a "QMessageBox".
TRoteiroDeDialogos::TPasso Registra(TMensagemVista& vista, const QString& foto = {}) {
  return [&vista, foto](QWidget& janela) {
    auto& caixa = static_cast<QMessageBox&>(janela);
    vista = {caixa.windowTitle(), caixa.text(), caixa.detailedText()};
    if (!foto.isEmpty()) Fotografa(caixa, foto);
    caixa.accept();
  };
}

// Answers the PDF password prompt with this text (or gives up when it is
// null), recording what the prompt asked.
TRoteiroDeDialogos::TPasso RespondeSenha(QString* pedido, const QString& senha) {
  // The pointer is copied but not what it points to, so the caller's string must still exist when
  // the prompt opens. Pass nullptr when the wording does not matter.
  return [pedido, senha](QWidget& janela) {
    auto& dialogo = static_cast<QInputDialog&>(janela);
    if (pedido != nullptr) *pedido = dialogo.labelText();
    // Only a null QString gives up. An empty but non-null one would be entered as a password.
    if (senha.isNull()) {
      dialogo.reject();
      return;
    }
    // Photographed before the answer is filled in, so the picture shows the prompt as it opened.
    Fotografa(dialogo, QStringLiteral("senha-do-pdf"));
    dialogo.setTextValue(senha);
    dialogo.accept();
  };
}

// The WCAG contrast ratio of two colours.
double Contraste(const QColor& a, const QColor& b) {
  // Relative luminance, from 0 for black to 1 for white: each channel is made linear first, then
  // weighted by how bright the eye finds it, green most and blue least.
  const auto luminancia = [](const QColor& cor) {
    // Undoes the sRGB curve for a channel between 0 and 1: a straight line near black, a power
    // curve above it.
    const auto canal = [](double c) {
      return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * canal(cor.redF()) + 0.7152 * canal(cor.greenF()) + 0.0722 * canal(cor.blueF());
  };
  const double la = luminancia(a), lb = luminancia(b);
  // The lighter colour goes on top, so the order of the arguments does not matter and the result
  // is at least 1. White on black gives (1 + 0.05) / (0 + 0.05) = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every control of the window the keyboard reaches has a name a screen
// reader can say, with letters in it (">>" is not a name).
QStringList SemNomeAcessivel(QWidget& janela) {
  QStringList faltando;
  // The search goes through all levels of children but does not include the window itself.
  for (QWidget* controle : janela.findChildren<QWidget*>()) {
    // The focus policy is a set of bits, so it is masked: StrongFocus contains TabFocus and
    // passes, ClickFocus does not. A control with a focus proxy is skipped because the focus lands
    // on the proxy instead.
    if ((controle->focusPolicy() & Qt::TabFocus) != Qt::TabFocus ||
        !controle->isVisibleTo(&janela) || controle->focusProxy() != nullptr) {
      continue;
    }
    // A control without an accessible interface gets an empty name and so is reported as well, not
    // passed over.
    QAccessibleInterface* acessivel = QAccessible::queryAccessibleInterface(controle);
    const QString nome = acessivel ? acessivel->text(QAccessible::Name) : QString();
    // \p{L} matches a letter of any alphabet, accented ones included.
    if (!nome.contains(QRegularExpression(QStringLiteral("\\p{L}")))) {
      faltando << QStringLiteral("%1 (%2): '%3'")
                      .arg(controle->objectName(), controle->metaObject()->className(), nome);
    }
  }
  return faltando;
}

// Back in the main window after a dialog: the window manager's part, which
// the offscreen platform leaves to the test.
void VoltaParaAJanela(TJanelaAberta& janela) {
  janela->activateWindow();
  // QVERIFY returns only from this helper. A failure is recorded, but the calling test goes on to
  // its next line.
  QVERIFY(QTest::qWaitForWindowActive(&*janela));
}

struct TVoltaAMargemPadrao {
  QDoubleSpinBox* Campo;
  ~TVoltaAMargemPadrao() { Campo->setValue(app::kMargemPadraoMm); }
};

// Follows Qt's focus chain, which also holds labels, containers and hidden widgets, until it meets
// one that Tab would stop at. The chain is a ring, so with no other candidate the walk ends back
// at controle and returns it.
QWidget* ProximoNaOrdemDeTab(QWidget* controle) {
  QWidget* proximo = controle->nextInFocusChain();
  while (proximo != controle && ((proximo->focusPolicy() & Qt::TabFocus) != Qt::TabFocus ||
                                 !proximo->isVisibleTo(proximo->window()))) {
    proximo = proximo->nextInFocusChain();
  }
  return proximo;
}

}  // namespace

// The classes go into the server's data before any test opens a window on it. Qt calls the URL
// handler by its slot name, so "Abre" must stay a slot with that spelling; without the handler,
// opening an output would start a real viewer.
void ProtecoesDaJanelaTest::initTestCase() {
  FServidor = std::make_unique<TServidorDeTeste>();
  AdicionaTurmaPequena(FServidor->Banco());
  AdicionaOutraTurma(FServidor->Banco());
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &FVisualizador, "Abre");
}

// The URL handler is registered for the whole process, so it is taken off while FVisualizador
// still exists.
void ProtecoesDaJanelaTest::cleanupTestCase() {
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  FServidor.reset();
}

// The subject stays; the class changes to another one that has it. However
// the class changes and however a student is then added, the left list is
// the new class's and the row carries the class the student is in.
void ProtecoesDaJanelaTest::CadaCopiaComATurmaDoAluno_data() {
  QTest::addColumn<QString>("mudanca");
  QTest::addColumn<QString>("acao");
  // Three ways to change the class times three ways to add a student give nine rows. The texts
  // also select the branches of the test, where the last of each list is the plain else: a new
  // text needs a branch of its own or it would run as that one.
  for (const char* mudanca : {"consulta", "digitada e Enter", "digitada e clique na lista"}) {
    for (const char* acao : {">", "#", "duplo clique"}) {
      QTest::addRow("%s, %s", mudanca, acao) << Q(mudanca) << Q(acao);
    }
  }
}

void ProtecoesDaJanelaTest::CadaCopiaComATurmaDoAluno() {
  QFETCH(QString, mudanca);
  QFETCH(QString, acao);
  TJanelaAberta janela(*FServidor);
  EscolheTurmaPequena(janela);
  auto* turma = janela.operator()<ui::TEditComBotao>("cxButtonEditTurma");
  auto* esquerda = Esquerda(janela);
  TRoteiroDeDialogos roteiro;
  if (mudanca == QStringLiteral("consulta")) {
    // Queued before the click, because the lookup opens during it.
    roteiro.Espera("rotulix::ui::TF_ConsultaTurmas", EscolheNaConsulta(kOutraTurma));
    turma->Botao()->click();
  } else if (mudanca == QStringLiteral("digitada e Enter")) {
    DigitaEAvanca(turma, QString::number(kOutraTurma));
  } else {
    Digita(turma, QString::number(kOutraTurma));
    // Typing alone already empties the list of the class that was shown.
    QCOMPARE(esquerda->model()->rowCount(), 0);
    // No Enter is pressed in this variant: the click on the list is the only event after the
    // typing, and the checks below expect the new class to be loaded by then.
    QTest::mouseClick(esquerda->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
  }
  SemFalhas(roteiro);
  QCOMPARE(janela.operator()<QLabel>("cxDBLabel1")->text(), Q(kDescricaoOutraTurma));
  QCOMPARE(Coluna(esquerda, 1), (QStringList{"6001", "6002", "6003"}));

  // The three actions pick their row differently: ">" takes the current row, "#" the marked rows
  // and the double-click the row under it. Each is pointed at row 0, so 6001 is the expected
  // result in all nine cases.
  if (acao == QStringLiteral(">")) {
    esquerda->setCurrentIndex(esquerda->model()->index(0, 0));
    janela.operator()<QPushButton>("ButtonAdicionaUm")->click();
  } else if (acao == QStringLiteral("#")) {
    MarcaLinhas(esquerda, {0});
    janela.operator()<QPushButton>("ButtonAdicionaApenasSelecionados")->click();
  } else {
    DuploClique(esquerda, 0);
  }
  // In the right list column 1 is the student's number and column 3 the class description.
  const QStringList rms = Coluna(Direita(janela), 1);
  const QStringList turmas = Coluna(Direita(janela), 3);
  QCOMPARE(rms, QStringList{"6001"});
  // The comparison of rms above has already fixed the count at one, so this loop cannot pass by
  // running over an empty list.
  for (int i = 0; i < rms.size(); ++i) QCOMPARE(turmas[i], TurmaDoAluno(rms[i]));
}

// Rows of two classes go into one PDF only when the user says so, and each
// copy prints its own student's class.
void ProtecoesDaJanelaTest::TurmasMisturadasSoDePropositoNoMesmoPdf() {
  TJanelaAberta janela(*FServidor);
  test::TempDir pasta;
  const fs::path saida = pasta.Path() / "misturadas.pdf";
  EscolheTurmaPequena(janela);
  janela.operator()<QPushButton>("ButtonAdicionaTodos")->click();
  DigitaEAvanca(janela.operator()<QLineEdit>("cxButtonEditTurma"), QString::number(kOutraTurma));
  Esquerda(janela)->setCurrentIndex(Esquerda(janela)->model()->index(0, 0));
  janela.operator()<QPushButton>("ButtonAdicionaUm")->click();
  // Five students of the small class and one of the other.
  QCOMPARE(Direita(janela)->model()->rowCount(), 6);

  TRoteiroDeDialogos roteiro;
  roteiro.Espera("QFileDialog", EscolheArquivo(kFixtures / "sample.pdf"));
  janela.operator()<QPushButton>("ButtonSelecionaPDF")->click();
  QString pergunta;
  // Registra would accept the box. Here the answer itself is under test, so the button is pressed
  // by name, after the text has been copied out of the dialog.
  roteiro.Espera("QMessageBox", [&pergunta](QWidget& caixa) {
    pergunta = static_cast<QMessageBox&>(caixa).text();
    Fotografa(caixa, QStringLiteral("turmas-misturadas"));
    static_cast<QMessageBox&>(caixa).button(QMessageBox::No)->click();
  });
  janela.operator()<QPushButton>("Button6")->click();
  SemFalhas(roteiro);
  // The question must name both classes, so that the user can see what is being mixed.
  QVERIFY2(pergunta.contains(Q(kDescricaoTurmaPequena)) &&
               pergunta.contains(Q(kDescricaoOutraTurma)),
           qPrintable(pergunta));
  QVERIFY(!fs::exists(saida));

  // The same request again, this time with consent. The Yes is queued ahead of the steps for
  // saving, since the question comes first.
  roteiro.Espera("QMessageBox", [](QWidget& caixa) {
    static_cast<QMessageBox&>(caixa).button(QMessageBox::Yes)->click();
  });
  GeraESalva(*janela, roteiro, saida);
  // A check that fails inside GeraESalva only leaves that helper. Stopping here keeps the test
  // from reading a PDF that may not exist.
  if (QTest::currentTestFailed()) return;
  const auto paginas = test::PageTexts(saida.string());
  QCOMPARE(static_cast<int>(paginas.size()), 6);
  for (const std::string& pagina : paginas) {
    const auto aluno = pagina.find("Aluno: ");
    QVERIFY2(aluno != std::string::npos, pagina.c_str());
    // Cuts the student's number out of the page text: "Aluno: " is 7 characters long and the
    // number runs to the next space. In "Aluno: 5001 - Bruno Dias", found at 0, the number starts
    // at 7, the space is at 11, and 11 - 0 - 7 = 4 characters give "5001".
    const QString rm = Q(pagina.substr(aluno + 7, pagina.find(' ', aluno + 7) - aluno - 7));
    // The expected class comes from the number printed on the same page, so the check does not
    // depend on the order of the pages.
    QVERIFY2(Q(pagina).contains(QStringLiteral("Turma: ") + TurmaDoAluno(rm)),
             qPrintable(Q(pagina)));
  }
}

// The label is drawn over page 1: when it would hide part of the exam's own
// content, the window says so before the job and labels only when the user
// says so ("Voltar", the default, starts nothing), and the result does not
// say it again. The check is made for the margin chosen.
void ProtecoesDaJanelaTest::ConteudoCobertoSoDeProposito_data() {
  QTest::addColumn<double>("linhaAbaixoDoTopo");  // the exam's one line, its baseline
  QTest::addColumn<double>("margem");
  QTest::addColumn<bool>("pergunta");
  QTest::newRow("texto no canto de cima") << 30.0 << app::kMargemPadraoMm << true;
  QTest::newRow("texto a 2 cm do topo") << 70.0 << app::kMargemPadraoMm << false;
  QTest::newRow("texto acima da margem larga") << 20.0 << app::kMargemMaximaMm << false;
  QTest::newRow("o mesmo com a margem padrão") << 20.0 << app::kMargemPadraoMm << true;
}

void ProtecoesDaJanelaTest::ConteudoCobertoSoDeProposito() {
  QFETCH(double, linhaAbaixoDoTopo);
  QFETCH(double, margem);
  QFETCH(bool, pergunta);
  TJanelaAberta janela(*FServidor);
  test::TempDir pasta;
  const fs::path prova =
      pasta.Write("prova.pdf", test::OneLineExam(linhaAbaixoDoTopo, "Escola Estadual").Build());
  const fs::path saida = pasta.Path() / "etiquetada.pdf";
  EscolheTurmaPequena(janela);
  Esquerda(janela)->setCurrentIndex(Esquerda(janela)->model()->index(0, 0));
  janela.operator()<QPushButton>("ButtonAdicionaUm")->click();
  auto* campoDaMargem = janela.operator()<QDoubleSpinBox>("cxSpinEditMargem");
  campoDaMargem->setValue(margem);
  // The window remembers the margin: the next tests start from the default.
  const TVoltaAMargemPadrao voltaAMargemPadrao{campoDaMargem};
  TRoteiroDeDialogos roteiro;
  roteiro.Espera("QFileDialog", EscolheArquivo(prova));
  janela.operator()<QPushButton>("ButtonSelecionaPDF")->click();
  SemFalhas(roteiro);
  QSignalSpy progresso(&janela->Execucao(), &ui::TExecucaoEtiquetagem::Progresso);

  if (pergunta) {
    TMensagemVista vista;
    bool voltarEOPadrao = false;
    roteiro.Espera("QMessageBox", [&](QWidget& janelaDaPergunta) {
      auto& caixa = static_cast<QMessageBox&>(janelaDaPergunta);
      vista = {caixa.windowTitle(), caixa.text(), {}};
      voltarEOPadrao =
          caixa.defaultButton() == caixa.button(QMessageBox::No) &&
          caixa.button(QMessageBox::No)->text() == QStringLiteral("&Voltar") &&
          caixa.button(QMessageBox::Yes)->text() == QStringLiteral("&Gerar assim mesmo");
      Fotografa(caixa, QStringLiteral("conteudo-coberto"));
      caixa.button(QMessageBox::No)->click();
    });
    janela.operator()<QPushButton>("Button6")->click();
    SemFalhas(roteiro);
    QCOMPARE(vista.Titulo, QStringLiteral("Conteúdo sob a etiqueta"));
    // What lies there, and the question.
    QVERIFY2(vista.Texto.startsWith(
                 QStringLiteral("A etiqueta vai cobrir parte do conteúdo da página 1 (texto ")) &&
                 vista.Texto.endsWith(QStringLiteral("\n\nGerar o PDF etiquetado assim mesmo?")),
             qPrintable(vista.Texto));
    QVERIFY(voltarEOPadrao);
    // "Voltar": no save dialog, no job, nothing written.
    QVERIFY(!janela->JobEmExecucao());
    QCOMPARE(progresso.count(), 0);
    QCOMPARE(std::distance(fs::directory_iterator(pasta.Path()), fs::directory_iterator{}), 1);
    roteiro.Espera("QMessageBox", [](QWidget& caixa) {
      static_cast<QMessageBox&>(caixa).button(QMessageBox::Yes)->click();
    });
  }
  QSignalSpy terminou(&janela->Execucao(), &ui::TExecucaoEtiquetagem::Terminou);
  roteiro.Espera("QFileDialog", EscolheArquivo(saida));
  QString titulo, texto;
  roteiro.EsperaMensagem(&titulo, &texto);
  janela.operator()<QPushButton>("Button6")->click();
  QVERIFY(terminou.wait(120000));
  QTRY_VERIFY_WITH_TIMEOUT(roteiro.Concluido(), 10000);
  SemFalhas(roteiro);
  // Only the success: what the label covers was said before, or there was nothing.
  QCOMPARE(titulo, QStringLiteral("Aviso"));
  QCOMPARE(texto, Q(app::TextoSucesso(saida)).replace('\r', '\n'));
  const auto paginas = test::PageTexts(saida.string());
  QCOMPARE(static_cast<int>(paginas.size()), 1);
  // The label and, under it, the exam's own line (pdftotext may mix the
  // words of the two where they overlap).
  for (const char* palavra : {"Aluno:", "Bruno", "Dias", "Escola", "Estadual"}) {
    QVERIFY2(paginas[0].find(palavra) != std::string::npos,
             qPrintable(Q(palavra) + QStringLiteral(" em ") + Q(paginas[0])));
  }
}

// The server forgets the session (a restart, or an idle connection it
// closed): the next action brings the sign-in back for the same user, and
// once signed in the action completes. Asking for the labelled PDF takes
// the session up before the job, which cannot sign in on its own.
void ProtecoesDaJanelaTest::SessaoPerdidaVoltaAEntrar_data() {
  QTest::addColumn<bool>("reinicia");
  QTest::addColumn<bool>("aoGerar");
  QTest::newRow("o servidor reiniciou, ao escolher a turma") << true << false;
  QTest::newRow("o servidor fechou a conexão ociosa, ao escolher a turma") << false << false;
  QTest::newRow("o servidor reiniciou, ao gerar o PDF") << true << true;
}

void ProtecoesDaJanelaTest::SessaoPerdidaVoltaAEntrar() {
  QFETCH(bool, reinicia);
  QFETCH(bool, aoGerar);
  TOpcoesDeTeste opcoes;
  if (!reinicia) opcoes.Argumentos = {"--idle-timeout", "1"};
  // A server of its own: a restart or a short idle timeout on the shared one would disturb the
  // other tests.
  TServidorDeTeste servidor(opcoes);
  AdicionaTurmaPequena(servidor.Banco());
  TJanelaAberta janela(servidor);
  test::TempDir pasta;
  TRoteiroDeDialogos roteiro;
  // When the PDF request is under test, the class, the students and the file are chosen while the
  // session still lives. The request is then the first action to meet the lost session.
  if (aoGerar) {
    EscolheTurmaPequena(janela);
    janela.operator()<QPushButton>("ButtonAdicionaTodos")->click();
    roteiro.Espera("QFileDialog", EscolheArquivo(kFixtures / "sample.pdf"));
    janela.operator()<QPushButton>("ButtonSelecionaPDF")->click();
    SemFalhas(roteiro);
  }
  if (reinicia) {
    // The class is not added again after the restart, so the lookup below also relies on the
    // server keeping its data.
    servidor.Para();
    servidor.Inicia();
  } else {
    // The wait must outlast the --idle-timeout given above. With a shorter one the connection
    // would still be open and no sign-in would appear.
    QTest::qWait(2500);
  }
  QString usuario, motivo;
  bool usuarioFixo = false;
  // The step fills the locals above by reference, and they are checked at the end of the test.
  // Their starting values fail those checks, so a sign-in that never opened cannot go unnoticed.
  roteiro.Espera("rotulix::ui::TF_Login", [&](QWidget& login) {
    auto* edit = Controle<QLineEdit>(login, "EditUsuario");
    usuario = edit->text();
    usuarioFixo = edit->isReadOnly();
    motivo = Controle<QLabel>(login, "lblMotivo")->text();
    Fotografa(login, QStringLiteral("sessao-perdida"));
    Digita(Controle<QLineEdit>(login, "EditSenha"), Q(kSecretaria.Senha));
    ClicaDepois(Controle<QPushButton>(login, "btnLogin"));
  });
  // The sign-in step is already in the script, ahead of the steps for saving: the session is
  // renewed first and the job follows, with one page for each of the five students.
  if (aoGerar) {
    const fs::path saida = pasta.Path() / "depois-da-sessao.pdf";
    GeraESalva(*janela, roteiro, saida);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(static_cast<int>(test::PageTexts(saida.string()).size()), 5);
  } else {
    DigitaEAvanca(janela.operator()<QLineEdit>("cxButtonEditTurma"),
                  QString::number(kTurmaPequena));
    SemFalhas(roteiro);
    QCOMPARE(janela.operator()<QLabel>("cxDBLabel1")->text(), Q(kDescricaoTurmaPequena));
    // The sign-in dialog took the activation, so the window needs it back before more typing.
    VoltaParaAJanela(janela);
    // Only one sign-in was queued, so this second lookup has to work on the session just renewed.
    DigitaEAvanca(janela.operator()<QLineEdit>("cxButtonEditDisciplina"),
                  QString::number(kDisciplinaPequena));
    QCOMPARE(janela.operator()<QLabel>("cxDBLabel2")->text(), Q(kNomeDisciplinaPequena));
    QCOMPARE(Esquerda(janela)->model()->rowCount(), 5);
  }
  QCOMPARE(usuario, Q(kSecretaria.Login));
  QVERIFY(usuarioFixo);
  QVERIFY2(motivo.contains(QStringLiteral("senha")), qPrintable(motivo));
}

// A PDF that cannot be used is refused when chosen, an output folder that
// cannot be written when chosen: the message names the file and says what
// to do, the library's text is under "Detalhes", and no job starts.
void ProtecoesDaJanelaTest::ProblemasAntesDoJob_data() {
  QTest::addColumn<QString>("caso");
  QTest::addColumn<QString>("mensagem");
  QTest::newRow("não é um PDF") << "texto"
                                << "O arquivo \"prova.pdf\" não é um PDF que o Rotulix consiga ler";
  QTest::newRow("danificado além de conserto")
      << "danificado" << "O arquivo \"prova.pdf\" não é um PDF que o Rotulix consiga ler";
  QTest::newRow("sem páginas") << "vazio" << "O arquivo \"prova.pdf\" não tem páginas";
  QTest::newRow("página que sairia em branco")
      << "pagina-em-branco" << "O arquivo \"prova.pdf\" está danificado: a página 1 sairia em branco";
  QTest::newRow("pasta da saída sem gravação") << "saida" << "Não é possível gravar na pasta \"/sys\"";
}

void ProtecoesDaJanelaTest::ProblemasAntesDoJob() {
  QFETCH(QString, caso);
  QFETCH(QString, mensagem);
  TJanelaAberta janela(*FServidor);
  test::TempDir pasta;
  const fs::path prova = pasta.Path() / "prova.pdf";
  if (caso == QStringLiteral("texto")) pasta.Write("prova.pdf", "isto não é um PDF\n");
  if (caso == QStringLiteral("danificado")) pasta.Write("prova.pdf", "%PDF-1.4\n%\xe2\xe3\n" + std::string(300, 'x'));
  if (caso == QStringLiteral("vazio")) {
    QCOMPARE(test::RunCommand("qpdf --empty " + test::ShellQuote(prova.string())).exitCode, 0);
  }
  if (caso == QStringLiteral("saida")) fs::copy_file(kFixtures / "sample.pdf", prova);
  if (caso == QStringLiteral("pagina-em-branco")) {
    // The opening bytes of the page's content object damaged.
    std::string amostra = test::ReadFile(kFixtures / "sample.pdf");
    amostra.replace(amostra.find("<<", amostra.find("5 0 obj")), 2, "@@");
    pasta.Write("prova.pdf", amostra);
  }
  EscolheTurmaPequena(janela);
  janela.operator()<QPushButton>("ButtonAdicionaTodos")->click();
  QSignalSpy progresso(&janela->Execucao(), &ui::TExecucaoEtiquetagem::Progresso);

  TRoteiroDeDialogos roteiro;
  TMensagemVista vista;
  roteiro.Espera("QFileDialog", EscolheArquivo(prova));
  if (caso != QStringLiteral("saida")) roteiro.Espera("QMessageBox", Registra(vista, "pdf-recusado-" + caso));
  janela.operator()<QPushButton>("ButtonSelecionaPDF")->click();
  if (caso == QStringLiteral("saida")) {
    roteiro.Espera("QFileDialog", EscolheArquivo("/sys/etiquetado.pdf"));
    roteiro.Espera("QMessageBox", Registra(vista, QStringLiteral("saida-recusada")));
    janela.operator()<QPushButton>("Button6")->click();
  } else {
    QCOMPARE(janela.operator()<QLabel>("lblPDFSelecionado")->text(), QString());
  }
  SemFalhas(roteiro);
  QVERIFY2(vista.Texto.startsWith(mensagem), qPrintable(vista.Texto));
  QVERIFY2(!vista.Detalhes.isEmpty(), "sem detalhes");
  QVERIFY(!janela->JobEmExecucao());
  QCOMPARE(progresso.count(), 0);
}

// A protected exam: giving up leaves no PDF chosen; a wrong password is
// asked again; the right one is used by the job. After the one-student job
// the progress bar is empty again.
void ProtecoesDaJanelaTest::PdfProtegidoPedeASenhaEOJobAUsa() {
  TJanelaAberta janela(*FServidor);
  test::TempDir pasta;
  const fs::path protegido = pasta.Path() / "protegida.pdf";
  const fs::path saida = pasta.Path() / "etiquetada.pdf";
  // qpdf takes the user password, which opens the file, then the owner password, then the key
  // length in bits.
  QCOMPARE(test::RunCommand("qpdf --encrypt aluno dono 256 -- " +
                            test::ShellQuote((kFixtures / "sample.pdf").string()) + " " +
                            test::ShellQuote(protegido.string()))
               .exitCode,
           0);
  EscolheTurmaPequena(janela);
  Esquerda(janela)->setCurrentIndex(Esquerda(janela)->model()->index(0, 0));
  janela.operator()<QPushButton>("ButtonAdicionaUm")->click();
  auto* rotulo = janela.operator()<QLabel>("lblPDFSelecionado");

  TRoteiroDeDialogos roteiro;
  roteiro.Espera("QFileDialog", EscolheArquivo(protegido));
  // The null string makes RespondeSenha cancel the prompt.
  roteiro.Espera("QInputDialog", RespondeSenha(nullptr, QString()));
  janela.operator()<QPushButton>("ButtonSelecionaPDF")->click();
  SemFalhas(roteiro);
  QCOMPARE(rotulo->text(), QString());

  QString primeiroPedido, segundoPedido;
  // One file dialog but two prompts: a wrong password must bring the prompt back without sending
  // the user to choose the file again. Keeping the two wordings apart shows that the second one
  // explains why it is asking.
  roteiro.Espera("QFileDialog", EscolheArquivo(protegido));
  roteiro.Espera("QInputDialog", RespondeSenha(&primeiroPedido, QStringLiteral("errada")));
  roteiro.Espera("QInputDialog", RespondeSenha(&segundoPedido, QStringLiteral("aluno")));
  janela.operator()<QPushButton>("ButtonSelecionaPDF")->click();
  SemFalhas(roteiro);
  QVERIFY(primeiroPedido.contains(QStringLiteral("\"protegida.pdf\" é protegido por senha")));
  QVERIFY(segundoPedido.startsWith(QStringLiteral("A senha não abre")));
  QCOMPARE(rotulo->text(), Q(protegido.string()));

  // No password step is queued here, so the job has to use the password given when the file was
  // chosen.
  GeraESalva(*janela, roteiro, saida);
  if (QTest::currentTestFailed()) return;
  // The output keeps the source's protection, and opens with its password.
  QVERIFY(!test::QpdfAccepts(saida.string()));
  QVERIFY(test::QpdfAccepts(saida.string(), "aluno"));
  const auto paginas = test::PageTexts(saida.string(), "aluno");
  QCOMPARE(static_cast<int>(paginas.size()), 1);
  QVERIFY(paginas[0].find("Aluno: 5001 - Bruno Dias") != std::string::npos);

  auto* barra = janela.operator()<QProgressBar>("cxProgressBarPadrao");
  // Equal limits would turn the bar into Qt's busy indicator, so a real range is required first.
  QVERIFY(barra->maximum() > barra->minimum());
  // QProgressBar::reset() puts the value one below the minimum, for example -1 for a range
  // starting at 0. A bar standing at its minimum would still count as started.
  QVERIFY(barra->value() < barra->minimum());
  // The value alone does not show what is painted, so the bar is drawn into an image and searched
  // for the progress colour.
  const QImage imagem = barra->grab().toImage();
  const QRgb cheia = QColor(QString::fromUtf8(ui::kCorDoProgresso)).rgb();
  for (int y = 0; y < imagem.height(); ++y) {
    for (int x = 0; x < imagem.width(); ++x) {
      // The mask drops the alpha byte, leaving only red, green and blue to compare.
      QVERIFY2((imagem.pixel(x, y) & 0xffffff) != (cheia & 0xffffff),
               qPrintable(QStringLiteral("a barra ainda mostra progresso em %1,%2").arg(x).arg(y)));
    }
  }
}

// On the screen this run has (CTest runs it on 1366 x 768, on 1024 x 600,
// and on 1366 x 768 at scale 1.5 and 1920 x 1080 at scale 2): the smallest
// window fits with a title bar and a panel, and at that size the job's
// button, the progress bar and both lists are on it; a frame saved on a
// larger screen comes back within this one.
void ProtecoesDaJanelaTest::CabeNaTela() {
  constexpr int kBarraDeTituloEPainel = 80;
  // Qt measures in device-independent pixels: 1920 x 1080 at scale 2 is 960 x 540, and the 80 kept
  // for title bar and panel leave 460 for the window's minimum height.
  const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();
  const QString ondeEstamos = QStringLiteral("tela %1x%2 à escala %3")
                                  .arg(tela.width())
                                  .arg(tela.height())
                                  .arg(QGuiApplication::primaryScreen()->devicePixelRatio());
  {
    // The inner scope closes and destroys this window before the next one opens, so the oversized
    // frame is what the second window finds saved.
    TJanelaAberta janela(*FServidor);
    janela->setGeometry(0, 0, 2400, 1500);
    janela->close();
  }
  TJanelaAberta janela(*FServidor, true);
  QTRY_VERIFY_WITH_TIMEOUT(tela.contains(janela->frameGeometry()), 2000);
  QVERIFY2(tela.contains(janela->frameGeometry()),
           qPrintable(ondeEstamos + QStringLiteral(": a janela abriu em %1,%2 %3x%4")
                                        .arg(janela->x())
                                        .arg(janela->y())
                                        .arg(janela->width())
                                        .arg(janela->height())));
  // Takes the larger of the layout's minimum and the explicit one, separately for width and
  // height.
  const QSize minimo = janela->minimumSizeHint().expandedTo(janela->minimumSize());
  QVERIFY2(minimo.width() <= tela.width() &&
               minimo.height() + kBarraDeTituloEPainel <= tela.height(),
           qPrintable(ondeEstamos + QStringLiteral(": mínimo %1x%2")
                                        .arg(minimo.width())
                                        .arg(minimo.height())));
  // A window restored as maximized would not keep the size set next.
  janela->showNormal();
  janela->resize(minimo);
  QTRY_COMPARE(janela->size(), minimo);
  for (const char* nome : {"Button6", "cxProgressBarPadrao", "cxGridAlunosDaTurma",
                           "cxGridSelecionados", "ButtonAdicionaApenasSelecionados"}) {
    auto* controle = janela.operator()<QWidget>(nome);
    // Maps the control's corner into window coordinates, however deeply it is nested.
    const QRect onde(controle->mapTo(&*janela, QPoint(0, 0)), controle->size());
    // isVisible() stays true for a control pushed beyond the window's edge or squashed flat, so
    // its rectangle and height are checked too.
    QVERIFY2(controle->isVisible() && janela->rect().contains(onde) && onde.height() >= 16,
             nome);
  }
  Fotografa(*janela, QStringLiteral("janela-minima"));

  struct TCaso {
    QRect Desejado, Disponivel, Esperado;
  };
  // Wanted frame, available area, expected frame. One that fits stays put, even on a second screen
  // starting at x = 1366; one too large is cut to the area; one that sticks out is moved but keeps
  // its size. In the third case 1366 - 800 = 566 and 728 - 500 = 228 give the new corner.
  const TCaso casos[] = {
      {{0, 0, 800, 500}, {0, 0, 1024, 568}, {0, 0, 800, 500}},
      {{100, 50, 1960, 1200}, {0, 0, 1920, 1040}, {0, 0, 1920, 1040}},
      {{900, 400, 800, 500}, {0, 0, 1366, 728}, {566, 228, 800, 500}},
      {{-300, -20, 800, 500}, {0, 30, 1024, 570}, {0, 30, 800, 500}},
      {{1500, 0, 800, 500}, {1366, 0, 1024, 768}, {1500, 0, 800, 500}},
  };
  for (const TCaso& caso : casos) {
    QCOMPARE(ui::CabeNaTela(caso.Desejado, caso.Disponivel), caso.Esperado);
  }
}

// Works the window from the keyboard and checks the names given to screen readers, the language of
// Qt's own dialogs and the contrast of the colour pairs. The steps build on each other: nothing is
// chosen in the file dialog, so the last request still has something missing to report.
void ProtecoesDaJanelaTest::TecladoEAcessibilidade() {
  TJanelaAberta janela(*FServidor);
  QVERIFY2(SemNomeAcessivel(*janela).isEmpty(), qPrintable(SemNomeAcessivel(*janela).join('\n')));
  QCOMPARE(janela.operator()<QPushButton>("ButtonAdicionaTodos")->accessibleName(),
           QStringLiteral("Adicionar todos"));
  QCOMPARE(janela.operator()<QPushButton>("ButtonAdicionaUm")->accessibleName(),
           QStringLiteral("Adicionar selecionado"));
  {
    // Both dialogs are shown with show(), which does not block, so they need no script. They are
    // destroyed at the end of this scope.
    ui::TF_Login login(*janela.DataModulo);
    login.show();
    QVERIFY2(SemNomeAcessivel(login).isEmpty(), qPrintable(SemNomeAcessivel(login).join('\n')));
    ui::TF_ListaDeAlunos lista;
    lista.show();
    QVERIFY2(SemNomeAcessivel(lista).isEmpty(), qPrintable(SemNomeAcessivel(lista).join('\n')));
  }
  // The dialogs above took the activation, and Qt's shortcuts only fire in the active window.
  janela->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&*janela));

  // The tab order follows the screen.
  auto* copia = janela.operator()<QCheckBox>("cxCheckBoxCopiaDoProfessor");
  QCOMPARE(ProximoNaOrdemDeTab(copia), janela.operator()<QWidget>("cxCheckBoxCompacto"));
  QCOMPARE(ProximoNaOrdemDeTab(janela.operator()<QWidget>("cxCheckBoxCompacto")),
           janela.operator()<QWidget>("cxCheckBoxFrenteEVerso"));

  // Mnemonics: Alt+1 is step 1's button (it opens the file dialog), Alt+T
  // takes the focus to the class.
  TRoteiroDeDialogos roteiro;
  // Qt's own dialogs speak Portuguese too.
  QStringList textosDoDialogo;
  roteiro.Espera("QFileDialog", [&textosDoDialogo](QWidget& dialogo) {
    for (const auto* botao : dialogo.findChildren<QAbstractButton*>()) {
      if (!botao->text().isEmpty()) textosDoDialogo << botao->text();
    }
    for (const auto* rotulo : dialogo.findChildren<QLabel*>()) {
      if (!rotulo->text().isEmpty()) textosDoDialogo << rotulo->text();
    }
    Fotografa(dialogo, QStringLiteral("dialogo-de-arquivo"));
    // Cancelled, so no PDF is chosen and the message expected further down still applies.
    static_cast<QDialog&>(dialogo).reject();
  });
  QTest::keyClick(&*janela, Qt::Key_1, Qt::AltModifier);
  QTRY_VERIFY_WITH_TIMEOUT(roteiro.Concluido(), 5000);
  SemFalhas(roteiro);
  // Finding "Cancelar" also proves that texts were collected; with an empty list the search for
  // English ones would pass without checking anything.
  QVERIFY2(textosDoDialogo.contains(QStringLiteral("Cancelar")), qPrintable(textosDoDialogo.join('|')));
  for (const char* ingles : {"Cancel", "Open", "Look in:", "File name:", "Files of type:"}) {
    QVERIFY2(!textosDoDialogo.contains(Q(ingles)), ingles);
  }
  VoltaParaAJanela(janela);
  QTest::keyClick(&*janela, Qt::Key_T, Qt::AltModifier);
  QCOMPARE(QApplication::focusWidget(), janela.operator()<QWidget>("cxButtonEditTurma"));

  // F4 and Alt+Down open the lookups from their fields.
  roteiro.Espera("rotulix::ui::TF_ConsultaTurmas", EscolheNaConsulta(kTurmaPequena));
  QTest::keyClick(janela.operator()<QWidget>("cxButtonEditTurma"), Qt::Key_F4);
  SemFalhas(roteiro);
  QCOMPARE(janela.operator()<QLabel>("cxDBLabel1")->text(), Q(kDescricaoTurmaPequena));
  roteiro.Espera("rotulix::ui::TF_ConsultaDisciplinasTurmas",
                 EscolheNaConsulta(kDisciplinaPequena));
  QTest::keyClick(janela.operator()<QWidget>("cxButtonEditDisciplina"), Qt::Key_Down,
                  Qt::AltModifier);
  SemFalhas(roteiro);
  QCOMPARE(Esquerda(janela)->model()->rowCount(), 5);

  // Enter presses the focused button.
  VoltaParaAJanela(janela);
  QString texto;
  roteiro.EsperaMensagem(nullptr, &texto);
  auto* gerar = janela.operator()<QPushButton>("Button6");
  gerar->setFocus();
  QTest::keyClick(gerar, Qt::Key_Return);
  QTRY_VERIFY_WITH_TIMEOUT(roteiro.Concluido(), 5000);
  SemFalhas(roteiro);
  // A class and a subject are set by now, but no PDF has been chosen and no student added, so the
  // button answers with the list of what is missing.
  QVERIFY2(texto.startsWith(QStringLiteral("Antes de gerar o PDF falta:")), qPrintable(texto));

  for (const ui::TParDeCores& par : ui::kParesDeTexto) {
    const double contraste = Contraste(QColor(QString::fromUtf8(par.Texto)),
                                       QColor(QString::fromUtf8(par.Fundo)));
    // 4.5 to 1 is the WCAG AA minimum for text of normal size.
    QVERIFY2(contraste >= 4.5, qPrintable(QStringLiteral("%1: %2:1").arg(Q(par.Onde)).arg(contraste)));
  }
}

// A school without a server: the sign-in dialog offers the class list; a
// list with a problem is refused naming the file; a good one fills the left
// list, and the job prints the texts and the logo given.
void ProtecoesDaJanelaTest::ListaDeAlunosSemServidor() {
  test::TempDir pasta;
  pasta.Write("ruim.csv", "RM;Nome\n;Sem RM\n");
  // Windows-1252 with CRLF line ends, as spreadsheets on Windows often save it. The accent in
  // "Zélia" checks that the encoding is recognized.
  pasta.Write("turma.csv",
              test::Reencode("RM;Nome;Linha\r\n7001;Zélia Campos;1\r\n7002;Artur Lima;2\r\n",
                             "WINDOWS-1252"));
  const fs::path logo = fs::path(ROTULIX_SOURCE_DIR) / "appserver" / "demo" / "logo-escola.jpg";
  const fs::path saida = pasta.Path() / "lista.pdf";
  // Nothing listens on the discard port: there is no server.
  remote::TDataModulo dataModulo({"127.0.0.1", 9});
  // Built by hand, as TJanelaAberta is opened on a server; for the same reason FormShow() is
  // called directly further down.
  TF_Rotulix janela(dataModulo);
  janela.resize(1366, 768);
  janela.show();

  TRoteiroDeDialogos roteiro;
  roteiro.Espera("rotulix::ui::TF_Login", [](QWidget& login) {
    Fotografa(login, QStringLiteral("entrada-com-lista"));
    ClicaDepois(Controle<QPushButton>(login, "btnListaDeAlunos"));
  });
  // The returned step runs after preenche has ended, so it copies the pointer lista. It may refer
  // to pasta and logo because they belong to the test itself.
  const auto preenche = [&](const char* lista) {
    return [&pasta, &logo, lista](QWidget& dialogo) {
      Controle<QLineEdit>(dialogo, "EditLista")->setText(Q((pasta.Path() / lista).string()));
      Controle<QLineEdit>(dialogo, "EditTurma")->setText(QStringLiteral("7º ano A"));
      Controle<QLineEdit>(dialogo, "EditDisciplina")->setText(QStringLiteral("Artes"));
      Controle<QLineEdit>(dialogo, "EditLogotipo")->setText(Q(logo.string()));
      Fotografa(dialogo, QStringLiteral("lista-de-alunos"));
      ClicaDepois(Controle<QPushButton>(dialogo, "btnContinuar"));
    };
  };
  TMensagemVista recusa;
  // After the refusal the same dialog is expected again, and the second answer fills in all its
  // fields once more.
  roteiro.Espera("rotulix::ui::TF_ListaDeAlunos", preenche("ruim.csv"));
  roteiro.Espera("QMessageBox", Registra(recusa, QStringLiteral("lista-recusada")));
  roteiro.Espera("rotulix::ui::TF_ListaDeAlunos", preenche("turma.csv"));
  // The four queued dialogs are answered during this call, which returns true once the good list
  // is accepted.
  QVERIFY(janela.FormShow());
  SemFalhas(roteiro);
  QVERIFY2(recusa.Texto.startsWith(QStringLiteral("A lista de alunos \"ruim.csv\" não pode ser usada")),
           qPrintable(recusa.Texto));
  QVERIFY2(recusa.Detalhes.contains(QStringLiteral("linha 2")), qPrintable(recusa.Detalhes));

  auto* esquerda = Controle<ui::TGrade>(janela, "cxGridAlunosDaTurma");
  QCOMPARE(Coluna(esquerda, 1), (QStringList{"7001", "7002"}));
  QCOMPARE(Coluna(esquerda, 2), (QStringList{QStringLiteral("Zélia Campos"), "Artur Lima"}));
  Controle<QPushButton>(janela, "ButtonAdicionaTodos")->click();
  roteiro.Espera("QFileDialog", EscolheArquivo(kFixtures / "sample.pdf"));
  Controle<QPushButton>(janela, "ButtonSelecionaPDF")->click();
  Fotografa(janela, QStringLiteral("janela-com-lista"));
  GeraESalva(janela, roteiro, saida);
  if (QTest::currentTestFailed()) return;
  QVERIFY(test::QpdfAccepts(saida.string()));
  const auto paginas = test::PageTexts(saida.string());
  QCOMPARE(static_cast<int>(paginas.size()), 2);
  // The pages do not follow the file: it lists 7001 first, yet Artur Lima's page comes before
  // Zélia Campos's, in order of name.
  const char* alunos[] = {"Aluno: 7002 - Artur Lima", "Aluno: 7001 - Zélia Campos"};
  for (int i = 0; i < 2; ++i) {
    const std::string& pagina = paginas[static_cast<std::size_t>(i)];
    QVERIFY2(pagina.find(alunos[i]) != std::string::npos, pagina.c_str());
    QVERIFY2(pagina.find("Turma: 7º ano A") != std::string::npos, pagina.c_str());
    QVERIFY2(pagina.find("Disciplina: Artes") != std::string::npos, pagina.c_str());
  }
  // pdfimages lists each embedded image with its encoding; the logo given is a JPEG, so "jpeg"
  // must appear there.
  const auto imagens = test::RunCommand("pdfimages -list " + test::ShellQuote(saida.string()));
  QVERIFY2(imagens.output.find("jpeg") != std::string::npos, imagens.output.c_str());
}

}  // namespace rotulix::test
