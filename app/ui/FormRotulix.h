#pragma once

#include <QMainWindow>
#include <QSettings>
#include <memory>
#include <optional>
#include <string>

#include "app/escola/ServicoEscola.h"
#include "app/selecao/SelecaoAlunos.h"
#include "app/ui/FormListaDeAlunos.h"

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace rotulix::remote {
class TDataModulo;
}

namespace rotulix::ui {

class TEditComBotao;
class TExecucaoEtiquetagem;
class TGrade;
class TModeloDataSet;
class TModeloSelecionados;

// The main window: four numbered steps (the source PDF, the class and the
// subject, the students, the labelled PDF), the two student lists with the
// buttons between them, and the job's progress bar.
class TF_Rotulix : public QMainWindow {
  Q_OBJECT
 public:
  // Source texts of the window's catalogue: shown through tr().
  static constexpr const char* kTitulo = QT_TR_NOOP("Etiquetar PDF para uso da Quelt");
  static constexpr const char* kTurmaPrimeiro =
      QT_TR_NOOP("É necessário selecionar a turma primeiro!");
  static constexpr const char* kTextoVersao = QT_TR_NOOP("Desenvolvido por Talmiro - QDR Quelt");
  // The smallest window: 1024 x 600 at scale 1 and 1366 x 768 at scale 1.5
  // (910 x 512) both hold it with a title bar and a panel.
  static constexpr int kLarguraMinima = 860;
  static constexpr int kAlturaMinima = 420;

  explicit TF_Rotulix(remote::TDataModulo& dataModulo, QWidget* pai = nullptr);
  ~TF_Rotulix() override;

  // Shows the window with its last size (maximised the first time).
  void Mostra();
  // Signs in and prepares the window; false when the user gave up, and the
  // program should end.
  bool FormShow();

  // The handlers, as the controls start them.
  void ButtonSelecionaPDFClick();
  void cxButtonEditTurmaPropertiesButtonClick();
  void cxButtonEditTurmaExit();
  void cxButtonEditDisciplinaPropertiesButtonClick();
  void cxButtonEditDisciplinaExit();
  void Button6Click();
  void cxLabelVersaoClick();

  bool JobEmExecucao() const;
  // The job's runner, whose reports drive the progress bar.
  TExecucaoEtiquetagem& Execucao() { return *FExecucao; }

 protected:
  void closeEvent(QCloseEvent* evento) override;
  bool eventFilter(QObject* alvo, QEvent* evento) override;

 private:
  QWidget* MontaPassos();
  QWidget* MontaListas();
  QWidget* MontaRodape();
  QPushButton* BotaoDeSelecao(const char* nome, const char* texto, const char* dica,
                              const char* nomeAcessivel);
  void LigaSelecao();

  void AtualizaGrades();
  void AtualizaContadores();
  void SelecionaPDF(const QString& caminho);
  std::optional<std::string> SenhaDaOrigem(const QString& caminho,
                                           std::vector<std::string>& reparos);
  void TurmaOuDisciplinaMudou(QLabel* descricao);
  void TurmaNaoCarregada(const QString& mensagem);
  bool ConfereTurmasDosSelecionados();
  bool ConfirmaTurmasMisturadas();
  enum class TConteudoCoberto { NadaCoberto, Confirmado, Voltar, NaoVerificado };
  TConteudoCoberto ConfirmaConteudoCoberto();
  void TrabalhaComLista(const TTrabalhoComLista& trabalho);
  void TrocaListaDeAlunos();
  QString EscolhePastaPorAluno(const QString& arquivoSaida);
  void IniciaJob(const QString& arquivoSaida, const QString& pastaPorAluno,
                 bool avisaConteudoCoberto);
  void MostraProgresso(int minimo, int maximo, int posicao, const QString& texto);
  void JobTerminou(bool sucesso, bool cancelado, bool doServidor, const QString& mensagem);
  void BloqueiaEntrada(bool bloqueia);
  std::vector<std::string> RmsMarcados() const;

  void RestauraPreferencias();
  void GuardaPreferencias();
  void RestauraTurmaEDisciplina();

  remote::TDataModulo& FDataModulo;
  app::TServicoEscola FEscola;
  app::TSelecaoAlunos FSelecao;
  QSettings FPreferencias;

  QWidget* FAreaDeTrabalho = nullptr;
  QPushButton* ButtonSelecionaPDF = nullptr;
  QLabel* lblPDFSelecionado = nullptr;
  TEditComBotao* cxButtonEditTurma = nullptr;
  QLabel* cxDBLabel1 = nullptr;
  TEditComBotao* cxButtonEditDisciplina = nullptr;
  QLabel* cxDBLabel2 = nullptr;
  QCheckBox* cxCheckBoxCopiaDoProfessor = nullptr;
  QCheckBox* cxCheckBoxCompacto = nullptr;
  QCheckBox* cxCheckBoxFrenteEVerso = nullptr;
  QCheckBox* cxCheckBoxArquivoPorAluno = nullptr;
  // The printable margin of the label, in millimetres.
  QDoubleSpinBox* cxSpinEditMargem = nullptr;
  TGrade* cxGridAlunosDaTurma = nullptr;
  TGrade* cxGridSelecionados = nullptr;
  TModeloDataSet* FModeloAlunosDaTurma = nullptr;
  TModeloSelecionados* FModeloSelecionados = nullptr;
  QLabel* cxTotalAlunosDaTurma = nullptr;
  QLabel* cxTotalAlunosSelecionados = nullptr;
  QPushButton* Button6 = nullptr;
  QPushButton* ButtonCancelar = nullptr;
  QProgressBar* cxProgressBarPadrao = nullptr;
  QLabel* cxLabelVersao = nullptr;
  // Declared last so that it goes first: a running job is cancelled and
  // joined before anything it reports to is destroyed.
  std::unique_ptr<TExecucaoEtiquetagem> FExecucao;
  QString FArquivoSaida;
  // Whether the desktop opened the last output in a viewer.
  bool FSaidaAberta = false;
  // The password that opens the chosen PDF, for this run only.
  std::string FSenhaDaOrigem;
  // Set when the window works from a class list file, without a server.
  std::optional<TTrabalhoComLista> FTrabalhoComLista;
};

}  // namespace rotulix::ui
