#include "app/ui/FormLogin.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include "app/ui/Mensagens.h"
#include "app/ui/PreVisualizacaoTeclas.h"
#include "remote/DataModulo.h"
#include "remote/RemoteErrors.h"
#include "remote/SMRotulixClient.h"

namespace rotulix::ui {

namespace {

// The last user name that signed in (never the password).
constexpr const char* kChaveUsuario = "entrada/usuario";

// The password shows as "*", whatever the style's own character is.
class TEstiloSenha : public QProxyStyle {
 public:
  // The field is made the parent because QWidget::setStyle does not take ownership; the style is
  // then deleted together with the field.
  explicit TEstiloSenha(QObject* dono) { setParent(dono); }
  int styleHint(StyleHint dica, const QStyleOption* opcao, const QWidget* widget,
                QStyleHintReturn* retorno) const override {
    if (dica == SH_LineEdit_PasswordCharacter) return '*';
    return QProxyStyle::styleHint(dica, opcao, widget, retorno);
  }
};

}  // namespace

TF_Login::TF_Login(remote::TDataModulo& dataModulo, QWidget* dono)
    : QDialog(dono, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                        Qt::WindowCloseButtonHint),
      FDataModulo(dataModulo),
      EditUsuario(new QLineEdit(this)),
      EditSenha(new QLineEdit(this)),
      btnLogin(new QPushButton(tr("&Entrar"), this)),
      btnCancela(new QPushButton(tr("&Cancelar"), this)),
      btnListaDeAlunos(new QPushButton(tr("Trabalhar com uma &lista de alunos (CSV)"), this)),
      lblMotivo(new QLabel(this)) {
  setObjectName(QStringLiteral("F_Login"));
  setWindowTitle(tr("Identificação"));
  EditUsuario->setObjectName(QStringLiteral("EditUsuario"));
  EditSenha->setObjectName(QStringLiteral("EditSenha"));
  btnLogin->setObjectName(QStringLiteral("btnLogin"));
  btnCancela->setObjectName(QStringLiteral("btnCancela"));
  btnListaDeAlunos->setObjectName(QStringLiteral("btnListaDeAlunos"));
  btnListaDeAlunos->setToolTip(
      tr("Sem servidor: os alunos, a turma, a disciplina e o logotipo vêm de arquivos"));
  btnListaDeAlunos->setAutoDefault(false);
  lblMotivo->setObjectName(QStringLiteral("lblMotivo"));
  lblMotivo->setWordWrap(true);
  lblMotivo->setVisible(false);
  EditUsuario->setAccessibleName(tr("Usuário"));
  EditSenha->setAccessibleName(tr("Senha"));
  EditSenha->setStyle(new TEstiloSenha(EditSenha));
  EditSenha->setEchoMode(QLineEdit::Password);
  EditUsuario->setMinimumWidth(220);
  btnLogin->setAutoDefault(false);
  btnCancela->setAutoDefault(false);

  auto* campos = new QFormLayout;
  campos->addRow(tr("&Usuário"), EditUsuario);
  campos->addRow(tr("&Senha"), EditSenha);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  botoes->addWidget(btnLogin);
  botoes->addWidget(btnCancela);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblMotivo);
  layout->addLayout(campos);
  layout->addLayout(botoes);
  layout->addWidget(btnListaDeAlunos);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(btnLogin, &QPushButton::clicked, this, [this] { btnLoginClick(); });
  connect(btnCancela, &QPushButton::clicked, this, [this] { btnCancelaClick(); });
  connect(btnListaDeAlunos, &QPushButton::clicked, this, [this] { btnListaDeAlunosClick(); });
  EditSenha->installEventFilter(this);
  EditUsuario->setText(QSettings().value(kChaveUsuario).toString());
  new TPreVisualizacaoTeclas(*this, [this](QKeyEvent& tecla) { return FormKeyDown(tecla); });
}

std::string TF_Login::Usuario() const {
  return EditUsuario->text().toStdString();
}

// To be called before exec(). The read-only state of the user field is also the flag by which
// showEvent knows that the focus belongs in the password field.
void TF_Login::RetomaSessao(const QString& usuario, const QString& motivo) {
  EditUsuario->setText(usuario);
  EditUsuario->setReadOnly(true);
  EditUsuario->setFocusPolicy(Qt::NoFocus);
  lblMotivo->setText(motivo);
  lblMotivo->setVisible(true);
  btnListaDeAlunos->setVisible(false);
}

