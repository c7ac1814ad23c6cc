#pragma once

#include <QDialog>
#include <optional>
#include <string>

#include "app/ui/FormListaDeAlunos.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace rotulix::remote {
class TDataModulo;
}

namespace rotulix::ui {

// The sign-in window ("Identificação"): only a user whose name and
// password the server accepts gets past it. Enter moves to the next field,
// leaving the password field signs in, Esc cancels. A school without a
// server works with a class list file instead ("Trabalhar com uma lista de
// alunos (CSV)").
class TF_Login : public QDialog {
  Q_OBJECT
 public:
  // The server refused the name and password of the first sign-in; it does
  // not say which of the two was wrong.
  static constexpr const char* kTextoRecusado =
      QT_TR_NOOP("Usuário ou senha inválidos, tente novamente ou avise o QDR - Quelt");
  static constexpr const char* kTituloRecusado = QT_TR_NOOP("Usuário ou senha recusados");
  // The server refused the password of the user whose session was lost.
  static constexpr const char* kTextoSenhaRecusada =
      QT_TR_NOOP("Senha incorreta, digite-a novamente ou avise o QDR - Quelt");
  static constexpr const char* kTituloSenhaRecusada = QT_TR_NOOP("Senha recusada");
  // The server could not be reached: nothing was checked.
  static constexpr const char* kTituloSemServidor = QT_TR_NOOP("Não foi possível conectar-se");

  TF_Login(remote::TDataModulo& dataModulo, QWidget* dono = nullptr);

  bool Conectado() const { return FConectado; }
  // Set when the user chose to work with a class list file instead.
  const std::optional<TTrabalhoComLista>& ListaDeAlunos() const { return FListaDeAlunos; }

  // For a session that was lost: the user is fixed, the reason is shown
  // and only the password is asked; no class list is offered.
  void RetomaSessao(const QString& usuario, const QString& motivo);
  const std::string& NomeUsuarioConectado() const { return FNomeUsuarioConectado; }
  // The user name as typed (the main window looks the teacher up by it).
  std::string Usuario() const;

  void btnLoginClick();
  void btnCancelaClick();
  void btnListaDeAlunosClick();

 protected:
  void showEvent(QShowEvent* evento) override;
  bool eventFilter(QObject* alvo, QEvent* evento) override;

 private:
  bool FormKeyDown(QKeyEvent& tecla);
  void EditSenhaExit(const QFocusEvent& evento);
  void SenhaRecusada();

  remote::TDataModulo& FDataModulo;
  QLineEdit* EditUsuario;
  QLineEdit* EditSenha;
  QPushButton* btnLogin;
  QPushButton* btnCancela;
  QPushButton* btnListaDeAlunos;
  QLabel* lblMotivo;
  bool FConectado = false;
  std::optional<TTrabalhoComLista> FListaDeAlunos;
  std::string FNomeUsuarioConectado;
};

}  // namespace rotulix::ui
