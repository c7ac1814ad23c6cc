#include "app/ui/FormRotulix.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <stdexcept>
#include <utility>

#include "app/job/ConteudoSobAEtiqueta.h"
#include "app/job/Etiquetagem.h"
#include "app/job/FalhaExplicada.h"
#include "app/job/LayoutDaEtiqueta.h"
#include "app/job/NomeDeArquivoSeguro.h"
#include "app/job/VerificacaoDaOrigem.h"
#include "app/selecao/ConferenciaDasTurmas.h"
#include "app/ui/CabeNaTela.h"
#include "app/ui/ConsultaDisciplinasTurmas.h"
#include "app/ui/ConsultaTurmas.h"
#include "app/ui/CoresDaJanela.h"
#include "app/ui/DialogoDePasta.h"
#include "app/ui/EditComBotao.h"
#include "app/ui/ExecucaoEtiquetagem.h"
#include "app/ui/FormLogin.h"
#include "app/ui/Grade.h"
#include "app/ui/Mensagens.h"
#include "app/ui/ModeloDataSet.h"
#include "app/ui/ModeloSelecionados.h"
#include "app/ui/PreVisualizacaoTeclas.h"
#include "app/ui/Sessao.h"
#include "app/ui/Versao.h"
#include "remote/DataModulo.h"

