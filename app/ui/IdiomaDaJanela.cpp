#include "app/ui/IdiomaDaJanela.h"

#include <QDir>
#include <QLocale>
#include <QTranslator>
#include <cstdlib>
#include <memory>

#include "app/ui/Traducoes.h"
#include "platform/text/Language.h"

namespace rotulix::ui {

namespace {

// Installs a catalogue for the application's whole life; false when the
// file is not there.
bool InstalaCatalogo(QCoreApplication& aplicacao, const QString& arquivo) {
  auto traducao = std::make_unique<QTranslator>();
  if (!traducao->load(arquivo)) return false;
  traducao->setParent(&aplicacao);
  return QCoreApplication::installTranslator(traducao.release());
}

}  // namespace

TIdioma IdiomaDaLocalidade(std::string_view localidade) {
  const std::string_view lingua = localidade.substr(0, localidade.find_first_of("_.@"));
  return lingua == "en" ? TIdioma::Ingles : TIdioma::Portugues;
}

TIdioma IdiomaDoUsuario() {
  const std::string localidade = platform::MessagesLocale();
  if (!localidade.empty()) return IdiomaDaLocalidade(localidade);
  return QLocale::system().language() == QLocale::English ? TIdioma::Ingles : TIdioma::Portugues;
}

QString PastaDasTraducoes(const QString& pastaDoPrograma) {
  return QDir::cleanPath(pastaDoPrograma + QStringLiteral("/../share/rotulix/translations"));
}

namespace {

// The window's own catalogue and Qt's, for the user's language.
TIdioma CarregaCatalogosDoQt(QCoreApplication& aplicacao, const QString& pastaDoPrograma) {
  const QString pasta = PastaDasTraducoes(pastaDoPrograma);
  if (IdiomaDoUsuario() == TIdioma::Ingles &&
      InstalaCatalogo(aplicacao, pasta + QStringLiteral("/rotulix_en.qm"))) {
    // Qt's own texts are English already; dates and numbers follow the
    // user's English locale.
    const QLocale usuario = QLocale::system();
    QLocale::setDefault(usuario.language() == QLocale::English
                            ? usuario
                            : QLocale(QLocale::English, QLocale::UnitedStates));
    return TIdioma::Ingles;
  }
  CarregaTraducoesDoQt(aplicacao);
  // The Portuguese catalogue holds the source texts themselves: the window
  // speaks Portuguese without it too.
  InstalaCatalogo(aplicacao, pasta + QStringLiteral("/rotulix_pt_BR.qm"));
  return TIdioma::Portugues;
}

}  // namespace

TIdioma CarregaIdiomaDaJanela(QCoreApplication& aplicacao, const QString& pastaDoPrograma) {
  const TIdioma idioma = CarregaCatalogosDoQt(aplicacao, pastaDoPrograma);
  // The texts of the lower layers speak the window's language, not the
  // command-line programs' rule (English under C): after QApplication,
  // which sets the whole locale from the environment.
  platform::ApplyLanguage(
      idioma == TIdioma::Ingles ? platform::Language::English : platform::Language::Portuguese,
      platform::LocaleDirectoryBeside(pastaDoPrograma.toStdString()));
  return idioma;
}

}  // namespace rotulix::ui
