/*
 * Drives the real main window the way a user would and checks what its lists, messages, saved
 * preferences and generated PDFs show. One test server with a five-student class is set up for the
 * whole run, and each test opens its own signed-in window on it. Steps for dialogs are queued in a
 * script before the click that opens them, and SemFalhas then checks that they were all used.
 * Tests that generate a PDF also spy on Terminou, press Button6, wait for the signal and then for
 * the closing message. The file URL handler and the window's remembered preferences outlive a
 * single test, so what one test leaves there can reach the next.
 */
#include "tests/ui/JanelaPrincipalTest.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>

#include "app/job/Etiquetagem.h"
#include "app/job/LayoutDaEtiqueta.h"
#include "app/ui/ConsultaPadrao.h"
#include "app/ui/EditComBotao.h"
#include "app/ui/ExecucaoEtiquetagem.h"
#include "app/ui/FormRotulix.h"
#include "app/ui/Grade.h"
#include "tests/app/TurmaPequena.h"
#include "tests/support/OneLineExam.h"
#include "tests/support/OutsideJudges.h"
#include "tests/support/TempFiles.h"
#include "tests/ui/Ambiente.h"
#include "tests/ui/JanelaAberta.h"
#include "tests/ui/RoteiroDeDialogos.h"

namespace rotulix::test {

namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = ROTULIX_FIXTURES_DIR;

// What both lists show: the RMs on the left, the RMs on the right, and the
// two counters.
struct TListas {
  // Listas and Esperado fill this struct by position, so the order of these four fields must match
  // their braces: both lists first, then both counters.
  QStringList Esquerda, Direita;
  QString ContadorEsquerda, ContadorDireita;
  // Compares the four fields, and the lists element by element, so the same students in another
  // order count as a difference. That is how the tests check sorting as well as membership.
  bool operator==(const TListas&) const = default;
};

// Reads the texts the grids and labels display, not the window's internal data. Column 1 of both
// grids holds the RM.
TListas Listas(TJanelaAberta& janela) {
  return {Coluna(janela.operator()<ui::TGrade>("cxGridAlunosDaTurma"), 1),
          Coluna(janela.operator()<ui::TGrade>("cxGridSelecionados"), 1),
          janela.operator()<QLabel>("cxTotalAlunosDaTurma")->text(),
          janela.operator()<QLabel>("cxTotalAlunosSelecionados")->text()};
}

// Puts both lists and counters on one line for failure messages. The single arg call replaces the
// four markers in one pass, so a percent sign inside a value is not taken for a marker.
QString Descreve(const TListas& listas) {
  return QStringLiteral("esquerda [%1] (%2), direita [%3] (%4)")
      .arg(listas.Esquerda.join(','), listas.ContadorEsquerda, listas.Direita.join(','),
           listas.ContadorDireita);
}

// The small class's students in the server's order, and by name (as the
// selected list shows them).
const QStringList kServidor = {"5001", "5002", "O'5003", "5004", "5005"};
// Filters a fixed order instead of sorting, so the expected result does not depend on the sorting
// being tested. For example 5001, O'5003 and 5005 come back as 5005, O'5003, 5001. An RM outside
// the five of the small class would be dropped without notice.
QStringList PorNome(QStringList rms) {
  // Alvaro Souza (5005), Álvaro Souza (5004), álvaro Souza (5002), Ana Lima (O'5003),
  // Bruno Dias (5001): accents and case do not move a name, the raw text breaks ties.
  const QStringList ordem = {"5005", "5004", "5002", "O'5003", "5001"};
  QStringList saida;
  for (const QString& rm : ordem) {
    if (rms.contains(rm)) saida << rm;
  }
  return saida;
}
QStringList Menos(const QStringList& todos, const QStringList& tirar) {
  QStringList resto;
  for (const QString& rm : todos) {
    if (!tirar.contains(rm)) resto << rm;
  }
  return resto;
}
// Zero has its own wording: 0 gives "0 Aluno", while 1 and 5 give "1 Aluno(s)" and "5 Aluno(s)".
QString Contador(int n) {
  return n == 0 ? QStringLiteral("0 Aluno") : QStringLiteral("%1 Aluno(s)").arg(n);
}
// The left list is taken as given, so callers must pass it in the server's order. The right one is
// put in name order here, so callers may pass it in any order. Both counters come from the list
// sizes.
TListas Esperado(const QStringList& esquerda, const QStringList& direita) {
  return {esquerda, PorNome(direita), Contador(static_cast<int>(esquerda.size())),
          Contador(static_cast<int>(direita.size()))};
}

// The image objects a PDF's pages show (pdfimages' object numbers): the
// logo is one object in a compact output, one per copy otherwise.
std::set<int> ObjetosDeImagem(const fs::path& pdf) {
  // Runs the pdfimages tool and reads its table from the captured output. If the command prints no
  // table the set comes back empty, which fails the size checks of the callers.
  std::istringstream linhas(
      test::RunCommand("pdfimages -list " + test::ShellQuote(pdf.string())).output);
  std::set<int> objetos;
  std::string linha;
  while (std::getline(linhas, linha)) {
    std::istringstream campos(linha);
    std::vector<std::string> valores{std::istream_iterator<std::string>(campos), {}};
    // The heading and the dashed line do not start with a digit and are skipped. The size test
    // must come first: it guarantees that field 0 exists and that field 10, the object number, can
    // be read below.
    if (valores.size() > 10 && std::isdigit(static_cast<unsigned char>(valores[0][0]))) {
      // An image drawn on several pages is listed once for each, with the same object number. The
      // set folds those rows into one, so its size counts stored images and not appearances.
      objetos.insert(std::stoi(valores[10]));
    }
  }
  return objetos;
}

}  // namespace