namespace rotulix::ui {

namespace {

constexpr const char* kChavePastaPdf = "dialogos/pastaPdf";
constexpr const char* kChavePastaSaida = "dialogos/pastaSaida";
constexpr const char* kChaveGeometria = "janela/geometria";
constexpr const char* kChaveColunasAlunos = "janela/colunasAlunosDaTurma";
constexpr const char* kChaveColunasSelecionados = "janela/colunasSelecionados";
constexpr const char* kChaveMargem = "opcoes/margemMm";
// The class and subject last loaded, and by whom: they are loaded again
// when the same user signs in.
constexpr const char* kChaveUsuarioDaEscolha = "escolha/usuario";
constexpr const char* kChaveTurma = "escolha/turma";
constexpr const char* kChaveDisciplina = "escolha/disciplina";

// A step's number; Alt with the number takes the focus to the step's
// first control.
QLabel* RotuloPasso(const char* texto, QWidget* pai, QWidget* controle = nullptr) {
  auto* rotulo = new QLabel(QString::fromUtf8(texto), pai);
  rotulo->setStyleSheet(QStringLiteral("color: %1; font-weight: bold; font-size: 15px;")
                            .arg(QString::fromUtf8(kCorDosPassos)));
  if (controle != nullptr) rotulo->setBuddy(controle);
  return rotulo;
}

QLabel* RotuloVermelho(const QString& texto, QWidget* pai, QWidget* controle) {
  auto* rotulo = new QLabel(texto, pai);
  rotulo->setStyleSheet(
      QStringLiteral("color: %1; font-weight: bold;").arg(QString::fromUtf8(kCorDosPassos)));
  rotulo->setBuddy(controle);
  return rotulo;
}

QLabel* RotuloDeDado(const char* nome, QWidget* pai) {
  auto* rotulo = new QLabel(pai);
  rotulo->setObjectName(QString::fromUtf8(nome));
  rotulo->setStyleSheet(
      QStringLiteral("color: %1; font-weight: bold;").arg(QString::fromUtf8(kCorDosDados)));
  rotulo->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return rotulo;
}

QLabel* Contador(const char* nome, QWidget* pai) {
  auto* rotulo = new QLabel(QString::fromStdString(app::TextoContador(0)), pai);
  rotulo->setObjectName(QString::fromUtf8(nome));
  rotulo->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px;"));
  return rotulo;
}

// An identifier that must be a whole number (the subject lookup's class).
std::int32_t InteiroEstrito(const QString& texto) {
  bool ok = false;
  const int valor = texto.toInt(&ok);
  if (!ok) {
    throw std::invalid_argument(
        QCoreApplication::translate("rotulix::ui::TF_Rotulix", "'%1' não é um valor inteiro válido")
            .arg(texto.left(40))
            .toStdString());
  }
  return valor;
}

void Nomeia(QWidget* controle, const QString& nome, const QString& descricao = {}) {
  controle->setAccessibleName(nome);
  if (!descricao.isEmpty()) controle->setAccessibleDescription(descricao);
}

QString NomeDoArquivo(const QString& caminho) {
  return QStringLiteral("\"") + QFileInfo(caminho).fileName() + QStringLiteral("\"");
}

// "<Turma> - <Disciplina>.pdf" from the descriptions loaded, as a file
// name every file system takes; empty while either is missing.
QString NomeSugeridoDaSaida(const QString& turma, const QString& disciplina) {
  if (turma.isEmpty() || disciplina.isEmpty()) return {};
  return QString::fromStdString(
             app::NomeDeArquivoSeguro((turma + QStringLiteral(" - ") + disciplina).toStdString())) +
         QStringLiteral(".pdf");
}

bool MesmoArquivo(const QString& a, const QString& b) {
  std::error_code erro;
  return std::filesystem::equivalent(a.toStdString(), b.toStdString(), erro);
}

}  // namespace

TF_Rotulix::TF_Rotulix(remote::TDataModulo& dataModulo, QWidget* pai)
    : QMainWindow(pai),
      FDataModulo(dataModulo),
      FEscola(dataModulo),
      FSelecao(FEscola),
      FExecucao(std::make_unique<TExecucaoEtiquetagem>()) {
  setObjectName(QStringLiteral("F_Rotulix"));
  setWindowTitle(tr(kTitulo));
  // Fits 1024 x 600 at scale 1 and 1366 x 768 at scale 1.5 with the
  // desktop's panels; the lists take what is left.
  setMinimumSize(kLarguraMinima, kAlturaMinima);

  auto* central = new QWidget(this);
  FAreaDeTrabalho = new QWidget(central);
  auto* trabalho = new QVBoxLayout(FAreaDeTrabalho);
  trabalho->setContentsMargins(0, 0, 0, 0);
  trabalho->addWidget(MontaPassos());
  trabalho->addWidget(MontaListas(), 1);
  auto* layout = new QVBoxLayout(central);
  layout->addWidget(FAreaDeTrabalho, 1);
  layout->addWidget(MontaRodape());
  setCentralWidget(central);

  LigaSelecao();
  connect(FExecucao.get(), &TExecucaoEtiquetagem::Progresso, this, &TF_Rotulix::MostraProgresso);
  connect(FExecucao.get(), &TExecucaoEtiquetagem::AbreSaida, this, [this](const QString& caminho) {
    FSaidaAberta = QDesktopServices::openUrl(QUrl::fromLocalFile(caminho));
  });
  connect(FExecucao.get(), &TExecucaoEtiquetagem::Terminou, this, &TF_Rotulix::JobTerminou);
  new TPreVisualizacaoTeclas(*this, [this](QKeyEvent& tecla) {
    if (tecla.key() != Qt::Key_Return && tecla.key() != Qt::Key_Enter) return false;
    // Enter presses a focused button; elsewhere it moves on, like Tab.
    if (auto* botao = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        botao != nullptr && isAncestorOf(botao)) {
      botao->animateClick();
    } else {
      FocaProximoControle(*this);
    }
    return true;
  });
  RestauraPreferencias();
}

// Defined in the source file, where TExecucaoEtiquetagem is a complete type, because the
// unique_ptr has to be able to destroy it.
TF_Rotulix::~TF_Rotulix() = default;

QWidget* TF_Rotulix::MontaPassos() {
  auto* passos = new QGroupBox(FAreaDeTrabalho);
  auto* grade = new QGridLayout(passos);

  ButtonSelecionaPDF = new QPushButton(tr("Clique aqui e seleciona o PDF"), passos);
  ButtonSelecionaPDF->setObjectName(QStringLiteral("ButtonSelecionaPDF"));
  Nomeia(ButtonSelecionaPDF, tr("Escolher o PDF"), tr("Passo 1: o PDF que será etiquetado"));
  lblPDFSelecionado = RotuloDeDado("lblPDFSelecionado", passos);
  Nomeia(lblPDFSelecionado, tr("PDF escolhido"));
  grade->addWidget(RotuloPasso("&1 - ", passos, ButtonSelecionaPDF), 0, 0);
  grade->addWidget(ButtonSelecionaPDF, 0, 1, 1, 2);
  grade->addWidget(lblPDFSelecionado, 0, 3, 1, 4);

  cxButtonEditTurma = new TEditComBotao(passos);
  cxButtonEditTurma->setObjectName(QStringLiteral("cxButtonEditTurma"));
  cxButtonEditTurma->setToolTip(tr("Selecionar a Turma"));
  cxButtonEditTurma->setFixedWidth(130);
  Nomeia(cxButtonEditTurma, tr("Turma"),
         tr("Passo 2: o código da turma; F4 ou Alt+Seta para baixo abre a consulta de turmas"));
  Nomeia(cxButtonEditTurma->Botao(), tr("Consultar turmas"));
  cxDBLabel1 = RotuloDeDado("cxDBLabel1", passos);
  Nomeia(cxDBLabel1, tr("Turma escolhida"));
  cxButtonEditDisciplina = new TEditComBotao(passos);
  cxButtonEditDisciplina->setObjectName(QStringLiteral("cxButtonEditDisciplina"));
  cxButtonEditDisciplina->setToolTip(tr("Selecionar a disciplina"));
  cxButtonEditDisciplina->setFixedWidth(130);
  Nomeia(cxButtonEditDisciplina, tr("Disciplina"),
         tr("Passo 2: o código da disciplina; F4 ou Alt+Seta para baixo abre a consulta de "
            "disciplinas da turma"));
  Nomeia(cxButtonEditDisciplina->Botao(), tr("Consultar disciplinas"));
  cxDBLabel2 = RotuloDeDado("cxDBLabel2", passos);
  Nomeia(cxDBLabel2, tr("Disciplina escolhida"));
  grade->addWidget(RotuloPasso("2 - ", passos), 1, 0);
  grade->addWidget(RotuloVermelho(tr("&Turma"), passos, cxButtonEditTurma), 1, 1);
  grade->addWidget(cxButtonEditTurma, 1, 2);
  grade->addWidget(cxDBLabel1, 1, 3);
  grade->addWidget(RotuloVermelho(tr("&Disciplina"), passos, cxButtonEditDisciplina), 1, 4);
  grade->addWidget(cxButtonEditDisciplina, 1, 5);
  grade->addWidget(cxDBLabel2, 1, 6);
  grade->setColumnStretch(3, 1);
  grade->setColumnStretch(6, 1);

  cxCheckBoxCopiaDoProfessor = new QCheckBox(tr("Gerar &cópia do professor?"), passos);
  cxCheckBoxCopiaDoProfessor->setObjectName(QStringLiteral("cxCheckBoxCopiaDoProfessor"));
  // The options are one row of their own across the step, so that their
  // width does not narrow the columns where the class and subject names
  // stand.
  auto* opcoes = new QHBoxLayout;
  opcoes->addWidget(cxCheckBoxCopiaDoProfessor);
  opcoes->addSpacing(12);
  // Made in the order they stand on screen, which is the tab order.
  cxCheckBoxCompacto = new QCheckBox(tr("Saída co&mpacta"), passos);
  cxCheckBoxFrenteEVerso = new QCheckBox(tr("&Frente e verso"), passos);
  cxCheckBoxFrenteEVerso->setObjectName(QStringLiteral("cxCheckBoxFrenteEVerso"));
  cxCheckBoxFrenteEVerso->setToolTip(
      tr("Cada cópia começa na frente de uma folha: uma página em branco segue as "
         "cópias de número ímpar de páginas"));
  cxCheckBoxArquivoPorAluno = new QCheckBox(tr("Também um &arquivo por aluno"), passos);
  cxCheckBoxArquivoPorAluno->setObjectName(QStringLiteral("cxCheckBoxArquivoPorAluno"));
  cxCheckBoxArquivoPorAluno->setToolTip(
      tr("Além do PDF de todos, grava a cópia de cada aluno numa pasta à escolha"));
  cxCheckBoxCompacto->setObjectName(QStringLiteral("cxCheckBoxCompacto"));
  cxCheckBoxCompacto->setChecked(true);
  cxCheckBoxCompacto->setToolTip(
      tr("O que as cópias têm em comum (páginas da prova, fontes, imagens, logotipo) "
         "é gravado uma só vez: o arquivo fica muito menor e igual na impressão"));
  cxSpinEditMargem = new QDoubleSpinBox(passos);
  cxSpinEditMargem->setObjectName(QStringLiteral("cxSpinEditMargem"));
  cxSpinEditMargem->setRange(0, app::kMargemMaximaMm);
  cxSpinEditMargem->setSingleStep(0.5);
  cxSpinEditMargem->setDecimals(1);
  cxSpinEditMargem->setValue(app::kMargemPadraoMm);
  cxSpinEditMargem->setToolTip(
      tr("Margem de impressão: a etiqueta, a régua e o logotipo ficam a esta "
         "distância das bordas da página, onde a impressora alcança; 0 os põe no "
         "canto, como antes"));
  Nomeia(cxSpinEditMargem, tr("Margem de impressão em milímetros"),
         tr("A distância da etiqueta, da régua e do logotipo às bordas da página"));
  opcoes->addWidget(cxCheckBoxCompacto);
  opcoes->addWidget(cxCheckBoxFrenteEVerso);
  opcoes->addWidget(cxCheckBoxArquivoPorAluno);
  // Short, so that the window still fits a small screen; the tip and the
  // accessible name say what margin it is.
  auto* rotuloMargem = new QLabel(tr("Ma&rgem (mm)"), passos);
  rotuloMargem->setToolTip(cxSpinEditMargem->toolTip());
  rotuloMargem->setBuddy(cxSpinEditMargem);
  opcoes->addWidget(rotuloMargem);
  opcoes->addWidget(cxSpinEditMargem);
  opcoes->addStretch();
  grade->addLayout(opcoes, 2, 1, 1, 6);

  connect(cxSpinEditMargem, &QDoubleSpinBox::valueChanged, this,
          [this](double margem) { FPreferencias.setValue(kChaveMargem, margem); });
  connect(ButtonSelecionaPDF, &QPushButton::clicked, this, [this] { ButtonSelecionaPDFClick(); });
  connect(cxButtonEditTurma, &TEditComBotao::BotaoClicado, this,
          [this] { cxButtonEditTurmaPropertiesButtonClick(); });
  connect(cxButtonEditTurma, &TEditComBotao::Saiu, this, [this] { cxButtonEditTurmaExit(); });
  connect(cxButtonEditTurma, &QLineEdit::textChanged, this, [this](const QString& texto) {
    TurmaOuDisciplinaMudou(cxDBLabel1);
    FSelecao.SetTurma(texto.toStdString(), {});
  });
  connect(cxButtonEditDisciplina, &TEditComBotao::BotaoClicado, this,
          [this] { cxButtonEditDisciplinaPropertiesButtonClick(); });
  connect(cxButtonEditDisciplina, &TEditComBotao::Saiu, this,
          [this] { cxButtonEditDisciplinaExit(); });
  connect(cxButtonEditDisciplina, &QLineEdit::textChanged, this, [this](const QString& texto) {
    TurmaOuDisciplinaMudou(cxDBLabel2);
    FSelecao.SetDisciplina(texto.toStdString(), {});
  });
  return passos;
}

QPushButton* TF_Rotulix::BotaoDeSelecao(const char* nome, const char* texto, const char* dica,
                                        const char* nomeAcessivel) {
  auto* botao = new QPushButton(tr(texto), FAreaDeTrabalho);
  botao->setObjectName(QString::fromUtf8(nome));
  botao->setToolTip(tr(dica));
  Nomeia(botao, tr(nomeAcessivel), tr(dica));
  botao->setFixedWidth(72);
  return botao;
}

QWidget* TF_Rotulix::MontaListas() {
  auto* listas = new QWidget(FAreaDeTrabalho);
  auto* linha = new QHBoxLayout(listas);
  linha->setContentsMargins(0, 0, 0, 0);
  auto* passo3 = RotuloPasso("&3 - ", listas);
  linha->addWidget(passo3, 0, Qt::AlignTop);

  auto* grupoTurma = new QGroupBox(tr("Alunos da Turma"), listas);
  cxGridAlunosDaTurma = new TGrade(grupoTurma);
  cxGridAlunosDaTurma->setObjectName(QStringLiteral("cxGridAlunosDaTurma"));
  Nomeia(cxGridAlunosDaTurma, tr("Alunos da turma"),
         tr("Passo 3: duplo clique ou Adicionar selecionado leva o aluno para os selecionados"));
  passo3->setBuddy(cxGridAlunosDaTurma);
  cxGridAlunosDaTurma->PermiteVariasLinhas();
  FModeloAlunosDaTurma = new TModeloDataSet(FSelecao.AlunosDaTurma(),
                                            {{tr("Linha"), "num_linha", 60, Qt::AlignCenter},
                                             {tr("RM"), "rm", 100},
                                             {tr("Nome"), "aluno", 300}},
                                            this);
  cxGridAlunosDaTurma->setModel(FModeloAlunosDaTurma);
  cxGridAlunosDaTurma->horizontalHeader()->setStretchLastSection(true);
  cxTotalAlunosDaTurma = Contador("cxTotalAlunosDaTurma", grupoTurma);
  auto* colunaTurma = new QVBoxLayout(grupoTurma);
  colunaTurma->addWidget(cxGridAlunosDaTurma, 1);
  colunaTurma->addWidget(cxTotalAlunosDaTurma);

  auto* botoes = new QVBoxLayout;
  botoes->addStretch();
  const std::tuple<const char*, const char*, const char*, const char*> definicoes[] = {
      {"ButtonAdicionaTodos", ">>", QT_TR_NOOP("Adiciona Todos"), QT_TR_NOOP("Adicionar todos")},
      {"ButtonAdicionaUm", ">", QT_TR_NOOP("Adiciona um"), QT_TR_NOOP("Adicionar selecionado")},
      {"ButtonRemoveUm", "<", QT_TR_NOOP("Remove um"), QT_TR_NOOP("Remover selecionado")},
      {"ButtonRemoveTodos", "<<", QT_TR_NOOP("Remove Todos"), QT_TR_NOOP("Remover todos")},
      {"ButtonAdicionarTodosImpares", QT_TR_NOOP("Impar"), QT_TR_NOOP("Adicionar todos os Impares"),
       QT_TR_NOOP("Adicionar os das linhas ímpares")},
      {"ButtonAdicionarTodosPares", QT_TR_NOOP("Par"), QT_TR_NOOP("Adicionar todos os Pares"),
       QT_TR_NOOP("Adicionar os das linhas pares")},
      {"ButtonAdicionaApenasSelecionados", "#",
       QT_TR_NOOP("Adicionar apenas os selecionados com a tecla Ctrl"),
       QT_TR_NOOP("Adicionar os marcados")}};
  for (const auto& [nome, texto, dica, nomeAcessivel] : definicoes)
    botoes->addWidget(BotaoDeSelecao(nome, texto, dica, nomeAcessivel));
  botoes->addStretch();

  auto* grupoSelecionados = new QGroupBox(tr("Alunos Selecionados"), listas);
  cxGridSelecionados = new TGrade(grupoSelecionados);
  cxGridSelecionados->setObjectName(QStringLiteral("cxGridSelecionados"));
  Nomeia(cxGridSelecionados, tr("Alunos selecionados"),
         tr("Uma cópia etiquetada para cada aluno desta lista, em ordem de nome"));
  FModeloSelecionados = new TModeloSelecionados(FSelecao.Selecionados(), this);
  cxGridSelecionados->setModel(FModeloSelecionados);
  // The class and subject each copy gets stay in sight at any width: the
  // columns share the list's width, these being their proportions; the
  // line and the RM are never cut.
  for (const auto& [coluna, largura] :
       {std::pair{0, 48}, {1, 70}, {2, 250}, {3, 200}, {4, 140}}) {
    cxGridSelecionados->setColumnWidth(coluna, largura);
  }
  cxGridSelecionados->ColunasNaLargura({0, 1});
  cxTotalAlunosSelecionados = Contador("cxTotalAlunosSelecionados", grupoSelecionados);
  auto* colunaSelecionados = new QVBoxLayout(grupoSelecionados);
  colunaSelecionados->addWidget(cxGridSelecionados, 1);
  colunaSelecionados->addWidget(cxTotalAlunosSelecionados);

  linha->addWidget(grupoTurma, 4);
  linha->addLayout(botoes);
  linha->addWidget(grupoSelecionados, 6);
  return listas;
}

QWidget* TF_Rotulix::MontaRodape() {
  auto* rodape = new QWidget(centralWidget());
  auto* coluna = new QVBoxLayout(rodape);
  coluna->setContentsMargins(0, 0, 0, 0);
  auto* linha = new QHBoxLayout;
  Button6 = new QPushButton(tr("&Gerar PDF Etiquetado"), FAreaDeTrabalho);
  Button6->setObjectName(QStringLiteral("Button6"));
  Nomeia(Button6, tr("Gerar PDF Etiquetado"),
         tr("Passo 4: gera o PDF com uma cópia etiquetada por aluno"));
  linha->addWidget(RotuloPasso("&4 - ", rodape, Button6));
  Button6->setMinimumWidth(220);
  linha->addWidget(Button6);
  ButtonCancelar = new QPushButton(tr("Cancelar"), rodape);
  ButtonCancelar->setObjectName(QStringLiteral("ButtonCancelar"));
  ButtonCancelar->setToolTip(tr("Parar a geração; nada do que ela começou fica no disco"));
  ButtonCancelar->setVisible(false);
  Nomeia(ButtonCancelar, tr("Cancelar a geração"));
  linha->addWidget(ButtonCancelar);
  cxLabelVersao = new QLabel(rodape);
  cxLabelVersao->setObjectName(QStringLiteral("cxLabelVersao"));
  cxLabelVersao->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  cxLabelVersao->setCursor(Qt::PointingHandCursor);
  cxLabelVersao->installEventFilter(this);
  coluna->addLayout(linha);

  // Beside the job's button, so that the window stays short enough for a
  // small screen.
  cxProgressBarPadrao = new QProgressBar(rodape);
  cxProgressBarPadrao->setObjectName(QStringLiteral("cxProgressBarPadrao"));
  Nomeia(cxProgressBarPadrao, tr("Progresso da geração"));
  cxProgressBarPadrao->setTextVisible(true);
  cxProgressBarPadrao->setAlignment(Qt::AlignCenter);
  cxProgressBarPadrao->setFormat(QString());
  cxProgressBarPadrao->setRange(0, 1);
  cxProgressBarPadrao->reset();
  // The text crosses the filled part and the empty part: dark on both.
  cxProgressBarPadrao->setStyleSheet(
      QStringLiteral("QProgressBar { color: %1; font-weight: bold; border: 1px solid #7b58a8;"
                     " border-radius: 4px; background: %2; min-height: 22px; }"
                     "QProgressBar::chunk { background: %3; }")
          .arg(QString::fromUtf8(kCorDoTextoDoProgresso), QString::fromUtf8(kCorDoFundoDoProgresso),
               QString::fromUtf8(kCorDoProgresso)));
  cxProgressBarPadrao->setMinimumWidth(200);
  linha->addWidget(cxProgressBarPadrao, 1);
  linha->addWidget(cxLabelVersao);

  connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(); });
  connect(ButtonCancelar, &QPushButton::clicked, this, [this] {
    ButtonCancelar->setEnabled(false);
    FExecucao->Cancela();
  });
  return rodape;
}

