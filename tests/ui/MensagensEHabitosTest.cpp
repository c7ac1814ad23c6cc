/*
 * Drives the main window through its dialogs and checks what the user is told, offered and
 * remembered. A test queues a step for each dialog it expects in a TRoteiroDeDialogos before the
 * click that opens it; the steps copy what the dialogs show into the test's locals, which are
 * compared once the click has returned. Where a job runs, the spy on Terminou is created before
 * the click on Button6, and the test waits first for the signal and then for the script, whose
 * last step may still be answering the closing message. The "file" URL handler is shared by the
 * whole class and QSettings outlives each window, so a test that depends on either sets its own
 * starting state.
 */
#include "tests/ui/MensagensEHabitosTest.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <filesystem>

#include "app/job/Etiquetagem.h"
#include "app/ui/EditComBotao.h"
#include "app/ui/ExecucaoEtiquetagem.h"
#include "tests/app/TurmaPequena.h"
#include "tests/support/OutsideJudges.h"
#include "tests/support/TempFiles.h"
#include "tests/ui/JanelaAberta.h"

namespace rotulix::test {

namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = ROTULIX_FIXTURES_DIR;
// What the small class's save dialog offers: its description and its
// subject's name.
const QString kNomeSugerido = QStringLiteral("9º ano B - Manhã - Ciências.pdf");

// Copies of a message box's strings, taken while it is open so that the assertions need not touch
// the box after it has closed.
struct TMensagemVista {
  QString Titulo, Texto, Detalhes;
};
// The step keeps a reference to vista, which must therefore outlive the script's run, but its own
// copy of foto. The cast is unchecked, so queue it for "QMessageBox" only. It closes the box with
// accept() and chooses no button; where the answer matters, the tests click Yes or No themselves.
TRoteiroDeDialogos::TPasso Registra(TMensagemVista& vista, const QString& foto) {
  return [&vista, foto](QWidget& janela) {
    auto& caixa = static_cast<QMessageBox&>(janela);
    vista = {caixa.windowTitle(), caixa.text(), caixa.detailedText()};
    Fotografa(caixa, foto);
    caixa.accept();
  };
}

// The exam with its cross-reference offset spoiled: it reads, repaired.
std::string ProvaReparavel() {
  std::string prova = ReadFile(kFixtures / "sample.pdf");
  // The last "startxref" is the one a reader starts from. The text from there up to the following
  // "%%EOF" is replaced and the marker itself stays, so only the offset is wrong. A fixture
  // without "startxref" would make replace() throw.
  const std::size_t inicio = prova.rfind("startxref");
  prova.replace(inicio, prova.find("%%EOF", inicio) - inicio, "startxref\n12\n");
  return prova;
}

void EscolhePdf(TJanelaAberta& janela, TRoteiroDeDialogos& roteiro, const fs::path& pdf) {
  // The step is queued first because the dialog is answered during the click: callers check the
  // chosen file's label as soon as this returns.
  roteiro.Espera("QFileDialog", EscolheArquivo(pdf));
  janela.operator()<QPushButton>("ButtonSelecionaPDF")->click();
}

// Brings the window to the state where Button6 can ask for the output: class and subject loaded,
// its five students in the right list and an exam chosen. A caller whose exam raises a message on
// being chosen needs to queue that step itself, as ACausaPrimeiro does.
void PreparaJob(TJanelaAberta& janela, TRoteiroDeDialogos& roteiro, const fs::path& pdf) {
  EscolheTurmaPequena(janela);
  janela.operator()<QPushButton>("ButtonAdicionaTodos")->click();
  EscolhePdf(janela, roteiro, pdf);
}

// Signs in to a new window as this account, checking what the sign-in
// dialog offers: the user it fills in, and where the focus stands.
struct TEntradaVista {
  QString Usuario;
  bool FocoNaSenha = false;
};
// FormShow runs the sign-in dialog, so the step has to be in the script before that call, and the
// script can be local because it is used up when the call returns. The caller declares the data
// module before the window so that it is destroyed after it.
std::unique_ptr<TF_Rotulix> EntraComo(remote::TDataModulo& dataModulo, const TContaDeTeste& conta,
                                      TEntradaVista& vista) {
  auto janela = std::make_unique<TF_Rotulix>(dataModulo);
  janela->resize(1366, 768);
  janela->show();
  TRoteiroDeDialogos roteiro;
  roteiro.Espera("rotulix::ui::TF_Login", [&conta, &vista](QWidget& login) {
    auto* usuario = Controle<QLineEdit>(login, "EditUsuario");
    auto* senha = Controle<QLineEdit>(login, "EditSenha");
    // Read before anything is typed, since typing changes both the text and the focus.
    vista = {usuario->text(), login.focusWidget() == senha};
    Fotografa(login, QStringLiteral("entrada-com-usuario-lembrado"));
    // A user already filled in is left as offered, so a return as kSecretaria depends on the
    // remembered name; for kAna the field still holds the other login and is overwritten.
    if (usuario->text() != Q(conta.Login)) Digita(usuario, Q(conta.Login));
    Digita(senha, Q(conta.Senha));
    ClicaDepois(Controle<QPushButton>(login, "btnLogin"));
  });
  // QVERIFY returns without a value and cannot be used in a function that returns a pointer, so a
  // refused sign-in ends the run here.
  if (!janela->FormShow()) qFatal("a entrada foi recusada");
  return janela;
}

}  // namespace