void JanelaPrincipalTest::initTestCase() {
  // The server must exist before the small class can be added to its database. Windows opened by
  // the tests are locals that are gone before cleanupTestCase destroys the server.
  FServidor = std::make_unique<TServidorDeTeste>();
  AdicionaTurmaPequena(FServidor->Banco());
  // From here on, a local file that the program asks the desktop to open goes to FVisualizador's
  // "Abre" slot instead of a PDF viewer. The slot is found by name at run time, so renaming it
  // would not fail the build.
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &FVisualizador, "Abre");
}

void JanelaPrincipalTest::cleanupTestCase() {
  // The handler is registered for the whole application and points at a member of this object, so
  // it has to be removed before the object goes away.
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  FServidor.reset();
}

// Each step is a user's action and what both lists show after it, on the
// five-student class.
void JanelaPrincipalTest::BotoesDeSelecao() {
  TJanelaAberta janela(*FServidor);
  EscolheTurmaPequena(janela);
  QCOMPARE(janela.operator()<QLabel>("cxDBLabel1")->text(), Q(kDescricaoTurmaPequena));
  QCOMPARE(janela.operator()<QLabel>("cxDBLabel2")->text(), Q(kNomeDisciplinaPequena));
  QCOMPARE(Listas(janela), Esperado(kServidor, {}));

  auto* esquerda = janela.operator()<ui::TGrade>("cxGridAlunosDaTurma");
  auto* direita = janela.operator()<ui::TGrade>("cxGridSelecionados");
  // Makes an action that clicks the named button. The inner lambda keeps the name by value,
  // because the parameter is gone when the step runs, and the window by reference, because it
  // lives until the test ends.
  const auto botao = [&janela](const char* nome) {
    return [&janela, nome] { janela.operator()<QPushButton>(nome)->click(); };
  };
  struct TPasso {
    const char* Descricao;
    std::function<void()> Acao;
    TListas Depois;
    QString Foto{};
  };
  // The steps build on one another: each starts from the lists the previous one left, and row
  // numbers refer to that state. Moving or removing a step changes the expected lists of those
  // after it. With all five selected, for instance, the right side reads 5005, 5004, 5002, O'5003,
  // 5001, so a double-click on row 3 returns O'5003.
  const std::vector<TPasso> passos = {
      {"Impar: 1ª, 3ª e 5ª linha na ordem do servidor", botao("ButtonAdicionarTodosImpares"),
       Esperado({"5002", "5004"}, {"5001", "O'5003", "5005"})},
      {"Par: soma a 2ª e a 4ª às três", botao("ButtonAdicionarTodosPares"),
       Esperado({}, kServidor)},
      {">>: todos", botao("ButtonAdicionaTodos"), Esperado({}, kServidor)},
      {">> de novo não faz nada", botao("ButtonAdicionaTodos"), Esperado({}, kServidor)},
      {"Impar com a lista vazia não faz nada", botao("ButtonAdicionarTodosImpares"),
       Esperado({}, kServidor)},
      {"duplo clique na direita devolve o aluno (Ana Lima)", [&] { DuploClique(direita, 3); },
       Esperado({"O'5003"}, Menos(kServidor, {"O'5003"}))},
      {"<<: todos voltam", botao("ButtonRemoveTodos"), Esperado(kServidor, {})},
      {"#: as linhas marcadas com Ctrl (a do RM com aspas entre elas)",
       [&] {
         // With all students back on the left in the server's order, rows 0 and 2 are 5001 and
         // O'5003. The quote in the second RM checks that such an identifier survives the move.
         MarcaLinhas(esquerda, {0, 2});
         janela.operator()<QPushButton>("ButtonAdicionaApenasSelecionados")->click();
       },
       Esperado({"5002", "5004", "5005"}, {"5001", "O'5003"})},
      {">: a linha atual",
       [&] {
         // The left list now reads 5002, 5004, 5005, so row 1 is 5004.
         esquerda->setCurrentIndex(esquerda->model()->index(1, 0));
         janela.operator()<QPushButton>("ButtonAdicionaUm")->click();
       },
       Esperado({"5002", "5005"}, {"5001", "O'5003", "5004"}), QStringLiteral("janela-principal")},
      {"duplo clique na esquerda seleciona (5005)", [&] { DuploClique(esquerda, 1); },
       Esperado({"5002"}, {"5001", "O'5003", "5004", "5005"})},
      {"<: a linha atual da direita (Bruno Dias, a última)",
       [&] {
         // By name the right list reads 5005, 5004, O'5003, 5001, so row 3 is 5001. It returns to
         // the head of the left list, its place in the server's order, and not to the end.
         direita->setCurrentIndex(direita->model()->index(3, 0));
         janela.operator()<QPushButton>("ButtonRemoveUm")->click();
       },
       Esperado({"5001", "5002"}, {"O'5003", "5004", "5005"})},
      {"escolher a disciplina de novo recarrega a esquerda sem os selecionados",
       [&] {
         // Entering the same subject again runs the edit's exit handler, which reloads the left
         // list. The three selected students must not reappear there, or they could be selected
         // twice.
         DigitaEAvanca(janela.operator()<QLineEdit>("cxButtonEditDisciplina"),
                       QString::number(kDisciplinaPequena));
       },
       Esperado({"5001", "5002"}, {"O'5003", "5004", "5005"})},
  };
  for (const TPasso& passo : passos) {
    // Both lists are compared in full after every step, including the side the action was not
    // aimed at, so a student lost or shown on both sides is caught at the step that caused it.
    passo.Acao();
    const TListas vistas = Listas(janela);
    QVERIFY2(vistas == passo.Depois,
             qPrintable(QStringLiteral("%1: vi %2, esperava %3")
                            .arg(Q(passo.Descricao), Descreve(vistas), Descreve(passo.Depois))));
    if (!passo.Foto.isEmpty()) Fotografa(*janela, passo.Foto);
  }
  // The selected rows carry the class and subject texts shown beside the edits.
  QCOMPARE(Coluna(direita, 3), QStringList(3, Q(kDescricaoTurmaPequena)));
  QCOMPARE(Coluna(direita, 4), QStringList(3, Q(kNomeDisciplinaPequena)));
}