// The seven buttons, the double-clicks and the grids' current rows drive
// the selection model; every change of it redraws both grids.
void TF_Rotulix::LigaSelecao() {
  FSelecao.OnMudanca = [this] { AtualizaGrades(); };
  FSelecao.OnAviso = [this](const std::string& aviso) {
    MostraMensagem(this, aviso, tr("Aviso"), QMessageBox::Warning);
  };
  const auto liga = [this](const char* nome, auto acao) {
    auto* botao = FAreaDeTrabalho->findChild<QPushButton*>(QString::fromUtf8(nome));
    // Whatever the call did, the grids and counters show the lists as
    // they are (a failed call has changed neither).
    connect(botao, &QPushButton::clicked, this, [this, acao] {
      ComSessao(this, FDataModulo, acao);
      AtualizaGrades();
    });
  };
  liga("ButtonAdicionaTodos", [this] { FSelecao.AdicionaTodos(); });
  liga("ButtonAdicionaUm", [this] { FSelecao.AdicionaUm(); });
  liga("ButtonRemoveUm", [this] {
    const int atual = cxGridSelecionados->currentIndex().row();
    const auto quantidade = FSelecao.Selecionados().Quantidade();
    // With no current row the table stands on its last row.
    if (quantidade > 0)
      FSelecao.RemoveUm(atual >= 0 ? static_cast<std::size_t>(atual) : quantidade - 1);
  });
  liga("ButtonRemoveTodos", [this] { FSelecao.RemoveTodos(); });
  liga("ButtonAdicionarTodosImpares", [this] { FSelecao.AdicionaImpares(); });
  liga("ButtonAdicionarTodosPares", [this] { FSelecao.AdicionaPares(); });
  liga("ButtonAdicionaApenasSelecionados", [this] { FSelecao.AdicionaMarcados(RmsMarcados()); });

  connect(cxGridAlunosDaTurma, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& i) {
            ComSessao(this, FDataModulo, [this, i] {
              FSelecao.AlunosDaTurma().SetRecNo(i.row() + 1);
              FSelecao.AdicionaUm();
            });
          });
  connect(cxGridSelecionados, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& i) {
            ComSessao(this, FDataModulo,
                      [this, i] { FSelecao.RemoveUm(static_cast<std::size_t>(i.row())); });
          });
  connect(cxGridAlunosDaTurma->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& atual) {
            if (atual.isValid()) FSelecao.AlunosDaTurma().SetRecNo(atual.row() + 1);
          });
}