void MensagensEHabitosTest::initTestCase() {
  FServidor = std::make_unique<TServidorDeTeste>();
  // Added once for the class; the tests that use the server load this same class and its five
  // students.
  AdicionaTurmaPequena(FServidor->Banco());
  // Qt calls the handler by its name, so Abre has to remain a slot that takes a QUrl. From here
  // on, opening a local file ends up in FVisualizador.Abertos and not in a desktop program.
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &FVisualizador, "Abre");
}

void MensagensEHabitosTest::cleanupTestCase() {
  // Qt holds a pointer to FVisualizador, so it is unregistered while that object still exists.
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  FServidor.reset();
}

// Each message starts with what happened and why, naming the file, in
// Portuguese; the program's fixed text and the library's own words are
// under "Detalhes" only.
void MensagensEHabitosTest::ACausaPrimeiro_data() {
  // "caso" selects the path through the test, "inicio" is the start the message text must have,
  // and "nosDetalhes" is a fragment its details must contain.
  QTest::addColumn<QString>("caso");
  QTest::addColumn<QString>("inicio");
  QTest::addColumn<QString>("nosDetalhes");
  QTest::newRow("a prova como saída") << "prova-como-saida"
                                      << "O PDF de saída não pode ser o próprio PDF da prova."
                                      << "prova.pdf";
  // The 12 in the expected details is the offset that ProvaReparavel writes into the file.
  QTest::newRow("uma prova reparada")
      << "prova-reparada"
      << "O PDF \"prova.pdf\" estava danificado e foi reparado; confira as cópias."
      << "xref-rebuilt, offset 12";
  // Two files are named in turn: the output that was not made, then the exam that caused it. The
  // carriage returns of TextoErro become newlines to match the text read back from the box.
  QTest::newRow("uma falha do job")
      << "falha-do-job"
      << "Não foi possível gerar o PDF etiquetado \"saida.pdf\"; nada foi gravado.\n\nO arquivo "
         "\"prova.pdf\" não foi encontrado. Escolha o PDF de novo."
      << Q(app::TextoErro("")).replace('\r', '\n');
}