void JanelaPrincipalTest::TurmaEDisciplinaPelasConsultas() {
  TJanelaAberta janela(*FServidor);
  TRoteiroDeDialogos roteiro;
  // The step is queued before the click because the lookup opens and closes within it: the checks
  // right after the click read the chosen class without waiting.
  roteiro.Espera("rotulix::ui::TF_ConsultaTurmas", EscolheNaConsulta(kTurmaPequena));
  janela.operator()<ui::TEditComBotao>("cxButtonEditTurma")->Botao()->click();
  QCOMPARE(janela.operator()<QLineEdit>("cxButtonEditTurma")->text(),
           QString::number(kTurmaPequena));
  QCOMPARE(janela.operator()<QLabel>("cxDBLabel1")->text(), Q(kDescricaoTurmaPequena));
  // Choosing a class alone does not load its students.
  QCOMPARE(Listas(janela), Esperado({}, {}));

  roteiro.Espera("rotulix::ui::TF_ConsultaDisciplinasTurmas",
                 EscolheNaConsulta(kDisciplinaPequena));
  janela.operator()<ui::TEditComBotao>("cxButtonEditDisciplina")->Botao()->click();
  QCOMPARE(janela.operator()<QLineEdit>("cxButtonEditDisciplina")->text(),
           QString::number(kDisciplinaPequena));
  QCOMPARE(janela.operator()<QLabel>("cxDBLabel2")->text(), Q(kNomeDisciplinaPequena));
  // The subject completes the pair, and just now do the five students appear, in the server's
  // order and with none selected.
  QCOMPARE(Listas(janela), Esperado(kServidor, {}));

  // Cancelling a lookup keeps the class.
  roteiro.Espera("rotulix::ui::TF_ConsultaTurmas", [](QWidget& consulta) {
    ClicaDepois(Controle<QPushButton>(consulta, "sbCancela"));
  });
  janela.operator()<ui::TEditComBotao>("cxButtonEditTurma")->Botao()->click();
  QCOMPARE(janela.operator()<QLineEdit>("cxButtonEditTurma")->text(),
           QString::number(kTurmaPequena));
  SemFalhas(roteiro);
}

void JanelaPrincipalTest::DisciplinaAntesDaTurma() {
  TJanelaAberta janela(*FServidor);
  TRoteiroDeDialogos roteiro;
  QString titulo, texto;
  // With no class chosen, the subject's button must answer with a warning. The script expects a
  // message and no lookup, and SemFalhas confirms that this message did open.
  roteiro.EsperaMensagem(&titulo, &texto);
  janela.operator()<ui::TEditComBotao>("cxButtonEditDisciplina")->Botao()->click();
  SemFalhas(roteiro);
  QCOMPARE(titulo, QStringLiteral("Atenção"));
  QCOMPARE(texto, Q(TF_Rotulix::kTurmaPrimeiro));
}