// Gives the RM of each marked row, in the order in which LinhasMarcadas returns the rows. With
// nothing marked the result is empty.
std::vector<std::string> TF_Rotulix::RmsMarcados() const {
  std::vector<std::string> rms;
  // The cast is there only because AlunosDaTurma() is not callable on a const selection; this
  // method just reads the records.
  const auto& alunos = const_cast<app::TSelecaoAlunos&>(FSelecao).AlunosDaTurma();
  for (int linha : cxGridAlunosDaTurma->LinhasMarcadas()) {
    rms.push_back(alunos.Registro(linha + 1).FieldByName("RM").AsString());
  }
  return rms;
}

// Called through FSelecao.OnMudanca. The models are reloaded before the current row is set,
// because the index has to refer to the rows as they are now.
void TF_Rotulix::AtualizaGrades() {
  FModeloAlunosDaTurma->Recarrega();
  FModeloSelecionados->Recarrega();
  // The grid's first row is the data set's current record after a reload.
  const int atual = FSelecao.AlunosDaTurma().RecNo();
  if (atual > 0) {
    // Record 1 is grid row 0, hence the subtraction. NoUpdate moves the current row without
    // selecting it, so a redraw does not mark a student by itself.
    cxGridAlunosDaTurma->selectionModel()->setCurrentIndex(
        FModeloAlunosDaTurma->index(atual - 1, 0), QItemSelectionModel::NoUpdate);
  }
  AtualizaContadores();
}

void TF_Rotulix::AtualizaContadores() {
  cxTotalAlunosDaTurma->setText(QString::fromStdString(FSelecao.ContadorAlunosDaTurma()));
  cxTotalAlunosSelecionados->setText(QString::fromStdString(FSelecao.ContadorSelecionados()));
}

