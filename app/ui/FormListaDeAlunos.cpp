/*
 * Asks for a class list file, a class, a subject and a logo, and turns them into a
 * TTrabalhoComLista. The constructor fills the fields from QSettings; confirming checks for empty
 * fields, reads the list, then reads the logo, and stops at the first problem with the focus on
 * the field concerned. Only when both files have been read are the choices stored, FTrabalho
 * filled and the dialog accepted, so FTrabalho stays unset until a confirmation succeeds.
 */
#include "app/ui/FormListaDeAlunos.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include "app/job/ErroExplicado.h"
#include "app/job/LogotipoDeArquivo.h"
#include "app/ui/Mensagens.h"

namespace rotulix::ui {

namespace {

// CampoDeTexto reads these keys and btnContinuarClick writes them; a key changed here loses the
// choice stored under the old one.
constexpr const char* kChaveLista = "listaDeAlunos/arquivo";
constexpr const char* kChaveTurma = "listaDeAlunos/turma";
constexpr const char* kChaveDisciplina = "listaDeAlunos/disciplina";
constexpr const char* kChaveLogotipo = "listaDeAlunos/logotipo";

// Messages name the file without its folder: "/aulas/turma.csv" becomes "turma.csv", in quotes.
QString Nome(const QString& arquivo) {
  return QStringLiteral("\"") + QFileInfo(arquivo).fileName() + QStringLiteral("\"");
}

QLineEdit* CampoDeTexto(QWidget* dono, const char* nome, const char* chave) {
  auto* campo = new QLineEdit(QSettings().value(QString::fromUtf8(chave)).toString(), dono);
  campo->setObjectName(QString::fromUtf8(nome));
  campo->setMaxLength(300);
  return campo;
}

}  // namespace

TF_ListaDeAlunos::TF_ListaDeAlunos(QWidget* dono)
    : QDialog(dono, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("F_ListaDeAlunos"));
  setWindowTitle(tr("Trabalhar com uma lista de alunos"));
  auto* explicacao =
      new QLabel(tr("Sem servidor de aplicação: os alunos vêm de uma planilha salva como CSV "
                    "(colunas RM, Nome e, se quiser, Linha), e a turma, a disciplina e o "
                    "logotipo são os que você indicar aqui."),
                 this);
  explicacao->setWordWrap(true);
  EditLista = CampoDeArquivo("EditLista", tr("Planilhas CSV (*.csv *.txt)"), kChaveLista);
  EditTurma = CampoDeTexto(this, "EditTurma", kChaveTurma);
  EditDisciplina = CampoDeTexto(this, "EditDisciplina", kChaveDisciplina);
  EditLogotipo = CampoDeArquivo("EditLogotipo", tr("Imagens JPEG (*.jpg *.jpeg)"), kChaveLogotipo);
  // The accessible names of the two file fields also serve as the titles of their file dialogs,
  // read when the button is clicked.
  EditLista->setAccessibleName(tr("Arquivo da lista de alunos"));
  EditTurma->setAccessibleName(tr("Turma"));
  EditDisciplina->setAccessibleName(tr("Disciplina"));
  EditLogotipo->setAccessibleName(tr("Arquivo do logotipo"));

  auto* campos = new QFormLayout;
  // A file field stands in a row with its button; its label leads to the field.
  const auto linha = [this, campos](const QString& texto, QLineEdit* campo) {
    auto* rotulo = new QLabel(texto, this);
    rotulo->setBuddy(campo);
    // CampoDeArquivo has moved its field into a container, so the parent tells the two kinds
    // apart: a plain text field goes into the row itself, a file field brings the container with
    // its button.
    campos->addRow(rotulo, campo->parentWidget() == this ? campo : campo->parentWidget());
  };
  linha(tr("&Lista de alunos"), EditLista);
  linha(tr("&Turma"), EditTurma);
  linha(tr("&Disciplina"), EditDisciplina);
  linha(tr("L&ogotipo (JPEG)"), EditLogotipo);

  auto* continuar = new QPushButton(tr("&Continuar"), this);
  continuar->setObjectName(QStringLiteral("btnContinuar"));
  auto* cancelar = new QPushButton(tr("Cancelar"), this);
  cancelar->setObjectName(QStringLiteral("btnCancelar"));
  continuar->setDefault(true);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  botoes->addWidget(continuar);
  botoes->addWidget(cancelar);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(explicacao);
  layout->addLayout(campos);
  layout->addLayout(botoes);
  connect(continuar, &QPushButton::clicked, this, [this] { btnContinuarClick(); });
  connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
  resize(620, sizeHint().height());
}

