#include "app/ui/Mensagens.h"

#include <QAbstractButton>
#include <QApplication>

#include "app/job/ErroExplicado.h"

namespace rotulix::ui {

namespace {

QString ComQuebras(QString texto) {
  return texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
}

}  // namespace

void MostraMensagem(QWidget* dono, const QString& texto, const QString& titulo,
                    QMessageBox::Icon icone, const QString& detalhes) {
  QMessageBox caixa(icone, titulo, ComQuebras(texto), QMessageBox::Ok, dono);
  caixa.setObjectName(QStringLiteral("CaixaDeMensagem"));
  if (!detalhes.isEmpty()) caixa.setDetailedText(ComQuebras(detalhes));
  caixa.exec();
}

void MostraMensagem(QWidget* dono, const std::string& texto, const QString& titulo,
                    QMessageBox::Icon icone) {
  MostraMensagem(dono, QString::fromStdString(texto), titulo, icone);
}

bool PerguntaGerarAssimMesmo(QWidget* dono, const QString& nome, const QString& titulo,
                             const QString& texto) {
  QMessageBox pergunta(QMessageBox::Question, titulo, ComQuebras(texto),
                       QMessageBox::Yes | QMessageBox::No, dono);
  pergunta.setObjectName(nome);
  pergunta.setDefaultButton(QMessageBox::No);
  pergunta.setEscapeButton(QMessageBox::No);
  pergunta.button(QMessageBox::Yes)->setText(QStringLiteral("&Gerar assim mesmo"));
  pergunta.button(QMessageBox::No)->setText(QStringLiteral("&Voltar"));
  return pergunta.exec() == QMessageBox::Yes;
}

void MostraErroPadrao(QWidget* dono, const std::exception& erro) {
  const auto* explicado = dynamic_cast<const app::EErroExplicado*>(&erro);
  MostraMensagem(dono, QString::fromUtf8(erro.what()), QStringLiteral("Rotulix"),
                 QMessageBox::Critical,
                 explicado ? QString::fromStdString(explicado->Detalhes()) : QString());
}

}  // namespace rotulix::ui
