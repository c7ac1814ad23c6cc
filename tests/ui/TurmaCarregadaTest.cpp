#include "tests/ui/TurmaCarregadaTest.h"

#include <QDesktopServices>
#include <QLabel>
#include <QMessageBox>
#include <QSignalSpy>
#include <filesystem>
#include <set>

#include "app/ui/EditComBotao.h"
#include "app/ui/ExecucaoEtiquetagem.h"
#include "tests/support/OutsideJudges.h"
#include "tests/support/TempFiles.h"
#include "tests/ui/JanelaAberta.h"

namespace rotulix::test {

namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = ROTULIX_FIXTURES_DIR;

// The demo school: Ana teaches classes 1 (40 students) and 2 (36); class 3
// is João's. Subject 2 is Matemática.
constexpr const char* kTurma1 = "1º A - Ensino Médio - Manhã";
constexpr const char* kTurma2 = "1º B - Ensino Médio - Manhã";
constexpr const char* kMatematica = "Matemática";

// The main window signed in with an account of the test school.
struct TJanelaDe {
  std::unique_ptr<remote::TDataModulo> DataModulo;
  std::unique_ptr<TF_Rotulix> Janela;

  TJanelaDe(const TServidorDeTeste& servidor, const TContaDeTeste& conta)
      : DataModulo(DataModuloDe(servidor)), Janela(std::make_unique<TF_Rotulix>(*DataModulo)) {
    Janela->resize(1366, 768);
    Janela->show();
    TRoteiroDeDialogos roteiro;
    roteiro.Espera("rotulix::ui::TF_Login", [conta](QWidget& login) {
      Digita(Controle<QLineEdit>(login, "EditUsuario"), Q(conta.Login));
      Digita(Controle<QLineEdit>(login, "EditSenha"), Q(conta.Senha));
      ClicaDepois(Controle<QPushButton>(login, "btnLogin"));
    });
    if (!Janela->FormShow()) qFatal("a entrada de %s foi recusada", conta.Login);
    VoltaParaAJanela();
  }

  void VoltaParaAJanela() {
    Janela->activateWindow();
    if (!QTest::qWaitForWindowActive(Janela.get())) qFatal("a janela principal não ficou ativa");
  }
  template <typename T>
  T* operator()(const char* nome) {
    return Controle<T>(*Janela, nome);
  }
  QLineEdit* Turma() { return operator()<QLineEdit>("cxButtonEditTurma"); }
  QLineEdit* Disciplina() { return operator()<QLineEdit>("cxButtonEditDisciplina"); }
  ui::TGrade* Esquerda() { return operator()<ui::TGrade>("cxGridAlunosDaTurma"); }
  ui::TGrade* Direita() { return operator()<ui::TGrade>("cxGridSelecionados"); }
  QString Texto(const char* rotulo) { return operator()<QLabel>(rotulo)->text(); }
  void Clica(const char* botao) { operator()<QPushButton>(botao)->click(); }
  void Escolhe(const QString& turma, const QString& disciplina) {
    DigitaEAvanca(Turma(), turma);
    DigitaEAvanca(Disciplina(), disciplina);
  }
};

TRoteiroDeDialogos::TPasso EntraDeNovo(const TContaDeTeste& conta, QString* motivo = nullptr) {
  return [conta, motivo](QWidget& login) {
    if (motivo != nullptr) *motivo = Controle<QLabel>(login, "lblMotivo")->text();
    Digita(Controle<QLineEdit>(login, "EditSenha"), Q(conta.Senha));
    ClicaDepois(Controle<QPushButton>(login, "btnLogin"));
  };
}

TRoteiroDeDialogos::TPasso DesisteDeEntrar(QString* motivo, const QString& foto = {}) {
  return [motivo, foto](QWidget& login) {
    *motivo = Controle<QLabel>(login, "lblMotivo")->text();
    if (!foto.isEmpty()) Fotografa(login, foto);
    ClicaDepois(Controle<QPushButton>(login, "btnCancela"));
  };
}

// The two lists and their counters as the window shows them.
struct TListasVistas {
  int Esquerda, Direita;
  QString ContadorEsquerda, ContadorDireita;
  bool operator==(const TListasVistas&) const = default;
};
TListasVistas Vistas(TJanelaDe& janela) {
  return {janela.Esquerda()->model()->rowCount(), janela.Direita()->model()->rowCount(),
          janela.Texto("cxTotalAlunosDaTurma"), janela.Texto("cxTotalAlunosSelecionados")};
}
QString Descreve(const TListasVistas& v) {
  return QStringLiteral("%1 à esquerda (%2), %3 à direita (%4)")
      .arg(v.Esquerda)
      .arg(v.ContadorEsquerda)
      .arg(v.Direita)
      .arg(v.ContadorDireita);
}
QString Contador(int n) {
  return n == 0 ? QStringLiteral("0 Aluno") : QStringLiteral("%1 Aluno(s)").arg(n);
}
TListasVistas Listas(int esquerda, int direita) {
  return {esquerda, direita, Contador(esquerda), Contador(direita)};
}

}  // namespace