// Used instead of show() so that the last size and position come back. With nothing usable stored,
// as on a first start, restoreGeometry returns false and the window opens maximized.
void TF_Rotulix::Mostra() {
  if (restoreGeometry(FPreferencias.value(kChaveGeometria).toByteArray())) {
    // The window is shown before it is measured, because frameGeometry() can include the title bar
    // and borders only once the window has a frame.
    show();
    // The last size may come from a larger screen, or a smaller scale: the
    // frame, title bar included, is brought within this screen.
    if (const QScreen* tela = screen()) {
      const QRect moldura = frameGeometry();
      const QRect cabe = CabeNaTela(moldura, tela->availableGeometry());
      if (cabe != moldura) {
        // setGeometry expects the area inside the frame, while cabe is the frame itself, so each
        // edge is moved by the frame's thickness on that side. With a left border of 8 and a title
        // bar of 30, a frame placed at (100, 0) puts the inner area at (108, 30).
        const QRect cliente = geometry();
        setGeometry(cabe.adjusted(cliente.left() - moldura.left(), cliente.top() - moldura.top(),
                                  cliente.right() - moldura.right(),
                                  cliente.bottom() - moldura.bottom()));
      }
    }
  } else {
    showMaximized();
  }
}

bool TF_Rotulix::FormShow() {
  const QString versao = QString::fromStdString(FDataModulo.TipoConexao());
  cxLabelVersao->setText(QFileInfo::exists(QCoreApplication::applicationFilePath())
                             ? tr("Versão: ") + QString::fromUtf8(GetVersionExe()) + versao
                             : versao);
  TF_Login login(FDataModulo, this);
  login.exec();
  if (login.ListaDeAlunos()) {
    TrabalhaComLista(*login.ListaDeAlunos());
    return true;
  }
  if (!login.Conectado()) return false;

  lblPDFSelecionado->clear();
  FSenhaDaOrigem.clear();
  FEscola.EsqueceTurma();
  FSelecao.AlunosDaTurma().Close();
  FSelecao.AtualizaGradeSelecionados();
  AtualizaContadores();

  QString titulo = tr(kTitulo) + QStringLiteral(" - ");
  if (FDataModulo.IdProfessorLogado() <= 0) {
    titulo += QString::fromStdString(login.NomeUsuarioConectado());
  } else {
    std::string professor;
    ComSessao(this, FDataModulo, [&] { professor = FEscola.NomeDoProfessor(login.Usuario()); });
    titulo += tr("Professor: ") + QString::fromStdString(professor);
  }
  setWindowTitle(titulo);
  RestauraTurmaEDisciplina();
  return true;
}

void TF_Rotulix::ButtonSelecionaPDFClick() {
  QFileDialog dialogo(this, QStringLiteral("PDF"), FPreferencias.value(kChavePastaPdf).toString(),
                      tr("Arquivos PDF (*.pdf)"));
  dialogo.setObjectName(QStringLiteral("DialogoAbrirPDF"));
  dialogo.setFileMode(QFileDialog::ExistingFile);
  dialogo.setAcceptMode(QFileDialog::AcceptOpen);
  if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return;
  SelecionaPDF(dialogo.selectedFiles().constFirst());
}

void TF_Rotulix::SelecionaPDF(const QString& caminho) {
  const QFileInfo arquivo(caminho);
  FPreferencias.setValue(kChavePastaPdf, arquivo.absolutePath());
  std::optional<std::string> senha;
  std::vector<std::string> reparos;
  if (!ComTratamentoPadrao(this,
                           [&] { senha = SenhaDaOrigem(arquivo.absoluteFilePath(), reparos); }) ||
      !senha) {
    return;
  }
  FSenhaDaOrigem = std::move(*senha);
  lblPDFSelecionado->setText(arquivo.absoluteFilePath());
  // A damaged exam is still labelled; what was mended is told now, while
  // the teacher can still choose another file, and not again after the job.
  if (!reparos.empty()) {
    MostraMensagem(this,
                   tr("O PDF %1 estava danificado e foi reparado; confira as cópias.")
                       .arg(NomeDoArquivo(caminho)),
                   tr("Aviso"), QMessageBox::Warning, LinhasDeDetalhes(reparos));
  }
}

// Opens the chosen PDF as the job will, asking for its password while it
// needs one. The password that opens it (empty for none), with what
// reading it had to mend in reparos, or nothing when the user gave up; a
// PDF that cannot be used raises an error in the user's words.
std::optional<std::string> TF_Rotulix::SenhaDaOrigem(const QString& caminho,
                                                     std::vector<std::string>& reparos) {
  std::string senha;
  QString pedido = tr("O PDF %1 é protegido por senha. Digite a senha para abri-lo:")
                       .arg(NomeDoArquivo(caminho));
  for (;;) {
    app::TOrigemVerificada origem = app::VerificaOrigem(caminho.toStdString(), senha);
    if (origem.estado == app::TEstadoDaOrigem::Pronta) {
      reparos = std::move(origem.reparos);
      return senha;
    }
    if (origem.estado == app::TEstadoDaOrigem::SenhaErrada) {
      pedido = tr("A senha não abre o PDF %1. Digite a senha de novo:").arg(NomeDoArquivo(caminho));
    }
    QInputDialog dialogo(this);
    dialogo.setObjectName(QStringLiteral("DialogoSenhaDoPdf"));
    dialogo.setWindowTitle(tr("PDF protegido"));
    dialogo.setLabelText(pedido);
    dialogo.setTextEchoMode(QLineEdit::Password);
    dialogo.setOkButtonText(tr("Abrir"));
    dialogo.setCancelButtonText(tr("Cancelar"));
    if (dialogo.exec() != QDialog::Accepted) return std::nullopt;
    senha = dialogo.textValue().toStdString();
  }
}

void TF_Rotulix::cxButtonEditTurmaPropertiesButtonClick() {
  if (FTrabalhoComLista) return;
  TF_ConsultaTurmas consulta(FDataModulo, this);
  consulta.BuscaInicial(cxButtonEditTurma->text());
  consulta.exec();
  const std::string& resultado = consulta.ResultadoConsulta();
  if (resultado.empty() || resultado == TC_ConsultaPadrao::kNadaEscolhido) return;
  cxButtonEditTurma->setText(QString::fromStdString(resultado));
  cxButtonEditTurmaExit();
  cxButtonEditTurma->setFocus();
}

// The class or subject typed is no longer the one the left list and the
// description beside it were loaded for: both go at once, so that nobody is
// selected under a class they are not in.
void TF_Rotulix::TurmaOuDisciplinaMudou(QLabel* descricao) {
  descricao->clear();
  FSelecao.LimpaAlunosDaTurma();
}

// The class the code names is not loaded: its description, the left list
// and the service's class go, and the user is told why.
void TF_Rotulix::TurmaNaoCarregada(const QString& mensagem) {
  cxDBLabel1->clear();
  cxDBLabel2->clear();
  FEscola.EsqueceTurma();
  FSelecao.SetTurma(cxButtonEditTurma->text().toStdString(), std::nullopt);
  // A subject's name is loaded for a class: it is loaded again with the next one.
  FSelecao.SetDisciplina(cxButtonEditDisciplina->text().toStdString(), std::nullopt);
  FSelecao.LimpaAlunosDaTurma();
  MostraMensagem(this, mensagem, tr("Aviso"), QMessageBox::Warning);
}

