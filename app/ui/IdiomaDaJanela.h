#pragma once

#include <QCoreApplication>
#include <QString>
#include <string_view>

namespace rotulix::ui {

// The languages the window speaks.
enum class TIdioma { Portugues, Ingles };

// The language a locale name asks for ("en_US.UTF-8", "pt_BR", "C"):
// English for an English locale, Portuguese for any other.
TIdioma IdiomaDaLocalidade(std::string_view localidade);

// The language of the user's locale: the first of LC_ALL, LC_MESSAGES and
// LANG that is set, else the system's locale as Qt reads it.
TIdioma IdiomaDoUsuario();

// Where the window's catalogues (rotulix_<language>.qm) stand for the
// program in pastaDoPrograma: ../share/rotulix/translations, installed and
// in the build tree alike.
QString PastaDasTraducoes(const QString& pastaDoPrograma);

// Chooses the window's language and loads its catalogues: English (the
// window's and none of Qt's) when the user's locale is English and the
// English catalogue is there, else Portuguese with Qt's own Portuguese
// translations. The default locale follows, and so do the texts the job,
// the school service and the selection give the window (their gettext
// catalogues, from ROTULIX_LOCALEDIR or ../share/locale beside the program).
// Call it after the application object exists. Returns the language chosen.
TIdioma CarregaIdiomaDaJanela(
    QCoreApplication& aplicacao,
    const QString& pastaDoPrograma = QCoreApplication::applicationDirPath());

}  // namespace rotulix::ui