void JanelaPrincipalTest::AbrirCanceladoMantemOPdf() {
  TJanelaAberta janela(*FServidor);
  const QString pdf = Q((kFixtures / "sample.pdf").string());
  TRoteiroDeDialogos roteiro;
  // Both dialog steps are queued up front and used in order, one for each click: the first accepts
  // the PDF, the second rejects the dialog. The label must show the same path after both.
  roteiro.Espera("QFileDialog", EscolheArquivo(pdf.toStdString()));
  roteiro.Espera("QFileDialog",
                 [](QWidget& dialogo) { static_cast<QFileDialog&>(dialogo).reject(); });
  janela.operator()<QPushButton>("ButtonSelecionaPDF")->click();
  QCOMPARE(janela.operator()<QLabel>("lblPDFSelecionado")->text(), pdf);
  janela.operator()<QPushButton>("ButtonSelecionaPDF")->click();
  QCOMPARE(janela.operator()<QLabel>("lblPDFSelecionado")->text(), pdf);
  SemFalhas(roteiro);
}

void JanelaPrincipalTest::RequisitosFaltando() {
  TJanelaAberta janela(*FServidor);
  EscolheTurmaPequena(janela);
  // Class, subject and students are filled in so that the source PDF is the one requirement left,
  // which lets the exact text of the message be compared below.
  janela.operator()<QPushButton>("ButtonAdicionaTodos")->click();
  // Everything but the source PDF: the warning, and no save dialog.
  TRoteiroDeDialogos roteiro;
  QString titulo, texto;
  roteiro.EsperaMensagem(&titulo, &texto, QStringLiteral("requisitos"));
  janela.operator()<QPushButton>("Button6")->click();
  SemFalhas(roteiro);
  QCOMPARE(titulo, QStringLiteral("Atenção"));
  // The message names the step still missing, and only it.
  QCOMPARE(texto, QStringLiteral("Antes de gerar o PDF falta:\n- 1 - escolher o PDF"));
}