// The message under test appears at a different moment in each row: on choosing the exam when it
// is repaired, on choosing the output when that is the exam itself, and at the end of the job when
// the exam has vanished. In all three it lands in vista, so the checks at the end are shared.
void MensagensEHabitosTest::ACausaPrimeiro() {
  QFETCH(QString, caso);
  QFETCH(QString, inicio);
  QFETCH(QString, nosDetalhes);
  TJanelaAberta janela(*FServidor);
  TempDir pasta;
  const fs::path prova = pasta.Path() / "prova.pdf";
  pasta.Write("prova.pdf", caso == QStringLiteral("prova-reparada")
                               ? ProvaReparavel()
                               : ReadFile(kFixtures / "sample.pdf"));
  // Kept to show at the end that agreeing to replace the file did not change the exam.
  const std::string antes = ReadFile(prova);
  EscolheTurmaPequena(janela);
  janela.operator()<QPushButton>("ButtonAdicionaTodos")->click();
  QSignalSpy terminou(&janela->Execucao(), &ui::TExecucaoEtiquetagem::Terminou);
  TRoteiroDeDialogos roteiro;
  TMensagemVista vista;
  roteiro.Espera("QFileDialog", EscolheArquivo(prova));
  // Only the repaired exam raises a message at this point. The step follows the file dialog's
  // because the box appears after the file is chosen.
  if (caso == QStringLiteral("prova-reparada")) {
    roteiro.Espera("QMessageBox", Registra(vista, QStringLiteral("mensagem-prova-reparada")));
  }
  janela.operator()<QPushButton>("ButtonSelecionaPDF")->click();
  // Holds for the repaired exam as well: the warning does not stop it from being chosen.
  QCOMPARE(janela.operator()<QLabel>("lblPDFSelecionado")->text(), Q(prova.string()));

  const fs::path saida = pasta.Path() / "saida.pdf";
  if (caso == QStringLiteral("prova-como-saida")) {
    // Three dialogs follow one another here: the save dialog, its question about the existing
    // file, and the window's refusal, which is the one recorded.
    roteiro.Espera("QFileDialog", EscolheArquivo(prova));
    // The file dialog's own question, whether to replace the file there.
    roteiro.Espera("QMessageBox", [](QWidget& janela) {
      // Yes has to be clicked for the save dialog to hand over the path; otherwise the window's
      // own check would not be reached.
      static_cast<QMessageBox&>(janela).button(QMessageBox::Yes)->click();
    });
    roteiro.Espera("QMessageBox", Registra(vista, QStringLiteral("mensagem-prova-como-saida")));
    janela.operator()<QPushButton>("Button6")->click();
    QVERIFY(!janela->JobEmExecucao());
    QCOMPARE(terminou.count(), 0);
  } else {
    // The source goes away after it was chosen; the repaired one is
    // labelled, and not told of again.
    if (caso == QStringLiteral("falha-do-job")) fs::remove(prova);
    // Takes the closing message of the repaired exam, because vista already holds the warning
    // about the repair and would be overwritten. In the failure row the closing message is the one
    // under test and goes to vista.
    TMensagemVista fim;
    roteiro.Espera("QFileDialog", EscolheArquivo(saida));
    roteiro.Espera("QMessageBox", Registra(caso == QStringLiteral("falha-do-job") ? vista : fim,
                                           QStringLiteral("mensagem-fim-") + caso));
    janela.operator()<QPushButton>("Button6")->click();
    // The job goes on after the click has returned, so its end is awaited here and the closing
    // message on the next line.
    QVERIFY(terminou.wait(120000));
    QTRY_VERIFY_WITH_TIMEOUT(roteiro.Concluido(), 10000);
    if (caso == QStringLiteral("prova-reparada")) {
      QCOMPARE(fim.Texto, Q(app::TextoSucesso(saida)).replace('\r', '\n'));
      QVERIFY(QpdfAccepts(saida.string()));
    }
  }
  SemFalhas(roteiro);
  QVERIFY2(vista.Texto.startsWith(inicio), qPrintable(vista.Texto));
  QVERIFY2(vista.Detalhes.contains(nosDetalhes), qPrintable(vista.Detalhes));
  // Nothing the teacher cannot act on before the cause.
  for (const char* interno : {"QDR", "feche o aplicativo", "Tipo do Erro", "xref", "offset"})
    QVERIFY2(!vista.Texto.contains(QString::fromUtf8(interno)), qPrintable(vista.Texto));
  if (caso == QStringLiteral("prova-como-saida")) QCOMPARE(ReadFile(prova), antes);
}

