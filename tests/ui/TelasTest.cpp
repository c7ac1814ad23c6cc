/*
 * Opens dialogs over the program's main window, or the class list dialog with no owner, and
 * measures them against the primary screen. A scripted step is queued first, then the action that
 * opens the dialog runs; the step works inside that dialog's own event loop, where it measures,
 * photographs and closes it. Findings are gathered as text in a list shared with the step and
 * judged only after the dialog has closed, so one failure reports several problems at once. The
 * last test measures the selected students' list directly, by column positions and by the pixels
 * drawn. The cases share one test server, while the stored settings are wiped before each.
 */
#include "tests/ui/TelasTest.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <functional>

#include "app/job/ErroExplicado.h"
#include "app/ui/CabeNaTela.h"
#include "app/ui/EditComBotao.h"
#include "app/ui/FormListaDeAlunos.h"
#include "app/ui/FormLogin.h"
#include "app/ui/Mensagens.h"
#include "app/ui/Sessao.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempFiles.h"
#include "tests/ui/JanelaAberta.h"

namespace rotulix::test {

namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = ROTULIX_FIXTURES_DIR;
// These codes are typed as text into the class and subject fields, so they must exist in the test
// server's data, and the description below must match the one the server gives for this class.
constexpr int kTurmaDemo = 1;
constexpr int kDisciplinaDemo = 2;
constexpr const char* kDescricaoTurmaDemo = "1º A - Ensino Médio - Manhã";

QRect Disponivel() {
  return QGuiApplication::primaryScreen()->availableGeometry();
}

// Heads the failure messages, because the same test can pass on one screen and fail on another.
// The size is the available area in logical pixels, not the panel's physical resolution.
QString OndeEstamos() {
  const QRect tela = Disponivel();
  return QStringLiteral("tela %1x%2 à escala %3")
      .arg(tela.width())
      .arg(tela.height())
      .arg(QGuiApplication::primaryScreen()->devicePixelRatio());
}

// Position and then size, for example "10,20 300x200".
QString Texto(const QRect& r) {
  return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The part of a control its window shows: its rectangle cut by every
// parent's, in the window's coordinates.
QRect PartoVisivel(const QWidget& controle) {
  // Starts from the whole rectangle, and each parent can only shrink it: a control 40 high at y
  // 580 in a window 600 high ends up 20 high. Siblings drawn on top are not taken into account.
  QRect visivel(controle.mapTo(controle.window(), QPoint(0, 0)), controle.size());
  for (const QWidget* pai = controle.parentWidget(); pai != nullptr; pai = pai->parentWidget()) {
    visivel &= QRect(pai->mapTo(controle.window(), QPoint(0, 0)), pai->size());
    // A dialog's parent is its owner window, so the walk must end at the dialog itself. Going on
    // would cut the control by a window that does not contain it, and mapTo() accepts only an
    // ancestor as its target.
    if (pai->isWindow()) break;
  }
  return visivel;
}

// Controls in a scrolled area may rightly be cut, so the caller leaves them out. Tables and lists
// derive from QAbstractScrollArea, not QScrollArea, and so do not count as scrolled areas here.
bool DentroDeRolagem(const QWidget& controle) {
  for (const QWidget* pai = controle.parentWidget(); pai != nullptr && !pai->isWindow();
       pai = pai->parentWidget()) {
    if (qobject_cast<const QScrollArea*>(pai) != nullptr) return true;
  }
  return false;
}

// The dialog lies within the screen's available area, title bar
// included, over its owner as far as the screen allows; each control it
// shows outside a scrolled area is whole in it.
QStringList ForaDaTela(QWidget& dialogo, bool sobreODono = true) {
  QStringList problemas;
  const QRect disponivel = Disponivel();
  // Problems are added to the list rather than asserted: this runs inside the dialog's event loop,
  // and the step still has to reach the line that closes the dialog.
  if (!disponivel.contains(dialogo.frameGeometry()))
    problemas << QStringLiteral("%1 em %2 (disponível %3)")
                     .arg(dialogo.windowTitle(), Texto(dialogo.frameGeometry()), Texto(disponivel));
  // Over its owner, as far as the screen allows.
  const QWidget* dono = dialogo.parentWidget() ? dialogo.parentWidget()->window() : nullptr;
  if (sobreODono && dono != nullptr) {
    // The expected place is this same frame centred on the owner and then passed through the
    // program's own CabeNaTela(), so an owner near a screen edge does not count against the
    // dialog.
    QRect centrado = dialogo.frameGeometry();
    centrado.moveCenter(dono->frameGeometry().center());
    const QPoint esperado = ui::CabeNaTela(centrado, disponivel).center();
    // The Manhattan length adds both offsets: 25 px across and 15 down make 40 and pass, 25 and 16
    // do not.
    if ((dialogo.frameGeometry().center() - esperado).manhattanLength() > 40)
      problemas << QStringLiteral("%1 fora do centro da janela: %2, esperado perto de %3,%4")
                       .arg(dialogo.windowTitle(), Texto(dialogo.frameGeometry()))
                       .arg(esperado.x())
                       .arg(esperado.y());
  }
  const auto controles = dialogo.findChildren<QWidget*>();
  for (QWidget* controle : controles) {
    // Only what the user clicks, types in or picks from is measured; a cut label goes unreported.
    const bool conta = qobject_cast<QAbstractButton*>(controle) ||
                       qobject_cast<QLineEdit*>(controle) ||
                       qobject_cast<QAbstractItemView*>(controle);
    if (!conta || !controle->isVisibleTo(&dialogo) || DentroDeRolagem(*controle)) continue;
    // A cell editor's parent is the view's viewport, whose parent is the view, hence the two steps
    // up.
    if (controle->parentWidget() &&
        qobject_cast<QAbstractItemView*>(controle->parentWidget()->parentWidget()))
      continue;  // a view's own editors and corner buttons
    // In the dialog's coordinates, which are also those of PartoVisivel() because the dialog is
    // the controls' window. That makes the two rectangles comparable.
    const QRect inteiro(controle->mapTo(&dialogo, QPoint(0, 0)), controle->size());
    if (PartoVisivel(*controle) != inteiro)
      problemas << QStringLiteral("%1 \"%2\" cortado: %3 de %4")
                       .arg(QString::fromLatin1(controle->metaObject()->className()),
                            controle->objectName().isEmpty() ? controle->accessibleName()
                                                             : controle->objectName(),
                            Texto(PartoVisivel(*controle)), Texto(inteiro));
  }
  return problemas;
}

// A picture of the whole screen as the user sees it: the desktop's
// panels' area dark, the owner window and the dialog where they are.
void FotografaNaTela(QWidget& dialogo, const QString& nome) {
  const QByteArray pasta = qgetenv("ROTULIX_SCREENSHOTS");
  // Without the folder set no picture is taken, and the checks run just the same.
  if (pasta.isEmpty()) return;
  const QScreen* tela = QGuiApplication::primaryScreen();
  const qreal escala = tela->devicePixelRatio();
  // The image is sized in device pixels, then told its ratio before the painter starts, so the
  // drawing below can use logical coordinates. A 960x540 screen at scale 2 gives a 1920x1080
  // image.
  QImage imagem(tela->geometry().size() * escala, QImage::Format_RGB32);
  imagem.setDevicePixelRatio(escala);
  imagem.fill(QColor(40, 40, 40));
  QPainter pintor(&imagem);
  // Screen coordinates serve directly as image coordinates here and below, which holds while the
  // primary screen starts at 0,0.
  pintor.fillRect(tela->availableGeometry(), QColor(90, 110, 130));
  if (QWidget* dono = dialogo.parentWidget() ? dialogo.parentWidget()->window() : nullptr)
    pintor.drawPixmap(dono->geometry().topLeft(), dono->grab());
  // grab() has the window's contents without its frame. Filling the frame's rectangle first leaves
  // the title bar as a grey band, and drawing after the owner puts the dialog on top.
  pintor.fillRect(dialogo.frameGeometry(), QColor(60, 60, 60));
  pintor.drawPixmap(dialogo.geometry().topLeft(), dialogo.grab());
  pintor.end();
  QDir().mkpath(QString::fromLocal8Bit(pasta));
  imagem.save(QDir(QString::fromLocal8Bit(pasta)).filePath(nome + QStringLiteral(".png")));
}

// Checks the dialog on the screen, photographs it, and closes it.
TRoteiroDeDialogos::TPasso Confere(QStringList& problemas, const QString& foto) {
  // The step runs later, from the dialog's event loop: the list is held by reference and must
  // outlive the script, while the picture's name is copied.
  return [&problemas, foto](QWidget& janela) {
    problemas << ForaDaTela(janela);
    FotografaNaTela(janela, foto);
    if (auto* caixa = qobject_cast<QMessageBox*>(&janela)) {
      // Gives the box No as its result whichever buttons it has, so a question is not answered
      // with a yes.
      caixa->done(QMessageBox::No);
    } else {
      static_cast<QDialog&>(janela).reject();
    }
  };
}

// In each branch the step is queued before the opening call, since exec() does not return until
// something closes the dialog. A name without a branch opens nothing and expects nothing, so the
// names must match those in DialogosCabem_data().
void AbreAPartirDaJanela(TJanelaAberta& janela, const QString& caso, QStringList& problemas) {
  const QString foto = QStringLiteral("tela-") + caso;
  TRoteiroDeDialogos roteiro;
  QWidget* dono = &*janela;
  if (caso == QStringLiteral("consulta-turmas")) {
    roteiro.Espera("rotulix::ui::TC_ConsultaPadrao", Confere(problemas, foto));
    janela.operator()<ui::TEditComBotao>("cxButtonEditTurma")->Botao()->click();
  } else if (caso == QStringLiteral("consulta-disciplinas")) {
    DigitaEAvanca(janela.operator()<QLineEdit>("cxButtonEditTurma"), QString::number(kTurmaDemo));
    roteiro.Espera("rotulix::ui::TC_ConsultaPadrao", Confere(problemas, foto));
    janela.operator()<ui::TEditComBotao>("cxButtonEditDisciplina")->Botao()->click();
  } else if (caso == QStringLiteral("entrada")) {
    roteiro.Espera("rotulix::ui::TF_Login", Confere(problemas, foto));
    ui::TF_Login(*janela.DataModulo, dono).exec();
  } else if (caso == QStringLiteral("nova-entrada")) {
    roteiro.Espera("rotulix::ui::TF_Login", Confere(problemas, foto));
    ui::EntraDeNovo(dono, *janela.DataModulo,
                    QStringLiteral("A sessão com o servidor terminou. Digite a senha para "
                                   "continuar."));
  } else if (caso == QStringLiteral("lista-de-alunos")) {
    roteiro.Espera("rotulix::ui::TF_ListaDeAlunos", Confere(problemas, foto));
    ui::TF_ListaDeAlunos(dono).exec();
  } else if (caso == QStringLiteral("arquivo-e-senha")) {
    test::TempDir pasta;
    const fs::path protegido = pasta.Path() / "protegida.pdf";
    // The copy needs a password to open, which is what brings up the second dialog. A failed
    // QCOMPARE returns from this helper only, so the caller has to check for the failure itself.
    QCOMPARE(test::RunCommand("qpdf --encrypt aluno dono 256 -- " +
                              test::ShellQuote((kFixtures / "sample.pdf").string()) + " " +
                              test::ShellQuote(protegido.string()))
                 .exitCode,
             0);
    // Confere() would cancel the dialog; here the file has to be chosen for the password request
    // to follow. The choice comes last, after the measuring and the picture.
    roteiro.Espera("QFileDialog", [&problemas, foto, protegido](QWidget& dialogo) {
      problemas << ForaDaTela(dialogo);
      FotografaNaTela(dialogo, foto + QStringLiteral("-arquivo"));
      EscolheArquivo(protegido)(dialogo);
    });
    roteiro.Espera("QInputDialog", Confere(problemas, foto + QStringLiteral("-senha")));
    janela.operator()<QPushButton>("ButtonSelecionaPDF")->click();
  } else if (caso == QStringLiteral("mensagem-com-detalhes")) {
    roteiro.Espera("QMessageBox", [&problemas, foto](QWidget& dialogo) {
      // The details shown, as the teacher opens them.
      for (auto* botao : dialogo.findChildren<QAbstractButton*>()) {
        // QMessageBox gives its own details button the action role, so this finds it without
        // depending on its translated caption.
        if (static_cast<QMessageBox&>(dialogo).buttonRole(botao) == QMessageBox::ActionRole)
          botao->click();
      }
      // Opened, the details grow the box downwards from where it was.
      problemas << ForaDaTela(dialogo, false);
      FotografaNaTela(dialogo, foto);
      static_cast<QDialog&>(dialogo).reject();
    });
    ui::MostraErroPadrao(
        dono, app::EErroExplicado(
                  "A lista de alunos \"3B.csv\" não pode ser usada: corrija-a "
                  "na planilha e salve-a de novo como CSV.",
                  QStringLiteral("linha %1: o RM está vazio\n").repeated(60).arg(7).toStdString()));
  } else if (caso == QStringLiteral("pergunta")) {
    roteiro.Espera("QMessageBox", Confere(problemas, foto));
    ui::PerguntaGerarAssimMesmo(
        dono, QStringLiteral("PerguntaDeTeste"), QStringLiteral("Turmas misturadas"),
        QStringLiteral("A seleção tem alunos de mais de uma turma ou disciplina:\r") +
            QStringLiteral("1º A - Ensino Médio - Manhã / Matemática: 40 alunos\r").repeated(4));
  } else if (caso == QStringLiteral("mensagem-longa")) {
    // A message as long as a selection of every class of a school would make.
    roteiro.Espera("QMessageBox", Confere(problemas, foto));
    QString texto = QStringLiteral("A seleção tem alunos de mais de uma turma ou disciplina:");
    for (int turma = 1; turma <= 60; ++turma)
      texto +=
          QStringLiteral("\r%1º ano - Ensino Médio - Manhã / Matemática: 38 alunos").arg(turma);
    ui::MostraMensagem(dono, texto, QStringLiteral("Atenção"), QMessageBox::Warning);
  }
  // Runs the event loop until the queued steps are used up. A dialog that never opened leaves its
  // step in the queue and fails here after ten seconds.
  QTRY_VERIFY_WITH_TIMEOUT(roteiro.Concluido(), 10000);
  SemFalhas(roteiro);
}

}  // namespace

void TelasTest::initTestCase() {
  FServidor = std::make_unique<TServidorDeTeste>();
}

void TelasTest::cleanupTestCase() {
  FServidor.reset();
}

// Each case starts from no remembered window or columns.
void TelasTest::init() {
  // Erases the whole store selected by the application's organization and name, so those must not
  // be the ones of a real installation.
  QSettings().clear();
}

void TelasTest::DialogosCabem_data() {
  QTest::addColumn<QString>("caso");
  for (const char* caso :
       {"consulta-turmas", "consulta-disciplinas", "entrada", "nova-entrada", "lista-de-alunos",
        "arquivo-e-senha", "mensagem-com-detalhes", "pergunta", "mensagem-longa"}) {
    // The name serves as the row's title, as the branch to take and as part of the picture's file
    // name.
    QTest::newRow(caso) << QString::fromUtf8(caso);
  }
}

// Each dialog opened from the window the program shows (maximized, the
// first time), as the teacher opens it.
void TelasTest::DialogosCabem() {
  QFETCH(QString, caso);
  TJanelaAberta janela(*FServidor, true);
  QStringList problemas;
  AbreAPartirDaJanela(janela, caso, problemas);
  // A failure inside the helper ends only the helper. Without this the test would go on to judge
  // an incomplete list.
  if (QTest::currentTestFailed()) return;
  QVERIFY2(problemas.isEmpty(), qPrintable(OndeEstamos() + ": " + problemas.join('\n')));
}

// With a font too large for the screen (a desktop set to large text), the
// class list dialog keeps within the screen and scrolls: its last button is
// reached by scrolling and then whole in the dialog.
void TelasTest::ConteudoMaiorQueATelaRola() {
  ui::TF_ListaDeAlunos lista;
  // Integer division: 600 px of available height give a 66 px font. The dialog has no owner, so
  // ForaDaTela() skips the centring check.
  lista.setStyleSheet(QStringLiteral("* { font-size: %1px; }").arg(Disponivel().height() / 9));
  QStringList problemas;
  TRoteiroDeDialogos roteiro;
  roteiro.Espera("rotulix::ui::TF_ListaDeAlunos", [&problemas](QWidget& dialogo) {
    problemas << ForaDaTela(dialogo);
    auto* area = dialogo.findChild<QScrollArea*>();
    auto* continuar = Controle<QPushButton>(dialogo, "btnContinuar");
    if (area == nullptr) {
      problemas << QStringLiteral("sem rolagem");
    } else {
      // ForaDaTela() passes over controls in a scrolled area, so the button is measured here. Its
      // position has to be read after scrolling, because scrolling moves it.
      area->ensureWidgetVisible(continuar);
      const QRect inteiro(continuar->mapTo(&dialogo, QPoint(0, 0)), continuar->size());
      if (PartoVisivel(*continuar) != inteiro)
        problemas << QStringLiteral("Continuar não aparece rolando: ") +
                         Texto(PartoVisivel(*continuar));
    }
    FotografaNaTela(dialogo, QStringLiteral("tela-lista-de-alunos-letra-grande"));
    // Reached with or without a scrolled area, since exec() below returns only once the dialog is
    // closed.
    static_cast<QDialog&>(dialogo).reject();
  });
  lista.exec();
  SemFalhas(roteiro);
  QVERIFY2(problemas.isEmpty(), qPrintable(OndeEstamos() + ": " + problemas.join('\n')));
}

void TelasTest::TurmaEDisciplinaDosSelecionadosAVista_data() {
  QTest::addColumn<bool>("colunasAntigas");
  QTest::addColumn<bool>("janelaMinima");
  QTest::newRow("janela maximizada") << false << false;
  QTest::newRow("janela no tamanho mínimo") << false << true;
  // Widths a former version saved: the list was wider than the window.
  QTest::newRow("larguras guardadas por uma versão anterior") << true << false;
}

// A whole class selected: no horizontal scroll bar, the line and the RM
// whole, the Turma and Disciplina columns within the list with their text
// drawn there (what does not fit ends in "…", the tooltip has it whole);
// widening the name column by hand keeps them in sight.
void TelasTest::TurmaEDisciplinaDosSelecionadosAVista() {
  QFETCH(bool, colunasAntigas);
  QFETCH(bool, janelaMinima);
  if (colunasAntigas) {
    // No rows are needed: the saved header state describes only the columns.
    QStandardItemModel modelo(0, 5);
    QTableView antiga;
    antiga.setModel(&modelo);
    for (const auto& [coluna, largura] : {std::pair{0, 60}, {1, 100}, {2, 260}, {3, 160}})
      antiga.setColumnWidth(coluna, largura);
    antiga.horizontalHeader()->setStretchLastSection(true);
    // The widths must be stored before the window is created, so that it starts with them. The
    // first four columns alone add up to 580 px.
    QSettings().setValue(QStringLiteral("janela/colunasSelecionados"),
                         antiga.horizontalHeader()->saveState());
  }
  TJanelaAberta janela(*FServidor, true);
  if (janelaMinima) {
    janela->showNormal();
    janela->resize(janela->minimumSize());
    // The window system may apply the new size later, and measuring before that would use the old
    // width.
    QTRY_COMPARE(janela->size(), janela->minimumSize());
  }
  DigitaEAvanca(janela.operator()<QLineEdit>("cxButtonEditTurma"), QString::number(kTurmaDemo));
  DigitaEAvanca(janela.operator()<QLineEdit>("cxButtonEditDisciplina"),
                QString::number(kDisciplinaDemo));
  janela.operator()<QPushButton>("ButtonAdicionaTodos")->click();
  auto* grade = janela.operator()<ui::TGrade>("cxGridSelecionados");
  QTRY_VERIFY(grade->model()->rowCount() > 0);
  // The tooltip must carry the full description even where the cell shows it shortened.
  QCOMPARE(grade->model()->index(0, 3).data(Qt::ToolTipRole).toString(), Q(kDescricaoTurmaDemo));

  // Run once as the window opens and again after the name column is widened. The QVERIFY2 at its
  // end returns from the lambda only, so the test must look at currentTestFailed() before going
  // on.
  const auto confere = [&](const QString& quando) {
    QStringList problemas;
    const int largura = grade->viewport()->width();
    if (grade->horizontalScrollBar()->isVisible())
      problemas << QStringLiteral("barra de rolagem horizontal à vista");
    // The line and the RM are never cut.
    for (int coluna : {0, 1}) {
      for (const QString& texto : Coluna(grade, coluna)) {
        // Leaves 4 px for margins: a text 30 px wide needs a column of at least 34.
        if (grade->fontMetrics().horizontalAdvance(texto) + 4 > grade->columnWidth(coluna))
          problemas << QStringLiteral("\"%1\" cortado em %2 px")
                           .arg(texto)
                           .arg(grade->columnWidth(coluna));
      }
    }
    const QImage imagem = grade->viewport()->grab().toImage();
    const QRect linha0 = grade->visualRect(grade->model()->index(0, 0));
    for (int coluna : {3, 4}) {
      // Positions are relative to the viewport, so a column scrolled off to the left starts below
      // zero. The end is exclusive: 700 plus 200 still fits a viewport of 900.
      const int inicio = grade->columnViewportPosition(coluna);
      const int fim = inicio + grade->columnWidth(coluna);
      const QString cabecalho = grade->model()->headerData(coluna, Qt::Horizontal).toString();
      if (inicio < 0 || fim > largura)
        problemas << QStringLiteral("%1 fora da lista: %2..%3 de %4")
                         .arg(cabecalho)
                         .arg(inicio)
                         .arg(fim)
                         .arg(largura);
      if (grade->columnWidth(coluna) < grade->fontMetrics().horizontalAdvance(cabecalho))
        problemas << QStringLiteral("%1 estreita demais: %2")
                         .arg(cabecalho)
                         .arg(grade->columnWidth(coluna));
      // The cell's text is drawn: pixels darker than the row's background.
      const qreal escala = imagem.devicePixelRatio();
      // Sampled 2 px inside the cell's corner, where no text is expected. Pixel lookups use device
      // pixels, hence the scale.
      const QColor fundo = imagem.pixelColor(QPoint(inicio + 2, linha0.top() + 2) * escala);
      int escuros = 0;
      // Only the part within the viewport is scanned: a column from 700 to 950 in a viewport of
      // 900, at scale 2, covers x from 1400 to 1799.
      for (int x = std::max(0, inicio) * escala; x < std::min(fim, largura) * escala; ++x) {
        for (int y = linha0.top() * escala; y < linha0.bottom() * escala; ++y) {
          // On a white background, lightness 255, a pixel counts when it is below 195. This relies
          // on dark text over a lighter row.
          if (imagem.pixelColor(x, y).lightness() + 60 < fundo.lightness()) ++escuros;
        }
      }
      if (escuros < 20) problemas << QStringLiteral("%1 sem texto à vista").arg(cabecalho);
    }
    QVERIFY2(problemas.isEmpty(), qPrintable(OndeEstamos() + QStringLiteral(", ") + quando + ": " +
                                             problemas.join('\n')));
  };
  const QString foto =
      QStringLiteral("tela-selecionados-") + (colunasAntigas ? QStringLiteral("colunas-antigas")
                                              : janelaMinima ? QStringLiteral("janela-minima")
                                                             : QStringLiteral("maximizada"));
  // Taken before the check, so a failing run still leaves its picture.
  Fotografa(*janela, foto);
  confere(QStringLiteral("ao abrir"));
  if (QTest::currentTestFailed()) return;

  // The teacher widens the name column by hand, as far as it goes.
  grade->horizontalHeader()->resizeSection(2, grade->columnWidth(2) + 400);
  Fotografa(*janela, foto + QStringLiteral("-nome-alargado"));
  confere(QStringLiteral("com a coluna Nome alargada"));
}

}  // namespace rotulix::test
