#include "app/ui/Traducoes.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace rotulix::ui {

bool CarregaTraducoesDoQt(QCoreApplication& aplicacao) {
  const QLocale usuario;
  const QLocale idioma = usuario.language() == QLocale::Portuguese
                             ? usuario
                             : QLocale(QLocale::Portuguese, QLocale::Brazil);
  // Dates, numbers and the file types Qt's dialogs show follow the same
  // language.
  QLocale::setDefault(idioma);
  auto traducao = std::make_unique<QTranslator>();
  if (!traducao->load(idioma, QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    return false;
  }
  // The application owns it from here, for the program's whole life.
  traducao->setParent(&aplicacao);
  return QCoreApplication::installTranslator(traducao.release());
}

}  // namespace rotulix::ui