void JanelaPrincipalTest::GeraOPdfEtiquetado() {
  TJanelaAberta janela(*FServidor);
  test::TempDir pasta;
  const fs::path saida = pasta.Path() / "etiquetado.pdf";
  const QString pdf = Q((kFixtures / "sample.pdf").string());
  EscolheTurmaPequena(janela);
  // Selects 5001, O'5003 and 5005. Together with the teacher's copy, the one-page sample gives the
  // four pages counted at the end.
  janela.operator()<QPushButton>("ButtonAdicionarTodosImpares")->click();
  janela.operator()<QCheckBox>("cxCheckBoxCopiaDoProfessor")->setChecked(true);

  TRoteiroDeDialogos roteiro;
  roteiro.Espera("QFileDialog", EscolheArquivo(pdf.toStdString()));
  janela.operator()<QPushButton>("ButtonSelecionaPDF")->click();

  // While the job runs: what the progress bar shows, and that the window
  // takes no other input.
  struct TVisto {
    int Minimo, Maximo, Posicao;
    QString Texto, TextoDaBarra;
    bool EntradaBloqueada;
  };
  QList<TVisto> vistos;
  // The window is the context object, so the slot runs in the window's thread even when the job
  // reports from its own, and may read widgets. It also expects the window to have updated its bar
  // for the same report already, since the bar's text is compared with that report later.
  QObject::connect(&janela->Execucao(), &ui::TExecucaoEtiquetagem::Progresso, &*janela,
                   [&](int minimo, int maximo, int posicao, const QString& texto) {
                     auto* barra = janela.operator()<QProgressBar>("cxProgressBarPadrao");
                     vistos << TVisto{
                         minimo,
                         maximo,
                         posicao,
                         texto,
                         barra->format(),
                         !janela.operator()<QPushButton>("ButtonAdicionaTodos")->isEnabled() &&
                             !janela.operator()<QPushButton>("Button6")->isEnabled()};
                     if (vistos.size() == 2) Fotografa(*janela, QStringLiteral("janela-gerando"));
                   });
  QSignalSpy terminou(&janela->Execucao(), &ui::TExecucaoEtiquetagem::Terminou);
  QString tituloDoSalvar;
  roteiro.Espera("QFileDialog", [&tituloDoSalvar, saida](QWidget& dialogo) {
    // The title is kept in a local captured by reference, which stays alive while the script runs.
    // EscolheArquivo returns a step, which is called at once on this same dialog.
    tituloDoSalvar = dialogo.windowTitle();
    // The default extension is added to a name typed without it.
    EscolheArquivo(saida.parent_path() / "etiquetado")(dialogo);
  });
  QString titulo, texto;
  roteiro.EsperaMensagem(&titulo, &texto, QStringLiteral("sucesso"));
  janela.operator()<QPushButton>("Button6")->click();
  // Waiting runs the event loop, which lets the job's reports reach the window. The closing
  // message may still be open when Terminou arrives, so the script's end is waited for separately.
  QVERIFY(terminou.wait(120000));
  QTRY_VERIFY_WITH_TIMEOUT(roteiro.Concluido(), 10000);
  SemFalhas(roteiro);

  QCOMPARE(tituloDoSalvar, QStringLiteral("Salvar PDF etiquetado"));
  QCOMPARE(titulo, QStringLiteral("Aviso"));
  // The expected text has its carriage returns turned into line feeds, the form in which the
  // message box shows them.
  QCOMPARE(texto, Q(app::TextoSucesso(saida)).replace('\r', '\n'));
  // FVisualizador is shared by the tests of this class and is not emptied here, so the count of
  // one holds while no earlier test has had a PDF opened.
  QCOMPARE(FVisualizador.Abertos.size(), 1);
  QCOMPARE(FVisualizador.Abertos.constFirst(), QUrl::fromLocalFile(Q(saida.string())));
  QVERIFY(janela.operator()<QPushButton>("ButtonAdicionaTodos")->isEnabled());
  QVERIFY(janela.operator()<QPushButton>("Button6")->isEnabled());

  // The three phases in order, each counted over the three students, then
  // the empty end; the bar shows each report's text with "N de M".
  QStringList fases;
  QStringList textosDaBarra;
  for (const TVisto& visto : vistos) {
    // Holds for the final empty report too, so the window must not take input again before that
    // report has been delivered.
    QVERIFY(visto.EntradaBloqueada);
    textosDaBarra << visto.TextoDaBarra;
    QCOMPARE(visto.TextoDaBarra, ui::TextoDoProgresso(visto.Texto, visto.Posicao, visto.Maximo));
    // Consecutive reports with the same text fold into one entry, so `fases` holds the order of
    // the phases. A phase that came back after another would appear twice and fail the comparison
    // below.
    if (!visto.Texto.isEmpty() && (fases.isEmpty() || fases.constLast() != visto.Texto))
      fases << visto.Texto;
    // The maximum stays at 3 although the output has four copies: the teacher's copy is not
    // counted in the progress.
    if (!visto.Texto.isEmpty()) QCOMPARE(visto.Maximo, 3);
  }
  QCOMPARE(fases, (QStringList{Q(_(app::kTextoFaseCopia)), Q(_(app::kTextoFaseEtiqueta)),
                               Q(_(app::kTextoFaseSaida))}));
  for (const char* contado :
       {"Importando o arquivo original! 3 de 3", "Etiquetando arquivo! 2 de 3",
        "Gerando arquivo de saída! 3 de 3"}) {
    QVERIFY2(textosDaBarra.contains(QString::fromUtf8(contado)), contado);
  }
  // Must precede the two checks below, because constLast on an empty list is undefined.
  QVERIFY(!vistos.isEmpty());
  QCOMPARE(vistos.constLast().Texto, QString());
  QCOMPARE(vistos.constLast().Posicao, 0);

  // The odd rows (Bruno Dias, Ana Lima, Alvaro Souza) by name, then the teacher's copy,
  // compact by default: the logo is stored once.
  QVERIFY(janela.operator()<QCheckBox>("cxCheckBoxCompacto")->isChecked());
  // The count covers every image in the file, so it also relies on the sample PDF having no images
  // of its own.
  QCOMPARE(ObjetosDeImagem(saida).size(), std::size_t{1});
  QVERIFY(test::QpdfAccepts(saida.string()));
  const auto paginas = test::PageTexts(saida.string());
  QCOMPARE(static_cast<int>(paginas.size()), 4);
  const char* esperados[] = {"Aluno: 5005 - Alvaro Souza", "Aluno: O'5003 - Ana Lima",
                             "Aluno: 5001 - Bruno Dias", "CÓPIA DO PROFESSOR"};
  for (int i = 0; i < 4; ++i) {
    QVERIFY2(paginas[static_cast<std::size_t>(i)].find(esperados[i]) != std::string::npos,
             qPrintable(QStringLiteral("página %1: %2")
                            .arg(i + 1)
                            .arg(Q(paginas[static_cast<std::size_t>(i)]))));
  }
}

