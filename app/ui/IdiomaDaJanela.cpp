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

// The locale variable that names the language of messages, as the C
// library reads it; empty when none is set.
std::string_view LocalidadeDasMensagens() {
  for (const char* variavel : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* valor = std::getenv(variavel);
    if (valor != nullptr && *valor != '\0') return valor;
  }
  return {};
}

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
  const std::string_view localidade = LocalidadeDasMensagens();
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

// The gettext catalogues of the job's, the school service's and the
// selection's texts, beside the window's: ROTULIX_LOCALEDIR, else
// ../share/locale from the program's folder.
std::string PastaDosCatalogosDeTexto(const QString& pastaDoPrograma) {
  if (const char* pasta = std::getenv("ROTULIX_LOCALEDIR"); pasta != nullptr && *pasta != '\0') {
    return pasta;
  }
  return QDir::cleanPath(pastaDoPrograma + QStringLiteral("/../share/locale")).toStdString();
}

}  // namespace

TIdioma CarregaIdiomaDaJanela(QCoreApplication& aplicacao, const QString& pastaDoPrograma) {
  const TIdioma idioma = CarregaCatalogosDoQt(aplicacao, pastaDoPrograma);
  // The texts of the lower layers speak the window's language, not the
  // command-line programs' rule (English under C): after QApplication,
  // which sets the whole locale from the environment.
  platform::ApplyLanguage(
      idioma == TIdioma::Ingles ? platform::Language::English : platform::Language::Portuguese,
      PastaDosCatalogosDeTexto(pastaDoPrograma));
  return idioma;
}

}  // namespace rotulix::ui
