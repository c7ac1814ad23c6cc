#include "app/ui/Mensagens.h"

#include <QApplication>

namespace rotulix::ui {

void MostraMensagem(QWidget* dono, const QString& texto, const QString& titulo,
                    QMessageBox::Icon icone) {
  QString comQuebras = texto;
  comQuebras.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
  QMessageBox caixa(icone, titulo, comQuebras, QMessageBox::Ok, dono);
  caixa.setObjectName(QStringLiteral("CaixaDeMensagem"));
  caixa.exec();
}

void MostraMensagem(QWidget* dono, const std::string& texto, const QString& titulo,
                    QMessageBox::Icon icone) {
  MostraMensagem(dono, QString::fromStdString(texto), titulo, icone);
}

void MostraErroPadrao(QWidget* dono, const std::exception& erro) {
  MostraMensagem(dono, QString::fromUtf8(erro.what()), QStringLiteral("Rotulix"),
                 QMessageBox::Critical);
}

}  // namespace rotulix::ui
