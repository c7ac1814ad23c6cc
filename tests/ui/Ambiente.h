#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>
#include <string>

#include "remote/DataModulo.h"
#include "tests/remote/support/ServidorDeTeste.h"

// What the window tests share: the real server on a loopback port, a data
// module connected to it the way the program connects, and finding the
// controls of a window by the names the program gives them.
namespace rotulix::test {

inline std::unique_ptr<remote::TDataModulo> DataModuloDe(const TServidorDeTeste& servidor) {
  return std::make_unique<remote::TDataModulo>(servidor.Configuracao());
}

template <typename T>
T* Controle(const QWidget& janela, const char* nome) {
  T* controle = janela.findChild<T*>(QString::fromUtf8(nome));
  if (controle == nullptr) qFatal("controle %s não encontrado", nome);
  return controle;
}

inline QString Q(const std::string& texto) {
  return QString::fromStdString(texto);
}
inline QString Q(const char* texto) {
  return QString::fromUtf8(texto);
}

// Types into a line edit as a user would, replacing what it holds.
inline void Digita(QLineEdit* campo, const QString& texto) {
  campo->setFocus();
  campo->selectAll();
  QTest::keyClick(campo, Qt::Key_Delete);
  for (const QChar letra : texto) {
    // QTest's key table knows only ASCII: an accented letter goes as the
    // text of a key event, as a keyboard layout would send it.
    if (letra.unicode() < 0x80) {
      QTest::keyClicks(campo, QString(letra));
    } else {
      QTest::sendKeyEvent(QTest::Click, campo, Qt::Key_unknown, QString(letra), Qt::NoModifier);
    }
  }
}

}  // namespace rotulix::test
