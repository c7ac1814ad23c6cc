/*
 * Runs server actions with one chance to recover from a lost session. ComSessao tries the action,
 * asks for the password through EntraDeNovo if the session or connection is gone, and tries once
 * more.
 */
#include "app/ui/Sessao.h"

#include <QCoreApplication>

#include "app/ui/FormLogin.h"
#include "app/ui/Mensagens.h"
#include "remote/DataModulo.h"
#include "remote/RemoteErrors.h"

namespace rotulix::ui {

bool EntraDeNovo(QWidget* dono, remote::TDataModulo& dataModulo, const QString& motivo) {
  TF_Login login(dataModulo, dono);
  login.RetomaSessao(QString::fromStdString(dataModulo.UsuarioConectado()), motivo);
  login.exec();
  return login.Conectado();
}

// The action can run twice, the second time from its beginning, so it must bear being repeated
// after stopping partway.
bool ComSessao(QWidget* dono, remote::TDataModulo& dataModulo, const std::function<void()>& acao) {
  QString motivo;
  try {
    acao();
    return true;
  } catch (const remote::ESessaoEncerrada&) {
    motivo = QCoreApplication::translate(
        "rotulix::ui::Sessao", "A sessão com o servidor terminou. Digite a senha para continuar.");
  } catch (const remote::EConnectionError& erro) {
    // Nobody signed in yet: there is no session to take up again.
    if (dataModulo.UsuarioConectado().empty()) {
      MostraErroPadrao(dono, erro);
      return false;
    }
    motivo =
        QCoreApplication::translate("rotulix::ui::Sessao",
                                    "A conexão com o servidor foi perdida. Digite a senha para "
                                    "continuar.");
  } catch (const std::exception& erro) {
    MostraErroPadrao(dono, erro);
    return false;
  }
  // Reached only with a motivo set; a cancelled sign-in gives up without another message.
  if (!EntraDeNovo(dono, dataModulo, motivo)) return false;
  // A session lost again here is shown as an ordinary error, which prevents an endless round of
  // sign-ins.
  return ComTratamentoPadrao(dono, acao);
}

}  // namespace rotulix::ui