// The save dialog offers "<Turma> - <Disciplina>.pdf": in the exam's folder
// the first time, in the folder last saved to afterwards.
void MensagensEHabitosTest::DialogoDeSalvarSugereNomeEPasta() {
  // Other tests save files too and leave their folder in this key; with it set, the first dialog
  // would not fall back to the exam's folder.
  QSettings().remove(QStringLiteral("dialogos/pastaSaida"));
  TJanelaAberta janela(*FServidor);
  // Separate folders, so the two suggestions can be told apart: provas is expected the first time
  // and saidas the second.
  TempDir provas, saidas;
  const fs::path prova = provas.Path() / "prova.pdf";
  fs::copy_file(kFixtures / "sample.pdf", prova);
  TRoteiroDeDialogos roteiro;
  PreparaJob(janela, roteiro, prova);

  struct TSugestao {
    QString Pasta, Nome;
  };
  // Builds a step that records the suggestion and then either saves or gives up. The path is
  // copied into the step because callers pass temporaries, while vista is held by reference.
  const auto sugestao = [](TSugestao& vista, const QString& foto, const fs::path& salvaComo) {
    return [&vista, foto, salvaComo](QWidget& janela) {
      auto& dialogo = static_cast<QFileDialog&>(janela);
      // Read before EscolheArquivo puts its own path into the dialog.
      vista = {dialogo.directory().absolutePath(),
               Controle<QLineEdit>(dialogo, "fileNameEdit")->text()};
      Fotografa(dialogo, foto);
      // An empty path means the dialog is only looked at and then cancelled.
      if (salvaComo.empty()) {
        dialogo.reject();
      } else {
        EscolheArquivo(salvaComo)(dialogo);
      }
    };
  };
  TSugestao primeira, segunda;
  QSignalSpy terminou(&janela->Execucao(), &ui::TExecucaoEtiquetagem::Terminou);
  // Saves under the suggested name but in the other folder, so only the folder should differ in
  // the next suggestion.
  roteiro.Espera("QFileDialog", sugestao(primeira, QStringLiteral("salvar-sugere-nome"),
                                         saidas.Path() / kNomeSugerido.toStdString()));
  roteiro.EsperaMensagem();
  janela.operator()<QPushButton>("Button6")->click();
  QVERIFY(terminou.wait(120000));
  QTRY_VERIFY_WITH_TIMEOUT(roteiro.Concluido(), 10000);
  // This dialog is cancelled, so no job starts and there is no signal or message to wait for.
  roteiro.Espera("QFileDialog", sugestao(segunda, QStringLiteral("salvar-na-ultima-pasta"), {}));
  janela.operator()<QPushButton>("Button6")->click();
  SemFalhas(roteiro);

  // The expected path is canonical, with symbolic links resolved, because the two are compared as
  // plain strings and a temporary directory may be reached through a link.
  QCOMPARE(primeira.Pasta, Q(fs::canonical(provas.Path()).string()));
  QCOMPARE(primeira.Nome, kNomeSugerido);
  QVERIFY(fs::exists(saidas.Path() / kNomeSugerido.toStdString()));
  QCOMPARE(segunda.Pasta, Q(fs::canonical(saidas.Path()).string()));
  QCOMPARE(segunda.Nome, kNomeSugerido);
}