// A path field with a "…" button beside it that picks the file.
QLineEdit* TF_ListaDeAlunos::CampoDeArquivo(const char* nome, const QString& filtro,
                                            const char* chave) {
  auto* campo = CampoDeTexto(this, nome, chave);
  campo->setMaxLength(4096);
  auto* caixa = new QWidget(this);
  auto* horizontal = new QHBoxLayout(caixa);
  horizontal->setContentsMargins(0, 0, 0, 0);
  // Adding the field to this layout makes caixa its parent in place of the dialog, which the
  // constructor relies on to build the row.
  horizontal->addWidget(campo, 1);
  auto* botao = new QPushButton(QStringLiteral("…"), caixa);
  horizontal->addWidget(botao);
  botao->setObjectName(campo->objectName() + "Botao");
  botao->setAccessibleName(tr("Escolher o arquivo"));
  // Without this, the button would become the dialog's default when focused, and Enter would open
  // the file picker instead of confirming.
  botao->setAutoDefault(false);
  connect(botao, &QPushButton::clicked, this, [this, campo, filtro] {
    const QString escolhido = Escolhe(campo->accessibleName(), filtro, campo->text());
    // An empty answer means that no file was chosen, and the field keeps its text.
    if (!escolhido.isEmpty()) campo->setText(escolhido);
  });
  return campo;
}

QString TF_ListaDeAlunos::Escolhe(const QString& titulo, const QString& filtro,
                                  const QString& atual) {
  // Opens in the folder of the current file: for "/aulas/turma.csv", that is "/aulas".
  QFileDialog dialogo(this, titulo, QFileInfo(atual).absolutePath(), filtro);
  dialogo.setFileMode(QFileDialog::ExistingFile);
  if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return {};
  return dialogo.selectedFiles().constFirst();
}

void TF_ListaDeAlunos::btnContinuarClick() {
  // Returns true when the field is blank, spaces included, after telling the user and focusing it.
  // The || chain below stops at the first true, so one click shows at most one of these messages.
  const auto falta = [this](QLineEdit* campo, const QString& texto) {
    if (!campo->text().trimmed().isEmpty()) return false;
    MostraMensagem(this, texto, tr("Atenção"), QMessageBox::Warning);
    campo->setFocus();
    return true;
  };
  if (falta(EditLista, tr("Escolha o arquivo da lista de alunos.")) ||
      falta(EditTurma, tr("Digite a turma, como deve sair nas etiquetas.")) ||
      falta(EditDisciplina, tr("Digite a disciplina, como deve sair nas etiquetas.")) ||
      falta(EditLogotipo, tr("Escolha o arquivo do logotipo (uma imagem JPEG)."))) {
    return;
  }
  // The texts the labels print lose their outer spaces, " 3A " becoming "3A"; the two paths are
  // taken as they stand.
  TTrabalhoComLista trabalho;
  trabalho.arquivoLista = EditLista->text();
  trabalho.turma = EditTurma->text().trimmed().toStdString();
  trabalho.disciplina = EditDisciplina->text().trimmed().toStdString();
  trabalho.arquivoLogotipo = EditLogotipo->text();
  try {
    // EListaDeAlunos has its own handler, ahead of the general one, because its message asks for
    // the spreadsheet to be corrected, which would mislead after any other reading error.
    app::TListaDeAlunos lista = app::LeArquivoListaDeAlunos(trabalho.arquivoLista.toStdString());
    trabalho.alunos = std::move(lista.alunos);
    trabalho.codificacao = lista.codificacao;
  } catch (const app::EListaDeAlunos& erro) {
    MostraErroPadrao(this,
                     app::EErroExplicado(tr("A lista de alunos %1 não pode ser usada: corrija-a "
                                            "na planilha e salve-a de novo como CSV.")
                                             .arg(Nome(trabalho.arquivoLista))
                                             .toStdString(),
                                         erro.what()));
    EditLista->setFocus();
    return;
  } catch (const std::exception& erro) {
    MostraErroPadrao(this, app::EErroExplicado(tr("Não foi possível ler a lista de alunos %1.")
                                                   .arg(Nome(trabalho.arquivoLista))
                                                   .toStdString(),
                                               erro.what()));
    EditLista->setFocus();
    return;
  }
  try {
    trabalho.logotipo = app::LeLogotipoJpeg(trabalho.arquivoLogotipo.toStdString());
  } catch (const std::exception& erro) {
    MostraErroPadrao(
        this, app::EErroExplicado(tr("O logotipo %1 não pode ser usado: escolha uma imagem JPEG.")
                                      .arg(Nome(trabalho.arquivoLogotipo))
                                      .toStdString(),
                                  erro.what()));
    EditLogotipo->setFocus();
    return;
  }
  // Reached only after both files were read, so a refused file never replaces the remembered
  // choice.
  QSettings preferencias;
  preferencias.setValue(kChaveLista, trabalho.arquivoLista);
  preferencias.setValue(kChaveTurma, EditTurma->text().trimmed());
  preferencias.setValue(kChaveDisciplina, EditDisciplina->text().trimmed());
  preferencias.setValue(kChaveLogotipo, trabalho.arquivoLogotipo);
  // The move comes after the last use of trabalho and before accept(), so FTrabalho is ready when
  // exec() returns.
  FTrabalho = std::move(trabalho);
  accept();
}

}  // namespace rotulix::ui
