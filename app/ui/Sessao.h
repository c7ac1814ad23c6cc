#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace rotulix::remote {
class TDataModulo;
}

namespace rotulix::ui {

// Runs a handler that talks to the application server. When the server
// says the session is gone (it restarted, or closed an idle connection), or
// the connection broke, the sign-in dialog comes back with the same user
// (only the password is asked) and, once signed in, the handler runs once
// more. Any other error, or a second failure, goes to the default error
// handling. Returns true when the handler completed.
bool ComSessao(QWidget* dono, remote::TDataModulo& dataModulo, const std::function<void()>& acao);

// The sign-in dialog for a session that was lost: same user, password
// asked again. True when the user signed in.
bool EntraDeNovo(QWidget* dono, remote::TDataModulo& dataModulo, const QString& motivo);

}  // namespace rotulix::ui