// A per-student folder that is not there is created only once the teacher
// agrees; "Voltar" leaves the folder dialog open and creates nothing.
void MensagensEHabitosTest::PastaPorAlunoCriadaDepoisDaPergunta() {
  TJanelaAberta janela(*FServidor);
  TempDir pasta;
  const fs::path prova = pasta.Path() / "prova.pdf";
  fs::copy_file(kFixtures / "sample.pdf", prova);
  const fs::path saida = pasta.Path() / "saida.pdf";
  // Two levels are missing, "por aluno" and "9B", so the parent has to be created as well.
  const fs::path nova = pasta.Path() / "por aluno" / "9B";
  TRoteiroDeDialogos roteiro;
  PreparaJob(janela, roteiro, prova);
  janela.operator()<QCheckBox>("cxCheckBoxArquivoPorAluno")->setChecked(true);

  QSignalSpy terminou(&janela->Execucao(), &ui::TExecucaoEtiquetagem::Terminou);
  QString nomeOferecido;
  // Becomes null if the dialog is destroyed, so the later step can test it without touching a dead
  // object.
  QPointer<QDialog> dialogoDaPasta;
  // Starts as true so that the test fails if the question never appears.
  bool criadaAntesDaResposta = true;
  roteiro.Espera("QFileDialog", EscolheArquivo(saida));
  roteiro.Espera("QFileDialog", [&](QWidget& janela) {
    dialogoDaPasta = static_cast<QDialog*>(&janela);
    auto* nome = Controle<QLineEdit>(janela, "fileNameEdit");
    nomeOferecido = nome->text();
    nome->setText(Q(nova.string()));
    // Accepting a folder that does not exist brings up the question, which the next step in the
    // script answers.
    dialogoDaPasta->accept();
  });
  roteiro.Espera("QMessageBox", [&](QWidget& janela) {
    auto& pergunta = static_cast<QMessageBox&>(janela);
    Fotografa(pergunta, QStringLiteral("pergunta-criar-pasta"));
    criadaAntesDaResposta = fs::exists(nova);
    pergunta.button(QMessageBox::No)->click();
    // Confirmed again from the folder dialog, which is still open.
    QTimer::singleShot(0, [&] {
      // A QVERIFY in here leaves only this lambda: the folder dialog would then not be accepted,
      // and the wait for the script would fail in the test itself.
      QVERIFY(dialogoDaPasta && dialogoDaPasta->isVisible());
      QVERIFY(!fs::exists(nova));
      dialogoDaPasta->accept();
    });
  });
  roteiro.Espera("QMessageBox", [](QWidget& janela) {
    static_cast<QMessageBox&>(janela).button(QMessageBox::Yes)->click();
  });
  roteiro.EsperaMensagem();
  janela.operator()<QPushButton>("Button6")->click();
  QVERIFY(terminou.wait(120000));
  QTRY_VERIFY_WITH_TIMEOUT(roteiro.Concluido(), 10000);
  SemFalhas(roteiro);
  QCOMPARE(nomeOferecido, QStringLiteral("saida"));
  QVERIFY(!criadaAntesDaResposta);
  QVERIFY(fs::is_directory(nova));
  int arquivos = 0;
  for (const auto& arquivo : fs::directory_iterator(nova)) {
    QVERIFY2(QpdfAccepts(arquivo.path().string()), arquivo.path().c_str());
    ++arquivos;
  }
  // One file for each of the five students of the small class.
  QCOMPARE(arquivos, 5);
}

// After a restart of the window the last user is filled in (the focus on
// the password) and the class and subject they had loaded are loaded
// again; another user gets none of them. No password is in the settings.
void MensagensEHabitosTest::UsuarioTurmaEDisciplinaLembrados() {
  {
    TJanelaAberta janela(*FServidor);
    EscolheTurmaPequena(janela);
    // Closed before the next window opens, which has to find the user, class and subject in the
    // settings.
    janela->close();
  }
  auto dataModulo = DataModuloDe(*FServidor);
  TEntradaVista entrada;
  {
    auto janela = EntraComo(*dataModulo, kSecretaria, entrada);
    QCOMPARE(entrada.Usuario, Q(kSecretaria.Login));
    QVERIFY(entrada.FocoNaSenha);
    QCOMPARE(Controle<QLineEdit>(*janela, "cxButtonEditTurma")->text(),
             QString::number(kTurmaPequena));
    QCOMPARE(Controle<QLabel>(*janela, "cxDBLabel1")->text(), Q(kDescricaoTurmaPequena));
    QCOMPARE(Controle<QLineEdit>(*janela, "cxButtonEditDisciplina")->text(),
             QString::number(kDisciplinaPequena));
    QCOMPARE(Controle<QLabel>(*janela, "cxDBLabel2")->text(), Q(kNomeDisciplinaPequena));
    QCOMPARE(Controle<ui::TGrade>(*janela, "cxGridAlunosDaTurma")->model()->rowCount(), 5);
    Fotografa(*janela, QStringLiteral("turma-e-disciplina-lembradas"));
    janela->close();
  }
  {
    // A new data module, so that this account does not take over the first one's session.
    auto outroDataModulo = DataModuloDe(*FServidor);
    auto janela = EntraComo(*outroDataModulo, kAna, entrada);
    // The name offered is still the last one that signed in; EntraComo replaces it with kAna, and
    // only the class and subject depend on who enters.
    QCOMPARE(entrada.Usuario, Q(kSecretaria.Login));
    QCOMPARE(Controle<QLineEdit>(*janela, "cxButtonEditTurma")->text(), QString());
    QCOMPARE(Controle<QLineEdit>(*janela, "cxButtonEditDisciplina")->text(), QString());
  }
  QSettings preferencias;
  // Writes pending changes out, because the file is read directly below.
  preferencias.sync();
  QFile arquivo(preferencias.fileName());
  QVERIFY2(arquivo.open(QIODevice::ReadOnly), qPrintable(preferencias.fileName()));
  const QByteArray conteudo = arquivo.readAll();
  // Finding the login shows that this is the file the window wrote to; without that, the missing
  // passwords below would prove nothing.
  QVERIFY2(conteudo.contains(QByteArray(kAna.Login)), conteudo.constData());
  for (const char* senha : {kSecretaria.Senha, kAna.Senha})
    QVERIFY2(!conteudo.contains(QByteArray(senha)), conteudo.constData());
}