void TF_Rotulix::cxButtonEditTurmaExit() {
  // The running job has the connection; the window makes no call meanwhile.
  if (cxButtonEditTurma->text().isEmpty() || JobEmExecucao() || FTrabalhoComLista) return;
  const QString codigo = cxButtonEditTurma->text();
  const QString naoEncontrada =
      tr("Turma %1 não encontrada").arg(codigo.left(40)) +
      tr("\r\rDigite o código de uma das suas turmas, ou procure-a na consulta "
         "(o botão \"…\" ou F4).");
  if (!app::CodigoNumerico(codigo.toStdString())) {
    TurmaNaoCarregada(naoEncontrada);
    return;
  }
  std::string descricao;
  bool encontrada = false;
  const bool ok = ComSessao(this, FDataModulo, [&] {
    descricao = FEscola.SelecionaTurma(codigo.toStdString());
    encontrada = FEscola.TurmaEncontrada();
  });
  if (!ok) {
    TurmaNaoCarregada(
        tr("A turma %1 não foi carregada: o servidor não respondeu. A lista de alunos "
           "da turma ficou vazia.\r\rPara carregá-la, saia do campo Turma de novo "
           "(Tab).")
            .arg(codigo.left(40)));
    return;
  }
  if (!encontrada) {
    TurmaNaoCarregada(naoEncontrada);
    return;
  }
  cxDBLabel1->setText(QString::fromStdString(descricao));
  FSelecao.SetTurma(codigo.toStdString(), descricao);
  // A subject already chosen is the new class's subject now: its
  // description and the students are loaded for the new class.
  if (!cxButtonEditDisciplina->text().isEmpty()) cxButtonEditDisciplinaExit();
}

void TF_Rotulix::cxButtonEditDisciplinaPropertiesButtonClick() {
  if (FTrabalhoComLista) return;
  if (!FEscola.TurmaEncontrada()) {
    MostraMensagem(this, tr(kTurmaPrimeiro), tr("Atenção"), QMessageBox::Warning);
    return;
  }
  std::string resultado;
  const bool ok = ComTratamentoPadrao(this, [&] {
    const std::int32_t idTurma = InteiroEstrito(cxButtonEditTurma->text());
    TF_ConsultaDisciplinasTurmas consulta(FDataModulo, this);
    consulta.IdTurma = idTurma;
    consulta.BuscaInicial(cxButtonEditDisciplina->text());
    consulta.exec();
    resultado = consulta.ResultadoConsulta();
  });
  if (!ok || resultado.empty() || resultado == TC_ConsultaPadrao::kNadaEscolhido) return;
  cxButtonEditDisciplina->setText(QString::fromStdString(resultado));
  cxButtonEditDisciplinaExit();
  cxButtonEditDisciplina->setFocus();
}

void TF_Rotulix::cxButtonEditDisciplinaExit() {
  if (cxButtonEditDisciplina->text().isEmpty() || JobEmExecucao() || FTrabalhoComLista) return;
  if (cxButtonEditTurma->text().isEmpty()) return;
  // The class typed is loaded first (a call that failed before is made
  // again); that load comes back here when it succeeds.
  if (!FSelecao.TurmaCarregada()) {
    cxButtonEditTurmaExit();
    return;
  }
  const std::string turma = cxButtonEditTurma->text().toStdString();
  const QString codigo = cxButtonEditDisciplina->text();
  std::optional<std::string> nome;
  const bool ok = ComSessao(this, FDataModulo, [&] {
    nome.reset();
    if (!app::CodigoNumerico(codigo.toStdString())) return;
    const std::string encontrado = FEscola.SelecionaDisciplina(turma, codigo.toStdString());
    if (!FEscola.DisciplinaEncontrada()) return;
    nome = encontrado;
    FSelecao.SetDisciplina(codigo.toStdString(), nome);
    FSelecao.AtualizaQueryAlunosDaTurma();
  });
  if (ok && nome) {
    cxDBLabel2->setText(QString::fromStdString(*nome));
    return;
  }
  cxDBLabel2->clear();
  FSelecao.SetDisciplina(codigo.toStdString(), std::nullopt);
  FSelecao.LimpaAlunosDaTurma();
  MostraMensagem(this,
                 ok ? tr("Disciplina %1 não encontrada na turma %2")
                          .arg(codigo.left(40), QString::fromStdString(turma))
                    : tr("A disciplina %1 não foi carregada: o servidor não "
                         "respondeu. A lista de alunos da turma ficou vazia.\r\r"
                         "Para carregá-la, saia do campo Disciplina de novo (Tab).")
                          .arg(codigo.left(40)),
                 tr("Aviso"), QMessageBox::Warning);
}

void TF_Rotulix::Button6Click() {
  if (JobEmExecucao()) return;
  const std::string faltando = app::PassosFaltando(
      lblPDFSelecionado->text().toStdString(), cxButtonEditTurma->text().toStdString(),
      cxButtonEditDisciplina->text().toStdString(), FSelecao.Selecionados().Quantidade());
  if (!faltando.empty()) {
    MostraMensagem(this, faltando, tr("Atenção"), QMessageBox::Warning);
    return;
  }
  if (!ConfereTurmasDosSelecionados()) return;
  if (!ConfirmaTurmasMisturadas()) return;
  const TConteudoCoberto coberto = ConfirmaConteudoCoberto();
  if (coberto == TConteudoCoberto::Voltar) return;
  // The job works on the window's connection and cannot sign in again on
  // its own: a lost session is taken up here, before any copy, and the
  // school's logo is known to be there.
  if (!FTrabalhoComLista && !ComSessao(this, FDataModulo, [this] { FEscola.Logotipo(); })) {
    return;
  }
  // In the last folder used (the exam's the first time), named after the
  // class and subject loaded.
  QString pastaDaSaida = FPreferencias.value(kChavePastaSaida).toString();
  if (pastaDaSaida.isEmpty() || !QFileInfo(pastaDaSaida).isDir())
    pastaDaSaida = QFileInfo(lblPDFSelecionado->text()).absolutePath();
  QFileDialog dialogo(this, tr("Salvar PDF etiquetado"), pastaDaSaida, tr("Arquivos PDF (*.pdf)"));
  dialogo.setObjectName(QStringLiteral("DialogoSalvarPDF"));
  dialogo.setAcceptMode(QFileDialog::AcceptSave);
  dialogo.setDefaultSuffix(QStringLiteral("pdf"));
  const QString sugerido = NomeSugeridoDaSaida(cxDBLabel1->text(), cxDBLabel2->text());
  if (!sugerido.isEmpty()) dialogo.selectFile(sugerido);
  if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return;
  const QString saida = dialogo.selectedFiles().constFirst();
  FPreferencias.setValue(kChavePastaSaida, QFileInfo(saida).absolutePath());
  if (MesmoArquivo(saida, lblPDFSelecionado->text())) {
    MostraMensagem(this,
                   tr("O PDF de saída não pode ser o próprio PDF da prova. Escolha "
                      "outro nome para o PDF etiquetado: %1 é a prova do passo 1.")
                       .arg(NomeDoArquivo(saida)),
                   tr("Atenção"), QMessageBox::Warning,
                   tr("PDF da prova: %1\nPDF de saída: %2")
                       .arg(lblPDFSelecionado->text(), QFileInfo(saida).absoluteFilePath()));
    return;
  }
  if (!ComTratamentoPadrao(this, [&] { app::VerificaSaidaGravavel(saida.toStdString()); })) return;
  QString pastaPorAluno;
  if (cxCheckBoxArquivoPorAluno->isChecked()) {
    pastaPorAluno = EscolhePastaPorAluno(saida);
    if (pastaPorAluno.isEmpty()) return;
    if (!ComTratamentoPadrao(this, [&] {
          app::VerificaSaidaGravavel((pastaPorAluno + QStringLiteral("/aluno.pdf")).toStdString());
        })) {
      return;
    }
  }
  // Covered content already said is not said again with the result.
  IniciaJob(saida, pastaPorAluno, coberto == TConteudoCoberto::NaoVerificado);
}