void TurmaCarregadaTest::initTestCase() {
  FServidor = std::make_unique<TServidorDeTeste>();
  AdicionaTurmaPequena(FServidor->Banco());
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &FVisualizador, "Abre");
}

void TurmaCarregadaTest::cleanupTestCase() {
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  FServidor.reset();
}

// Ana has class 2 with Matemática loaded; the session is lost (the server
// closed the idle connection, or restarted); she types class 1, gives up
// the sign-in, leaves the subject field, signs in when asked, adds everyone
// and generates. Class 2's description never reaches a student of class 1.
void TurmaCarregadaTest::SessaoPerdidaNaoDeixaATurmaAnterior_data() {
  QTest::addColumn<bool>("reinicia");
  QTest::newRow("o servidor fechou a conexão ociosa") << false;
  QTest::newRow("o servidor reiniciou") << true;
}

void TurmaCarregadaTest::SessaoPerdidaNaoDeixaATurmaAnterior() {
  QFETCH(bool, reinicia);
  TOpcoesDeTeste opcoes;
  if (!reinicia) opcoes.Argumentos = {"--idle-timeout", "1"};
  TServidorDeTeste servidor(opcoes);
  TJanelaDe janela(servidor, kAna);
  test::TempDir pasta;
  TRoteiroDeDialogos roteiro;
  if (reinicia) {
    // The PDF is chosen first: with the idle timeout every step after the
    // new sign-in must follow at once.
    roteiro.Espera("QFileDialog", EscolheArquivo(kFixtures / "sample.pdf"));
    janela.Clica("ButtonSelecionaPDF");
    SemFalhas(roteiro);
    janela.VoltaParaAJanela();
  }
  janela.Escolhe(QStringLiteral("2"), QStringLiteral("2"));
  QCOMPARE(janela.Texto("cxDBLabel1"), Q(kTurma2));
  QCOMPARE(Vistas(janela), Listas(36, 0));

  if (reinicia) {
    servidor.Para();
    servidor.Inicia();
  } else {
    QTest::qWait(2500);
    // The idle connection is closed by now. From here on the server keeps
    // idle connections, so that the steps after the new sign-in need not
    // beat a one-second timeout on a loaded machine.
    servidor.Para();
    servidor.TrocaArgumentos({});
    servidor.Inicia();
  }
  QString motivo, titulo, texto;
  roteiro.Espera("rotulix::ui::TF_Login",
                 DesisteDeEntrar(&motivo, QStringLiteral("turma-sessao-perdida")));
  roteiro.EsperaMensagem(&titulo, &texto, QStringLiteral("turma-nao-carregada"));
  DigitaEAvanca(janela.Turma(), QStringLiteral("1"));
  SemFalhas(roteiro);
  QVERIFY2(motivo.contains(QStringLiteral("senha")), qPrintable(motivo));
  QCOMPARE(titulo, QStringLiteral("Aviso"));
  QVERIFY2(texto.startsWith(QStringLiteral("A turma 1 não foi carregada")), qPrintable(texto));
  janela.VoltaParaAJanela();
  // Nothing of class 2 is left to add a student of class 1 under.
  QCOMPARE(janela.Texto("cxDBLabel1"), QString());
  QCOMPARE(janela.Texto("cxDBLabel2"), QString());
  QCOMPARE(Vistas(janela), Listas(0, 0));
  Fotografa(*janela.Janela, QStringLiteral("janela-turma-nao-carregada"));

  // Leaving the subject field loads the class typed, once signed in again.
  roteiro.Espera("rotulix::ui::TF_Login", EntraDeNovo(kAna));
  janela.Disciplina()->setFocus();
  QTest::keyClick(janela.Disciplina(), Qt::Key_Tab);
  janela.Clica("ButtonAdicionaTodos");
  SemFalhas(roteiro);
  QCOMPARE(janela.Texto("cxDBLabel1"), Q(kTurma1));
  QCOMPARE(janela.Texto("cxDBLabel2"), Q(kMatematica));
  QCOMPARE(Vistas(janela), Listas(0, 40));
  QCOMPARE(Coluna(janela.Direita(), 3), QStringList(40, Q(kTurma1)));
  if (!reinicia) return;

  const fs::path saida = pasta.Path() / "turma-1.pdf";
  GeraESalva(*janela.Janela, roteiro, saida);
  if (QTest::currentTestFailed()) return;
  const auto paginas = test::PageTexts(saida.string());
  QCOMPARE(static_cast<int>(paginas.size()), 40);
  for (const std::string& pagina : paginas) {
    QVERIFY2(Q(pagina).contains(QStringLiteral("Turma: ") + Q(kTurma1)), pagina.c_str());
    QVERIFY2(!Q(pagina).contains(Q(kTurma2)), pagina.c_str());
  }
}