// With no viewer for the result the window says where the file is and
// offers its folder.
void MensagensEHabitosTest::SemVisualizadorDizOndeEstaOArquivo() {
  TJanelaAberta janela(*FServidor);
  TempDir pasta;
  const fs::path prova = pasta.Path() / "prova.pdf";
  fs::copy_file(kFixtures / "sample.pdf", prova);
  const fs::path saida = pasta.Path() / "saida.pdf";
  TRoteiroDeDialogos roteiro;
  PreparaJob(janela, roteiro, prova);

  // The offscreen platform opens nothing by itself: without the test's
  // viewer no program takes the file.
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  // Restores the handler on every way out, including a QVERIFY that returns early, since the other
  // tests rely on it.
  struct TVolta {
    TVisualizadorDeTeste& visualizador;
    ~TVolta() { QDesktopServices::setUrlHandler(QStringLiteral("file"), &visualizador, "Abre"); }
  } volta{FVisualizador};
  // Earlier tests may have left URLs here, and the last check compares the whole list.
  FVisualizador.Abertos.clear();
  QSignalSpy terminou(&janela->Execucao(), &ui::TExecucaoEtiquetagem::Terminou);
  TMensagemVista vista;
  roteiro.Espera("QFileDialog", EscolheArquivo(saida));
  roteiro.Espera("QMessageBox", [&](QWidget& janela) {
    auto& caixa = static_cast<QMessageBox&>(janela);
    vista = {caixa.windowTitle(), caixa.text(), caixa.detailedText()};
    Fotografa(caixa, QStringLiteral("sem-visualizador"));
    // A file manager is there for the folder.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &FVisualizador, "Abre");
    // The box is closed with its own button, so that the folder is opened through the handler just
    // set.
    Controle<QPushButton>(caixa, "BotaoAbrirPasta")->click();
  });
  janela.operator()<QPushButton>("Button6")->click();
  QVERIFY(terminou.wait(120000));
  QTRY_VERIFY_WITH_TIMEOUT(roteiro.Concluido(), 10000);
  SemFalhas(roteiro);
  QVERIFY(fs::exists(saida));
  QVERIFY2(vista.Texto.startsWith(QStringLiteral(
               "O PDF etiquetado \"saida.pdf\" foi gravado, mas nenhum programa o abriu.")),
           qPrintable(vista.Texto));
  QVERIFY2(vista.Texto.contains(Q(fs::canonical(pasta.Path()).string())), qPrintable(vista.Texto));
  // Exactly one URL, and it is the folder: the PDF itself never reached the viewer.
  QCOMPARE(FVisualizador.Abertos,
           QList<QUrl>{QUrl::fromLocalFile(Q(fs::canonical(pasta.Path()).string()))});
}