// Every row is labelled with the class and subject it carries: what the
// server says those are now is checked first, and a row that differs stops
// the job before anything is written.
bool TF_Rotulix::ConfereTurmasDosSelecionados() {
  if (FTrabalhoComLista) return true;
  std::optional<std::string> troca;
  if (!ComSessao(this, FDataModulo, [&] {
        troca = app::TurmaTrocadaNosSelecionados(FSelecao.Selecionados(), FEscola);
      })) {
    return false;
  }
  if (!troca) return true;
  MostraMensagem(this, *troca, tr("Turma trocada"), QMessageBox::Critical);
  return false;
}

// Rows selected under different classes or subjects are labelled each with
// its own; the user is asked whether that is meant.
bool TF_Rotulix::ConfirmaTurmasMisturadas() {
  const auto pares = app::TurmasEDisciplinas(FSelecao.Selecionados());
  if (pares.size() <= 1) return true;
  return PerguntaGerarAssimMesmo(this, QStringLiteral("PerguntaTurmasMisturadas"),
                                 tr("Turmas diferentes"),
                                 QString::fromStdString(app::TextoTurmasMisturadas(pares)));
}

// The label is drawn over page 1 of the exam: what of the page's own
// content it would hide is said before the job, and the user decides. A
// source that cannot be read now is left to the job, which tells why in
// its own words (and warns of covered content itself, if it gets there).
TF_Rotulix::TConteudoCoberto TF_Rotulix::ConfirmaConteudoCoberto() {
  std::vector<std::string> achados;
  try {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct TRestauraCursor {
      ~TRestauraCursor() { QApplication::restoreOverrideCursor(); }
    } restaura;
    achados = app::ConteudoSobAEtiqueta(lblPDFSelecionado->text().toStdString(), FSenhaDaOrigem,
                                        cxSpinEditMargem->value());
  } catch (const std::exception&) {
    return TConteudoCoberto::NaoVerificado;
  }
  if (achados.empty()) return TConteudoCoberto::NadaCoberto;
  return PerguntaGerarAssimMesmo(this, QStringLiteral("PerguntaConteudoCoberto"),
                                 tr("Conteúdo sob a etiqueta"),
                                 QString::fromStdString(app::PerguntaConteudoCoberto(achados)))
             ? TConteudoCoberto::Confirmado
             : TConteudoCoberto::Voltar;
}

// The folder for the students' own files; empty when the user gave up. It
// is offered beside the output, named after it; a folder not there yet is
// created once the user agrees.
QString TF_Rotulix::EscolhePastaPorAluno(const QString& arquivoSaida) {
  const QFileInfo saida(arquivoSaida);
  TDialogoDePasta dialogo(this, tr("Pasta dos arquivos por aluno"), saida.absolutePath());
  dialogo.setObjectName(QStringLiteral("DialogoPastaPorAluno"));
  dialogo.selectFile(saida.completeBaseName());
  if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return {};
  const QString pasta = dialogo.selectedFiles().constFirst();
  // A desktop's own dialog may hand back a name it did not create.
  if (!CriaPastaSeFaltar(this, pasta)) return {};
  return pasta;
}

void TF_Rotulix::IniciaJob(const QString& arquivoSaida, const QString& pastaPorAluno,
                           bool avisaConteudoCoberto) {
  app::TEntradaEtiquetagem entrada;
  entrada.pdfOrigem = lblPDFSelecionado->text().toStdString();
  entrada.arquivoSaida = arquivoSaida.toStdString();
  entrada.copiaDoProfessor = cxCheckBoxCopiaDoProfessor->isChecked();
  entrada.frenteEVerso = cxCheckBoxFrenteEVerso->isChecked();
  entrada.compacto = cxCheckBoxCompacto->isChecked();
  entrada.pastaPorAluno = pastaPorAluno.toStdString();
  entrada.senhaOrigem = FSenhaDaOrigem;
  entrada.margemMm = cxSpinEditMargem->value();
  entrada.avisaConteudoCoberto = avisaConteudoCoberto;
  entrada.avisaReparosDaOrigem = false;
  FArquivoSaida = QFileInfo(arquivoSaida).absoluteFilePath();
  std::function<std::string()> logotipo;
  if (FTrabalhoComLista) {
    logotipo = [logo = FTrabalhoComLista->logotipo] { return logo; };
  } else {
    logotipo = [this] { return FEscola.Logotipo(); };
  }
  BloqueiaEntrada(true);
  FExecucao->Inicia(FSelecao.Selecionados().Linhas(), std::move(entrada), std::move(logotipo));
}

void TF_Rotulix::MostraProgresso(int minimo, int maximo, int posicao, const QString& texto) {
  // An empty range would turn the bar into a busy indicator that never stops.
  cxProgressBarPadrao->setRange(minimo, std::max(minimo + 1, maximo));
  cxProgressBarPadrao->setFormat(TextoDoProgresso(texto, posicao, maximo));
  if (posicao < minimo) {
    cxProgressBarPadrao->reset();
  } else {
    cxProgressBarPadrao->setValue(posicao);
  }
}

void TF_Rotulix::JobTerminou(bool sucesso, bool cancelado, bool doServidor,
                             const QString& mensagem) {
  BloqueiaEntrada(false);
  cxProgressBarPadrao->setRange(0, 1);
  cxProgressBarPadrao->reset();
  cxProgressBarPadrao->setFormat(QString());
  if (sucesso) {
    const bool aberta = std::exchange(FSaidaAberta, false);
    const QString avisos = mensagem.isEmpty() ? QString() : QStringLiteral("\r\r") + mensagem;
    const QMessageBox::Icon icone =
        mensagem.isEmpty() ? QMessageBox::Information : QMessageBox::Warning;
    if (aberta) {
      MostraMensagem(
          this, QString::fromStdString(app::TextoSucesso(FArquivoSaida.toStdString())) + avisos,
          tr("Aviso"), icone);
      return;
    }
    // No viewer took the file: the teacher is told where it is, and may
    // open its folder.
    const QString pasta = QFileInfo(FArquivoSaida).absolutePath();
    if (PerguntaAbrirPasta(
            this,
            tr("O PDF etiquetado %1 foi gravado, mas nenhum programa o "
               "abriu. Ele está na pasta\r%2")
                    .arg(NomeDoArquivo(FArquivoSaida), QDir::toNativeSeparators(pasta)) +
                avisos,
            tr("Aviso"), icone) &&
        !QDesktopServices::openUrl(QUrl::fromLocalFile(pasta))) {
      MostraMensagem(this,
                     tr("Nenhum programa abriu a pasta\r%1").arg(QDir::toNativeSeparators(pasta)),
                     tr("Aviso"), QMessageBox::Information);
    }
  } else if (cancelado) {
    MostraMensagem(this, mensagem, tr("Aviso"), QMessageBox::Information);
  } else {
    const app::TFalhaExplicada falha =
        app::ExplicaFalha(lblPDFSelecionado->text().toStdString(), FSenhaDaOrigem,
                          FArquivoSaida.toStdString(), mensagem.toStdString(), doServidor);
    MostraMensagem(this, QString::fromStdString(falha.texto), tr("Erro"), QMessageBox::Critical,
                   QString::fromStdString(falha.detalhes));
  }
}

