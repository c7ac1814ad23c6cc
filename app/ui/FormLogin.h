#pragma once

#include <QDialog>
#include <string>

class QLineEdit;
class QPushButton;

namespace rotulix::remote {
class TDataModulo;
}

namespace rotulix::ui {

// The sign-in window ("Identificação"): only a user whose name and
// password the server accepts gets past it. Enter moves to the next field,
// leaving the password field signs in, Esc cancels.
class TF_Login : public QDialog {
  Q_OBJECT
 public:
  static constexpr const char* kTextoRecusado =
      "Usuário ou senha inválidos, tente novamente ou avise o QDR - Quelt";
  static constexpr const char* kTituloRecusado = "Não foi possível conectar-se";

  TF_Login(remote::TDataModulo& dataModulo, QWidget* dono = nullptr);

  bool Conectado() const { return FConectado; }
  const std::string& NomeUsuarioConectado() const { return FNomeUsuarioConectado; }
  // The user name as typed (the main window looks the teacher up by it).
  std::string Usuario() const;

  void btnLoginClick();
  void btnCancelaClick();

 protected:
  void showEvent(QShowEvent* evento) override;
  bool eventFilter(QObject* alvo, QEvent* evento) override;

 private:
  bool FormKeyDown(QKeyEvent& tecla);
  void EditSenhaExit(const QFocusEvent& evento);

  remote::TDataModulo& FDataModulo;
  QLineEdit* EditUsuario;
  QLineEdit* EditSenha;
  QPushButton* btnLogin;
  QPushButton* btnCancela;
  bool FConectado = false;
  std::string FNomeUsuarioConectado;
};

}  // namespace rotulix::ui