// The class's description changes on the server after the students were
// added: the job stops before the save dialog, naming both, and writes
// nothing.
void TurmaCarregadaTest::TurmaTrocadaNoServidorParaOJob() {
  TServidorDeTeste servidor;
  AdicionaTurmaPequena(servidor.Banco());
  TJanelaDe janela(servidor, kSecretaria);
  test::TempDir pasta;
  janela.Escolhe(QString::number(kTurmaPequena), QString::number(kDisciplinaPequena));
  janela.Clica("ButtonAdicionaTodos");
  QCOMPARE(Vistas(janela), Listas(0, 5));
  TRoteiroDeDialogos roteiro;
  roteiro.Espera("QFileDialog", EscolheArquivo(kFixtures / "sample.pdf"));
  janela.Clica("ButtonSelecionaPDF");
  SemFalhas(roteiro);
  const char* kNovaDescricao = "9º ano B - Tarde";
  ExecutaNoBanco(servidor.Banco(), std::string("UPDATE turmas SET descricao = '") + kNovaDescricao +
                                       "' WHERE id_turma = 900;");

  QSignalSpy progresso(&janela.Janela->Execucao(), &ui::TExecucaoEtiquetagem::Progresso);
  QString titulo, texto;
  roteiro.EsperaMensagem(&titulo, &texto, QStringLiteral("turma-trocada"));
  janela.Clica("Button6");
  SemFalhas(roteiro);
  QCOMPARE(titulo, QStringLiteral("Turma trocada"));
  QVERIFY2(texto.contains(QStringLiteral("\"Turma: ") + Q(kDescricaoTurmaPequena)) &&
               texto.contains(QStringLiteral("\"Turma: ") + Q(kNovaDescricao)) &&
               texto.contains(QStringLiteral("Nada foi gravado")),
           qPrintable(texto));
  QVERIFY(!janela.Janela->JobEmExecucao());
  QCOMPARE(progresso.count(), 0);
  QVERIFY(fs::is_empty(pasta.Path()));
}

// Twenty students chosen with "Impar"; the server goes away and ">>" fails
// (the sign-in it asks for is given up): both lists and counters stay. Once
// the server is back, ">>" adds the other twenty.
void TurmaCarregadaTest::SelecaoSobreviveAUmaChamadaQueFalhou() {
  TServidorDeTeste servidor;
  TJanelaDe janela(servidor, kAna);
  janela.Escolhe(QStringLiteral("1"), QStringLiteral("2"));
  janela.Clica("ButtonAdicionarTodosImpares");
  QCOMPARE(Vistas(janela), Listas(20, 20));
  const QStringList selecionados = Coluna(janela.Direita(), 1);

  servidor.Para();
  TRoteiroDeDialogos roteiro;
  QString motivo;
  roteiro.Espera("rotulix::ui::TF_Login", DesisteDeEntrar(&motivo));
  janela.Clica("ButtonAdicionaTodos");
  SemFalhas(roteiro);
  QVERIFY2(motivo.contains(QStringLiteral("conexão")), qPrintable(motivo));
  janela.VoltaParaAJanela();
  QCOMPARE(Vistas(janela), Listas(20, 20));
  QCOMPARE(Coluna(janela.Direita(), 1), selecionados);
  Fotografa(*janela.Janela, QStringLiteral("selecao-depois-da-falha"));

  servidor.Inicia();
  roteiro.Espera("rotulix::ui::TF_Login", EntraDeNovo(kAna));
  janela.Clica("ButtonAdicionaTodos");
  SemFalhas(roteiro);
  QCOMPARE(Vistas(janela), Listas(0, 40));
  const QStringList todos = Coluna(janela.Direita(), 1);
  QCOMPARE(static_cast<int>(std::set<QString>(todos.begin(), todos.end()).size()), 40);
}