// Without a server: the class list's students on the left, the class and
// subject texts as the descriptions, no lookups.
// The two edits' buttons change the list, the class or the subject
// without leaving the program.
void TF_Rotulix::TrabalhaComLista(const TTrabalhoComLista& trabalho) {
  const bool primeiraLista = !FTrabalhoComLista;
  FTrabalhoComLista = trabalho;
  for (TEditComBotao* edit : {cxButtonEditTurma, cxButtonEditDisciplina}) {
    const QSignalBlocker semAvisos(edit);
    edit->setText(QStringLiteral("CSV"));
    edit->setReadOnly(true);
    edit->setToolTip(tr("Trocar a lista de alunos, a turma ou a disciplina"));
    Nomeia(edit->Botao(), tr("Trocar a lista de alunos, a turma ou a disciplina"));
    // The lookups stay out of the way while there is a list.
    if (primeiraLista) {
      connect(edit, &TEditComBotao::BotaoClicado, this, [this] {
        if (FTrabalhoComLista) TrocaListaDeAlunos();
      });
    }
  }
  cxDBLabel1->setText(QString::fromStdString(trabalho.turma));
  cxDBLabel2->setText(QString::fromStdString(trabalho.disciplina));
  FSelecao.SetTurma("CSV", trabalho.turma);
  FSelecao.SetDisciplina("CSV", trabalho.disciplina);
  FSelecao.UsaListaLocal(trabalho.alunos);
  // Students selected from an earlier list keep it, as under another class.
  if (primeiraLista) FSelecao.AtualizaGradeSelecionados();
  FSelecao.AtualizaQueryAlunosDaTurma();
  setWindowTitle(tr(kTitulo) + tr(" - Lista de alunos: ") +
                 QFileInfo(trabalho.arquivoLista).fileName());
  cxLabelVersao->setText(tr("Versão: ") + QString::fromUtf8(GetVersionExe()) +
                         tr(" - sem servidor"));
}

// The list dialog, with the last choices in it; confirming it loads the
// new list, class and subject.
void TF_Rotulix::TrocaListaDeAlunos() {
  if (JobEmExecucao()) return;
  TF_ListaDeAlunos lista(this);
  if (lista.exec() != QDialog::Accepted || !lista.Trabalho()) return;
  TrabalhaComLista(*lista.Trabalho());
}

bool TF_Rotulix::JobEmExecucao() const {
  return FExecucao->EmExecucao();
}

// While the job runs the steps, the lists and the job button take no input
// (the window still repaints, moves and shows its progress); only
// "Cancelar" is offered.
void TF_Rotulix::BloqueiaEntrada(bool bloqueia) {
  // Disabling the parent disables the steps and both lists with it; the footer's buttons are
  // outside it and are set one by one.
  FAreaDeTrabalho->setEnabled(!bloqueia);
  Button6->setEnabled(!bloqueia);
  ButtonCancelar->setEnabled(bloqueia);
  ButtonCancelar->setVisible(bloqueia);
  // The widget that had the focus has just been disabled, so the focus moves to the one control
  // that can be used. This comes after the button is enabled and shown.
  if (bloqueia) ButtonCancelar->setFocus();
}

void TF_Rotulix::cxLabelVersaoClick() {
  MostraMensagem(this, tr(kTextoVersao), QStringLiteral("QDR"), QMessageBox::Warning);
}

bool TF_Rotulix::eventFilter(QObject* alvo, QEvent* evento) {
  if (alvo == cxLabelVersao && evento->type() == QEvent::MouseButtonRelease) {
    cxLabelVersaoClick();
    // The release is consumed here; other events of the label go on to the base class.
    return true;
  }
  return QMainWindow::eventFilter(alvo, evento);
}

void TF_Rotulix::closeEvent(QCloseEvent* evento) {
  if (JobEmExecucao()) {
    evento->ignore();
    MostraMensagem(this,
                   tr("O PDF etiquetado ainda está sendo gerado. Aguarde o fim ou "
                      "clique em \"Cancelar\"."),
                   tr("Aviso"), QMessageBox::Information);
    return;
  }
  GuardaPreferencias();
  QMainWindow::closeEvent(evento);
}

void TF_Rotulix::RestauraPreferencias() {
  bool numero = false;
  const double margem = FPreferencias.value(kChaveMargem).toDouble(&numero);
  // The spin box keeps a value out of its range within it.
  if (numero) {
    const QSignalBlocker semGravar(cxSpinEditMargem);
    cxSpinEditMargem->setValue(margem);
  }
  cxGridAlunosDaTurma->horizontalHeader()->restoreState(
      FPreferencias.value(kChaveColunasAlunos).toByteArray());
  cxGridSelecionados->horizontalHeader()->restoreState(
      FPreferencias.value(kChaveColunasSelecionados).toByteArray());
}

// After a sign-in: the class and subject the same user had loaded last
// are typed in and left, as the user would, so that a class that cannot
// be loaded any more is told like any other.
void TF_Rotulix::RestauraTurmaEDisciplina() {
  if (FTrabalhoComLista || FPreferencias.value(kChaveUsuarioDaEscolha).toString() !=
                               QString::fromStdString(FDataModulo.UsuarioConectado())) {
    return;
  }
  const QString turma = FPreferencias.value(kChaveTurma).toString();
  const QString disciplina = FPreferencias.value(kChaveDisciplina).toString();
  if (turma.isEmpty()) return;
  cxButtonEditDisciplina->clear();
  cxButtonEditTurma->setText(turma);
  cxButtonEditTurmaExit();
  if (disciplina.isEmpty() || !FEscola.TurmaEncontrada() || cxDBLabel1->text().isEmpty()) return;
  cxButtonEditDisciplina->setText(disciplina);
  cxButtonEditDisciplinaExit();
}

void TF_Rotulix::GuardaPreferencias() {
  FPreferencias.setValue(kChaveGeometria, saveGeometry());
  FPreferencias.setValue(kChaveColunasAlunos, cxGridAlunosDaTurma->horizontalHeader()->saveState());
  FPreferencias.setValue(kChaveColunasSelecionados,
                         cxGridSelecionados->horizontalHeader()->saveState());
  // Only a class and subject loaded from the server, never a class list's.
  if (FTrabalhoComLista || cxDBLabel1->text().isEmpty()) return;
  FPreferencias.setValue(kChaveUsuarioDaEscolha,
                         QString::fromStdString(FDataModulo.UsuarioConectado()));
  FPreferencias.setValue(kChaveTurma, cxButtonEditTurma->text());
  FPreferencias.setValue(kChaveDisciplina,
                         cxDBLabel2->text().isEmpty() ? QString() : cxButtonEditDisciplina->text());
}

}  // namespace rotulix::ui