// Working from a class list, the edits' buttons open the list dialog with
// the last choices: another list, class and subject replace the left list
// and the descriptions, without leaving the program; the students already
// selected stay.
void MensagensEHabitosTest::ListaDeAlunosTrocadaNaJanela() {
  TempDir pasta;
  // The lists differ in length and number range, 7001 to 7002 against 8001 to 8003, so a row shows
  // which list it came from.
  pasta.Write("7a.csv", "RM;Nome\n7001;Zélia Campos\n7002;Artur Lima\n");
  pasta.Write("8c.csv", "RM;Nome\n8001;Caio Rocha\n8002;Bia Nunes\n8003;Davi Luz\n");
  const fs::path logo = fs::path(ROTULIX_SOURCE_DIR) / "appserver" / "demo" / "logo-escola.jpg";
  // Nothing is expected to listen on this port; the window works from the list alone.
  remote::TDataModulo dataModulo({"127.0.0.1", 9});
  TF_Rotulix janela(dataModulo);
  janela.resize(1366, 768);
  janela.show();
  TRoteiroDeDialogos roteiro;
  roteiro.Espera("rotulix::ui::TF_Login", [](QWidget& login) {
    ClicaDepois(Controle<QPushButton>(login, "btnListaDeAlunos"));
  });
  roteiro.Espera("rotulix::ui::TF_ListaDeAlunos", [&](QWidget& dialogo) {
    Controle<QLineEdit>(dialogo, "EditLista")->setText(Q((pasta.Path() / "7a.csv").string()));
    Controle<QLineEdit>(dialogo, "EditTurma")->setText(QStringLiteral("7º ano A"));
    Controle<QLineEdit>(dialogo, "EditDisciplina")->setText(QStringLiteral("Artes"));
    Controle<QLineEdit>(dialogo, "EditLogotipo")->setText(Q(logo.string()));
    ClicaDepois(Controle<QPushButton>(dialogo, "btnContinuar"));
  });
  QVERIFY(janela.FormShow());
  SemFalhas(roteiro);
  // Both grids are looked up once and used after the change as well, so the window has to keep the
  // same widgets and replace only their contents.
  auto* esquerda = Controle<ui::TGrade>(janela, "cxGridAlunosDaTurma");
  auto* direita = Controle<ui::TGrade>(janela, "cxGridSelecionados");
  esquerda->setCurrentIndex(esquerda->model()->index(0, 0));
  Controle<QPushButton>(janela, "ButtonAdicionaUm")->click();
  QCOMPARE(Coluna(direita, 1), QStringList{"7001"});

  QString listaOferecida, turmaOferecida;
  roteiro.Espera("rotulix::ui::TF_ListaDeAlunos", [&](QWidget& dialogo) {
    // Read before the fields are overwritten: this is what the dialog remembered from the first
    // list.
    listaOferecida = Controle<QLineEdit>(dialogo, "EditLista")->text();
    turmaOferecida = Controle<QLineEdit>(dialogo, "EditTurma")->text();
    Controle<QLineEdit>(dialogo, "EditLista")->setText(Q((pasta.Path() / "8c.csv").string()));
    Controle<QLineEdit>(dialogo, "EditTurma")->setText(QStringLiteral("8º ano C"));
    Controle<QLineEdit>(dialogo, "EditDisciplina")->setText(QStringLiteral("História"));
    Fotografa(dialogo, QStringLiteral("trocar-lista"));
    ClicaDepois(Controle<QPushButton>(dialogo, "btnContinuar"));
  });
  auto* turma = Controle<ui::TEditComBotao>(janela, "cxButtonEditTurma");
  QVERIFY(turma->Botao()->isVisible());
  // The list dialog's step is already queued, because this click opens it.
  turma->Botao()->click();
  QTRY_VERIFY_WITH_TIMEOUT(roteiro.Concluido(), 10000);
  SemFalhas(roteiro);
  QCOMPARE(listaOferecida, Q((pasta.Path() / "7a.csv").string()));
  QCOMPARE(turmaOferecida, QStringLiteral("7º ano A"));
  QCOMPARE(Coluna(esquerda, 1), (QStringList{"8001", "8002", "8003"}));
  QCOMPARE(Controle<QLabel>(janela, "cxDBLabel1")->text(), QStringLiteral("8º ano C"));
  QCOMPARE(Controle<QLabel>(janela, "cxDBLabel2")->text(), QStringLiteral("História"));
  QVERIFY2(janela.windowTitle().endsWith(QStringLiteral("8c.csv")),
           qPrintable(janela.windowTitle()));
  QCOMPARE(Coluna(direita, 1), QStringList{"7001"});
  // Column 3 is the class stored with the row: 7001 keeps "7º ano A" although the window now shows
  // "8º ano C".
  QCOMPARE(Coluna(direita, 3), QStringList{QStringLiteral("7º ano A")});
  Fotografa(janela, QStringLiteral("lista-trocada"));
}

}  // namespace rotulix::test