// Over a selection, ">>", "Impar" and "Par" add (nobody twice); "<<"
// empties it. The small class, in the server's order: 5001, 5002, O'5003,
// 5004, 5005.
void TurmaCarregadaTest::BotoesDeAdicionarSomamASelecao() {
  TJanelaDe janela(*FServidor, kSecretaria);
  janela.Escolhe(QString::number(kTurmaPequena), QString::number(kDisciplinaPequena));
  const auto clica = [&janela](const char* botao) {
    return [&janela, botao] { janela.Clica(botao); };
  };
  const auto marca = [&janela](QList<int> linhas) {
    return [&janela, linhas] {
      MarcaLinhas(janela.Esquerda(), linhas);
      janela.Clica("ButtonAdicionaApenasSelecionados");
    };
  };
  struct TPasso {
    const char* Descricao;
    std::function<void()> Acao;
    QStringList Direita;  // the RMs selected, in the list's (name) order
  };
  const std::vector<TPasso> passos = {
      {"# a 2ª linha (5002)", marca({1}), {"5002"}},
      {"Impar soma a 1ª, 3ª e 5ª",
       clica("ButtonAdicionarTodosImpares"),
       {"5005", "5002", "O'5003", "5001"}},
      {"Par soma a 4ª, a 2ª não duas vezes",
       clica("ButtonAdicionarTodosPares"),
       {"5005", "5004", "5002", "O'5003", "5001"}},
      {"<< esvazia", clica("ButtonRemoveTodos"), {}},
      {"# a 1ª e a 4ª (5001, 5004)", marca({0, 3}), {"5004", "5001"}},
      {">> soma as outras três",
       clica("ButtonAdicionaTodos"),
       {"5005", "5004", "5002", "O'5003", "5001"}},
      {"<< esvazia de novo", clica("ButtonRemoveTodos"), {}},
      {"Par com a seleção vazia: 2ª e 4ª", clica("ButtonAdicionarTodosPares"), {"5004", "5002"}},
  };
  for (const TPasso& passo : passos) {
    passo.Acao();
    const QStringList direita = Coluna(janela.Direita(), 1);
    QVERIFY2(direita == passo.Direita,
             qPrintable(Q(passo.Descricao) + QStringLiteral(": ") + direita.join(',')));
    const int n = static_cast<int>(passo.Direita.size());
    QVERIFY2(Vistas(janela) == Listas(5 - n, n),
             qPrintable(Q(passo.Descricao) + QStringLiteral(": ") + Descreve(Vistas(janela))));
  }
}

// Ana, with class 2 and Matemática loaded, types a class code and presses
// Enter: only a class of hers loads; anything else says which code was not
// found and leaves no list.
void TurmaCarregadaTest::CampoTurma_data() {
  QTest::addColumn<QString>("codigo");
  QTest::addColumn<QString>("descricao");  // empty when not found
  QTest::addColumn<int>("alunos");
  QTest::newRow("um nome em vez do código") << QStringLiteral("1º A") << QString() << 0;
  QTest::newRow("um código com letras") << QStringLiteral("1a") << QString() << 0;
  QTest::newRow("um código que não existe") << QStringLiteral("99") << QString() << 0;
  QTest::newRow("a turma de outro professor") << QStringLiteral("3") << QString() << 0;
  QTest::newRow("uma turma dela") << QStringLiteral("1") << Q(kTurma1) << 40;
}

void TurmaCarregadaTest::CampoTurma() {
  QFETCH(QString, codigo);
  QFETCH(QString, descricao);
  QFETCH(int, alunos);
  TJanelaDe janela(*FServidor, kAna);
  janela.Escolhe(QStringLiteral("2"), QStringLiteral("2"));
  QCOMPARE(Vistas(janela), Listas(36, 0));
  TRoteiroDeDialogos roteiro;
  QString titulo, texto;
  if (descricao.isEmpty()) {
    roteiro.EsperaMensagem(
        &titulo, &texto,
        codigo == QStringLiteral("3") ? QStringLiteral("turma-nao-encontrada") : QString());
  }
  DigitaEAvanca(janela.Turma(), codigo);
  SemFalhas(roteiro);
  janela.VoltaParaAJanela();
  QCOMPARE(janela.Texto("cxDBLabel1"), descricao);
  QCOMPARE(Vistas(janela), Listas(alunos, 0));
  if (descricao.isEmpty()) {
    QCOMPARE(titulo, QStringLiteral("Aviso"));
    QVERIFY2(texto.startsWith(QStringLiteral("Turma %1 não encontrada\n").arg(codigo)),
             qPrintable(texto));
    QCOMPARE(janela.Texto("cxDBLabel2"), QString());
  } else {
    QCOMPARE(janela.Texto("cxDBLabel2"), Q(kMatematica));
  }
}

}  // namespace rotulix::test