void TF_Login::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  FConectado = false;
  FNomeUsuarioConectado.clear();
  // The user is known (a session taken up, or the last one remembered):
  // only the password is to be typed.
  if (EditUsuario->isReadOnly() || !EditUsuario->text().isEmpty()) EditSenha->setFocus();
}

bool TF_Login::FormKeyDown(QKeyEvent& tecla) {
  switch (tecla.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      FocaProximoControle(*this);
      return true;
    case Qt::Key_Escape:
      btnCancelaClick();
      return true;
    default:
      return false;
  }
}

bool TF_Login::eventFilter(QObject* alvo, QEvent* evento) {
  // The event is only observed here; it still goes on to the field, which needs it for its own
  // focus handling.
  if (alvo == EditSenha && evento->type() == QEvent::FocusOut) {
    EditSenhaExit(*static_cast<QFocusEvent*>(evento));
  }
  return QDialog::eventFilter(alvo, evento);
}

// Leaving the password field forwards (Enter, which moves the focus on, or
// Tab) signs in. Going back to the user field or clicking elsewhere does
// not: a click on "Cancelar" must not sign in on its way, a click on
// "Entrar" must not try twice, and correcting the user name after a refusal
// must not repeat the refused attempt.
void TF_Login::EditSenhaExit(const QFocusEvent& evento) {
  if (evento.reason() != Qt::TabFocusReason || !isVisible()) return;
  // The control taking the focus is already the application's focus widget.
  if (QApplication::focusWidget() == btnCancela) return;
  btnLoginClick();
}

void TF_Login::btnLoginClick() {
  const std::string usuario = EditUsuario->text().toStdString();
  const std::string senha = EditSenha->text().toStdString();
  if (!usuario.empty() && !senha.empty()) {
    bool recusada = false;
    try {
      auto& conexao = FDataModulo.SQLConexaoDataSnapQueltDrevik;
      conexao.SetConnected(true);
      remote::TSMRotulixClient proxy(conexao);
      FNomeUsuarioConectado = proxy.BuscaProfessor(usuario, senha);
      if (!FNomeUsuarioConectado.empty()) {
        FDataModulo.SetIdProfessorLogado(proxy.RetornaID_PROFESSOR(usuario));
        FDataModulo.SetUsuarioConectado(usuario);
        FConectado = true;
      } else {
        FConectado = false;
        FDataModulo.SetIdProfessorLogado(-1);
        recusada = true;
      }
    } catch (const remote::EConnectionError& erro) {
      FConectado = false;
      MostraMensagem(this, QString::fromUtf8(erro.what()), tr(kTituloSemServidor),
                     QMessageBox::Critical);
    } catch (const std::exception& erro) {
      FConectado = false;
      MostraErroPadrao(this, erro);
    }
    // Shown once the proxy is gone, so that the box waits on no call.
    if (recusada) SenhaRecusada();
  }
  if (!FConectado) return;
  QSettings().setValue(kChaveUsuario, EditUsuario->text());
  accept();
}

// Every attempt counts against the server's limit on failed sign-ins: the
// refused password is taken out of the field, so that no later exit from it
// sends that password again, and the field waits for the next one.
void TF_Login::SenhaRecusada() {
  const bool retomada = EditUsuario->isReadOnly();
  MostraMensagem(this, tr(retomada ? kTextoSenhaRecusada : kTextoRecusado),
                 tr(retomada ? kTituloSenhaRecusada : kTituloRecusado), QMessageBox::Critical);
  EditSenha->clear();
  EditSenha->setFocus(Qt::OtherFocusReason);
}

void TF_Login::btnListaDeAlunosClick() {
  TF_ListaDeAlunos lista(this);
  if (lista.exec() != QDialog::Accepted || !lista.Trabalho()) return;
  // The dialog is local to this method, so its result is copied before accept() lets the caller
  // read it. Cancelling the list dialog comes back to this window with nothing changed.
  FListaDeAlunos = lista.Trabalho();
  accept();
}

void TF_Login::btnCancelaClick() {
  FNomeUsuarioConectado.clear();
  FConectado = false;
  reject();
}

}  // namespace rotulix::ui
