// rotulix: the desktop application. Signs in against the school's
// application server, lets the user choose a class, a subject, students and
// a PDF, and makes the labelled PDF.
#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <optional>

#include "app/ui/DialogosNaTela.h"
#include "app/ui/EstiloAmetista.h"
#include "app/ui/FormRotulix.h"
#include "app/ui/IdiomaDaJanela.h"
#include "app/ui/Mensagens.h"
#include "app/ui/PedidoDeAjuda.h"
#include "app/ui/Versao.h"
#include "platform/HeapTuning.h"
#include "remote/ConfiguracaoServidor.h"
#include "remote/DataModulo.h"

namespace {

struct TOpcoes {
  std::optional<std::string> Servidor;
  bool Tls = false;
};

TOpcoes LeOpcoes(const QCoreApplication& aplicacao) {
  QCommandLineParser leitor;
  leitor.setApplicationDescription(
      QCoreApplication::translate("main", "Etiquetar PDF para os alunos de uma turma."));
  leitor.addHelpOption();
  leitor.addVersionOption();
  const QCommandLineOption servidor(
      QStringLiteral("server"),
      QCoreApplication::translate("main", "Servidor de aplicação (host:porta)."),
      QCoreApplication::translate("main", "host:porta"));
  const QCommandLineOption tls(
      QStringLiteral("tls"), QCoreApplication::translate("main", "Conectar ao servidor com TLS."));
  leitor.addOption(servidor);
  leitor.addOption(tls);
  leitor.process(aplicacao);
  TOpcoes opcoes;
  if (leitor.isSet(servidor)) opcoes.Servidor = leitor.value(servidor).toStdString();
  opcoes.Tls = leitor.isSet(tls);
  return opcoes;
}

}  // namespace

int main(int argc, char* argv[]) {
  rotulix::platform::TuneHeapForDocumentWork();
  if (rotulix::ui::PedeAjudaOuVersao(argc, argv)) {
    // Answered without a display: the parser prints the text and ends the program.
    QCoreApplication nucleo(argc, argv);
    QCoreApplication::setApplicationVersion(QString::fromUtf8(rotulix::ui::GetVersionExe()));
    rotulix::ui::CarregaIdiomaDaJanela(nucleo);
    LeOpcoes(nucleo);
  }
  QApplication aplicacao(argc, argv);
  // Preferences go to ~/.config/rotulix/rotulix-desktop.conf, beside the
  // server settings that rotulix.conf holds.
  QApplication::setOrganizationName(QStringLiteral("rotulix"));
  QApplication::setApplicationName(QStringLiteral("rotulix-desktop"));
  QApplication::setApplicationVersion(QString::fromUtf8(rotulix::ui::GetVersionExe()));
  QApplication::setDesktopFileName(QStringLiteral("rotulix"));
  // The icon installed beside the .desktop file, where the desktop has it.
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("rotulix")));
  rotulix::ui::CarregaIdiomaDaJanela(aplicacao);
  const TOpcoes opcoes = LeOpcoes(aplicacao);
  rotulix::ui::AplicaEstiloAmetista(aplicacao);
  rotulix::ui::MantemDialogosNaTela(aplicacao);

  std::optional<rotulix::remote::TConfiguracaoServidor> servidor;
  if (!rotulix::ui::ComTratamentoPadrao(nullptr, [&] {
        servidor = rotulix::remote::CarregaConfiguracaoServidor(opcoes.Servidor, opcoes.Tls);
      })) {
    return 1;
  }
  // A server that cannot be reached now is not an error yet: signing in
  // tries again and says why it failed, and a school without a server
  // works from a class list file.
  rotulix::remote::TDataModulo dataModulo(*servidor, [](const std::exception&) {});
  rotulix::ui::TF_Rotulix janela(dataModulo);
  janela.Mostra();
  if (!janela.FormShow()) return 0;
  return QApplication::exec();
}