// The open dialog starts where the last PDF was chosen, and a new window
// comes back with the size and column widths the last one was closed with.
void JanelaPrincipalTest::PreferenciasLembradas() {
  test::TempDir pasta;
  const fs::path pdf = pasta.Path() / "prova.pdf";
  fs::copy_file(kFixtures / "sample.pdf", pdf);
  {
    TJanelaAberta janela(*FServidor);
    TRoteiroDeDialogos roteiro;
    roteiro.Espera("QFileDialog", EscolheArquivo(pdf));
    janela.operator()<QPushButton>("ButtonSelecionaPDF")->click();
    SemFalhas(roteiro);
    // A size set with resize is meant for a window in its normal state, so a maximized or
    // full-screen state is left first. The inner block then closes and destroys this window before
    // the second one reads the preferences.
    janela->showNormal();
    janela->resize(1100, 700);
    janela.operator()<ui::TGrade>("cxGridAlunosDaTurma")->setColumnWidth(1, 171);
    janela->close();
  }
  // The second argument shows the window through Mostra. Without it the helper would force 1366 x
  // 768 and hide the remembered size.
  TJanelaAberta janela(*FServidor, true);
  QCOMPARE(janela->size(), QSize(1100, 700));
  QCOMPARE(janela.operator()<ui::TGrade>("cxGridAlunosDaTurma")->columnWidth(1), 171);
  TRoteiroDeDialogos roteiro;
  QString pastaInicial;
  roteiro.Espera("QFileDialog", [&pastaInicial](QWidget& dialogo) {
    pastaInicial = static_cast<QFileDialog&>(dialogo).directory().absolutePath();
    static_cast<QDialog&>(dialogo).reject();
  });
  janela.operator()<QPushButton>("ButtonSelecionaPDF")->click();
  SemFalhas(roteiro);
  // The expected path has its symbolic links resolved, so a temporary folder reached through a
  // link is compared by its real location.
  QCOMPARE(pastaInicial, Q(fs::canonical(pasta.Path()).string()));
}

// The printable margin: 5 mm at first, reached with Alt+R and set from the
// keyboard, remembered by the next window, and the job puts the label
// there.
void JanelaPrincipalTest::MargemLembradaEUsadaPeloJob() {
  test::TempDir pasta;
  const fs::path prova = pasta.Write("prova.pdf", test::OneLineExam(100, "Prova").Build());
  const fs::path saida = pasta.Path() / "margem.pdf";
  {
    TJanelaAberta janela(*FServidor);
    auto* margem = janela.operator()<QDoubleSpinBox>("cxSpinEditMargem");
    // These checks need the default margin to be in force when the test starts, which is why the
    // second half puts it back.
    QCOMPARE(margem->value(), app::kMargemPadraoMm);
    QCOMPARE(margem->minimum(), 0.0);
    QCOMPARE(margem->maximum(), app::kMargemMaximaMm);
    QTest::keyClick(&*janela, Qt::Key_R, Qt::AltModifier);
    QVERIFY(margem->hasFocus());
    // 8 typed over the 5, then a step up.
    QTest::keyClick(margem, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(margem, QStringLiteral("8"));
    // One step is half a millimetre: 8 becomes 8.5. The fraction also checks that the remembered
    // value is not rounded to a whole number.
    QTest::keyClick(margem, Qt::Key_Up);
    QCOMPARE(margem->value(), 8.5);
    Fotografa(*janela, QStringLiteral("janela-margem"));
    janela->close();
  }
  TJanelaAberta janela(*FServidor);
  auto* margem = janela.operator()<QDoubleSpinBox>("cxSpinEditMargem");
  // The later tests start from the default again.
  struct TVoltaAMargemPadrao {
    // The field belongs to the window. The guard is declared after the window, so its destructor
    // runs first, while the field still exists. It also runs when a failing check returns early
    // from the test.
    QDoubleSpinBox* Campo;
    ~TVoltaAMargemPadrao() { Campo->setValue(app::kMargemPadraoMm); }
  } voltaAMargemPadrao{margem};
  QCOMPARE(margem->value(), 8.5);
  EscolheTurmaPequena(janela);
  janela.operator()<ui::TGrade>("cxGridAlunosDaTurma")
      ->setCurrentIndex(janela.operator()<ui::TGrade>("cxGridAlunosDaTurma")->model()->index(0, 0));
  janela.operator()<QPushButton>("ButtonAdicionaUm")->click();
  TRoteiroDeDialogos roteiro;
  roteiro.Espera("QFileDialog", EscolheArquivo(prova));
  janela.operator()<QPushButton>("ButtonSelecionaPDF")->click();
  GeraESalva(*janela, roteiro, saida);
  // A failing QVERIFY inside GeraESalva returns from that helper alone, so the test has to ask for
  // the failure itself before it reads an output that may not exist.
  if (QTest::currentTestFailed()) return;
  // 8.5 mm is 24.09 pt from the top-left corner of the page.
  bool achou = false;
  // The default 5 mm would put the word near 14.17 pt, well outside both tolerances, so a job that
  // ignored the field would fail here.
  for (const test::WordBox& palavra : test::WordBoxes(saida.string(), 1)) {
    if (palavra.word != "Aluno:") continue;
    achou = true;
    QVERIFY2(std::abs(palavra.xMin - 24.09) < 1.5, qPrintable(QString::number(palavra.xMin)));
    QVERIFY2(std::abs(palavra.yMin - 24.09) < 3, qPrintable(QString::number(palavra.yMin)));
  }
  // Without this, a page with no "Aluno:" at all would pass, since the checks in the loop would
  // not run.
  QVERIFY(achou);
}

// Duplex-ready copies and one file per student, from their check boxes:
// the one-page exam gets a blank page after every copy but the last.
void JanelaPrincipalTest::FrenteEVersoEArquivoPorAluno() {
  TJanelaAberta janela(*FServidor);
  test::TempDir pasta;
  const fs::path saida = pasta.Path() / "turma.pdf";
  const fs::path porAluno = pasta.Path() / "alunos";
  // The folder has to exist before the dialog step chooses it; the job's files are listed from it
  // at the end.
  fs::create_directories(porAluno);
  EscolheTurmaPequena(janela);
  janela.operator()<QPushButton>("ButtonAdicionarTodosPares")->click();
  janela.operator()<QCheckBox>("cxCheckBoxFrenteEVerso")->setChecked(true);
  janela.operator()<QCheckBox>("cxCheckBoxArquivoPorAluno")->setChecked(true);
  janela.operator()<QCheckBox>("cxCheckBoxCompacto")->setChecked(false);
  TRoteiroDeDialogos roteiro;
  roteiro.Espera("QFileDialog", EscolheArquivo(kFixtures / "sample.pdf"));
  janela.operator()<QPushButton>("ButtonSelecionaPDF")->click();
  QSignalSpy terminou(&janela->Execucao(), &ui::TExecucaoEtiquetagem::Terminou);
  // The output file is asked for first and the folder second, and the script answers in that
  // order. Both dialogs are of the same class, so swapping the steps would give each the wrong
  // path.
  roteiro.Espera("QFileDialog", EscolheArquivo(saida));
  QString tituloDaPasta;
  roteiro.Espera("QFileDialog", [&](QWidget& dialogo) {
    tituloDaPasta = dialogo.windowTitle();
    EscolheArquivo(porAluno)(dialogo);
  });
  roteiro.EsperaMensagem();
  janela.operator()<QPushButton>("Button6")->click();
  QVERIFY(terminou.wait(120000));
  QTRY_VERIFY_WITH_TIMEOUT(roteiro.Concluido(), 10000);
  SemFalhas(roteiro);
  QCOMPARE(tituloDaPasta, QStringLiteral("Pasta dos arquivos por aluno"));
  // Álvaro Souza (5004) and álvaro Souza (5002): copy, blank, copy.
  const auto paginas = test::PageTexts(saida.string());
  QCOMPARE(static_cast<int>(paginas.size()), 3);
  QVERIFY(paginas[0].find("Aluno: 5004") != std::string::npos);
  // The extracted text of the blank page may still hold spaces, line feeds or a form feed, so the
  // test is that nothing else is there.
  QVERIFY(paginas[1].find_first_not_of(" \n\f") == std::string::npos);
  QVERIFY(paginas[2].find("Aluno: 5002") != std::string::npos);
  // Not compact: each copy has its own logo.
  QCOMPARE(ObjetosDeImagem(saida).size(), std::size_t{2});
  QStringList arquivos;
  for (const auto& arquivo : fs::directory_iterator(porAluno))
    arquivos << Q(arquivo.path().filename().string());
  // directory_iterator gives no fixed order, so the names are sorted before the comparison. The
  // leading 2 and 4 settle the order without comparing accented letters.
  arquivos.sort();
  QCOMPARE(arquivos, (QStringList{QStringLiteral("2 - álvaro Souza.pdf"),
                                  QStringLiteral("4 - Álvaro Souza.pdf")}));
}

// "Cancelar" while the job runs: it stops before its next copy, writes
// nothing, and an output that was already there stays as it was.
void JanelaPrincipalTest::CancelarNoMeioDoJob() {
  TJanelaAberta janela(*FServidor);
  test::TempDir pasta;
  const fs::path saida = pasta.Path() / "anterior.pdf";
  const std::string anterior = "o arquivo de antes";
  // The existing output has known content that is not a PDF, so the comparison at the end shows
  // whether even one byte was replaced.
  pasta.Write("anterior.pdf", anterior);
  EscolheTurmaPequena(janela);
  janela.operator()<QPushButton>("ButtonAdicionaTodos")->click();
  TRoteiroDeDialogos roteiro;
  roteiro.Espera("QFileDialog", EscolheArquivo(kFixtures / "sample.pdf"));
  janela.operator()<QPushButton>("ButtonSelecionaPDF")->click();

  // The job's first report holds its thread until the user has clicked, so
  // the click always lands before the first copy.
  QSemaphore clicou;
  // The exchange returns true once, so the first report alone waits on the semaphore, which starts
  // with nothing to acquire. Later reports pass straight through.
  std::atomic<bool> primeira{true};
  QObject::connect(
      &janela->Execucao(), &ui::TExecucaoEtiquetagem::Progresso, &janela->Execucao(),
      [&](int, int, int, const QString&) {
        // The direct connection runs this in the thread that emits the report, the job's. Queued
        // to the window's thread, the wait would block the very thread that has to click and
        // release it.
        if (primeira.exchange(false)) clicou.acquire();
      },
      Qt::DirectConnection);
  QSignalSpy terminou(&janela->Execucao(), &ui::TExecucaoEtiquetagem::Terminou);
  // Replacing the file is confirmed in the dialog.
  roteiro.Espera("QFileDialog", EscolheArquivo(saida));
  roteiro.Espera("QMessageBox", [](QWidget& caixa) {
    static_cast<QMessageBox&>(caixa).button(QMessageBox::Yes)->click();
  });
  QString titulo, texto;
  roteiro.EsperaMensagem(&titulo, &texto, QStringLiteral("cancelado"));
  janela.operator()<QPushButton>("Button6")->click();
  auto* cancelar = janela.operator()<QPushButton>("ButtonCancelar");
  QTRY_VERIFY_WITH_TIMEOUT(janela->JobEmExecucao(), 10000);
  QVERIFY(cancelar->isVisible() && cancelar->isEnabled());
  // The click must come before the release: the other way round, the job could make copies before
  // it learned of the cancellation.
  cancelar->click();
  clicou.release();
  QVERIFY(terminou.wait(120000));
  QTRY_VERIFY_WITH_TIMEOUT(roteiro.Concluido(), 10000);
  SemFalhas(roteiro);
  QCOMPARE(titulo, QStringLiteral("Aviso"));
  QCOMPARE(texto, QStringLiteral("Operação cancelada"));
  // Read in binary so that the bytes are compared as they are, with no translation of line
  // endings.
  std::ifstream lido(saida, std::ios::binary);
  QCOMPARE(std::string(std::istreambuf_iterator<char>(lido), {}), anterior);
  QVERIFY(!cancelar->isVisible());
  QVERIFY(janela.operator()<QPushButton>("Button6")->isEnabled());
}

void JanelaPrincipalTest::FalhaDoJobDeixaAJanelaUsavel() {
  TJanelaAberta janela(*FServidor);
  test::TempDir pasta;
  const fs::path origem = pasta.Path() / "prova.pdf";
  // Works on a copy because the test deletes its source, and the sample in the fixtures folder is
  // used by other tests.
  fs::copy_file(kFixtures / "sample.pdf", origem);
  const fs::path saida = pasta.Path() / "saida.pdf";
  EscolheTurmaPequena(janela);
  janela.operator()<QPushButton>("ButtonAdicionaTodos")->click();
  TRoteiroDeDialogos roteiro;
  roteiro.Espera("QFileDialog", EscolheArquivo(origem));
  janela.operator()<QPushButton>("ButtonSelecionaPDF")->click();
  // The source goes away after it was chosen.
  fs::remove(origem);

  QSignalSpy terminou(&janela->Execucao(), &ui::TExecucaoEtiquetagem::Terminou);
  roteiro.Espera("QFileDialog", EscolheArquivo(saida));
  QString titulo, texto, detalhes;
  // Handles the box itself instead of using EsperaMensagem, because the detailed text is needed as
  // well. It must accept the box, or the script would not let the window go on.
  roteiro.Espera("QMessageBox", [&](QWidget& caixa) {
    auto& mensagem = static_cast<QMessageBox&>(caixa);
    titulo = mensagem.windowTitle();
    texto = mensagem.text();
    detalhes = mensagem.detailedText();
    Fotografa(caixa, QStringLiteral("erro"));
    mensagem.accept();
  });
  janela.operator()<QPushButton>("Button6")->click();
  QVERIFY(terminou.wait(120000));
  QTRY_VERIFY_WITH_TIMEOUT(roteiro.Concluido(), 10000);
  SemFalhas(roteiro);
  // What happened and what to do, naming the output; the library's text
  // under "Detalhes".
  QCOMPARE(titulo, QStringLiteral("Erro"));
  QVERIFY2(
      texto.startsWith(QStringLiteral("Não foi possível gerar o PDF etiquetado \"saida.pdf\"")),
      qPrintable(texto));
  // The program's own opening is obtained by formatting an empty error. The details must start
  // with it and be longer, which proves that an error text follows without fixing its wording.
  const QString inicio = Q(app::TextoErro("")).replace('\r', '\n');
  QVERIFY2(detalhes.startsWith(inicio) && detalhes.size() > inicio.size(), qPrintable(detalhes));
  QVERIFY(!fs::exists(saida));
  // The source was removed and the output was to go in this same folder, so an empty folder shows
  // that the failed job left neither a partial output nor a temporary file there.
  QCOMPARE(std::distance(fs::directory_iterator(pasta.Path()), fs::directory_iterator{}), 0);
  // The window takes input again.
  QVERIFY(janela.operator()<QPushButton>("ButtonRemoveTodos")->isEnabled());
  // Uses the window once more after the failure: the five selected students return to the left
  // list in the server's order, so the selection was not lost.
  janela.operator()<QPushButton>("ButtonRemoveTodos")->click();
  QCOMPARE(Listas(janela), Esperado(kServidor, {}));
}

}  // namespace rotulix::test
