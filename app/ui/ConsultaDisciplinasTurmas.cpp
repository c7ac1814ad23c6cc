/*
 * Looks up the subjects of the class in IdTurma, asking the server with a match-all pattern and
 * narrowing the rows here by the typed text. The base class drives the window: it calls
 * ExecutaBusca for a search and compares TextoDaBusca with the last text searched. A search calls
 * the server, sets the filter, then reopens the data set.
 */
#include "app/ui/ConsultaDisciplinasTurmas.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "remote/DataModulo.h"
#include "remote/DataSets.h"
#include "remote/SMRotulixClient.h"

namespace rotulix::ui {

TF_ConsultaDisciplinasTurmas::TF_ConsultaDisciplinasTurmas(remote::TDataModulo& dataModulo,
                                                           QWidget* dono)
    : TC_ConsultaPadrao(dataModulo, remote::datasets::cdsListaDisciplinaTurma, "ID_DISCIPLINA",
                        {{tr("Disciplina"), "disciplina", 637}}, dono),
      cxTextEditDisciplina(new QLineEdit(PainelParametros)),
      btnBuscar(new QPushButton(tr("Buscar [F9]"), PainelParametros)) {
  setObjectName(QStringLiteral("F_ConsultaDisciplinasTurmas"));
  setWindowTitle(tr("Consulta Disciplinas da Turma"));
  cxTextEditDisciplina->setObjectName(QStringLiteral("cxTextEditDisciplina"));
  btnBuscar->setObjectName(QStringLiteral("btnBuscar"));
  // In a dialog an auto-default button can answer Enter, which the base class's FormKeyDown
  // handles through Confirma.
  btnBuscar->setAutoDefault(false);
  auto* linha = new QHBoxLayout(PainelParametros);
  linha->setContentsMargins(0, 0, 0, 0);
  auto* rotulo = new QLabel(tr("Disciplina"), PainelParametros);
  rotulo->setBuddy(cxTextEditDisciplina);
  linha->addWidget(rotulo);
  linha->addWidget(cxTextEditDisciplina, 1);
  linha->addWidget(btnBuscar);
  connect(btnBuscar, &QPushButton::clicked, this, [this] { btnBuscarClick(); });
  resize(720, 480);
}

void TF_ConsultaDisciplinasTurmas::ExecutaBusca() {
  auto& conexao = FDataModulo.SQLConexaoDataSnapQueltDrevik;
  conexao.SetConnected(true);
  {
    // The block ends the proxy's life before the data set is reopened on the same connection.
    remote::TSMRotulixClient proxy(conexao);
    // The server's match minds accents; the list is narrowed here instead.
    proxy.ListaDisciplinasTurmas(IdTurma, "%");
  }
  FiltraSemAcentos({{"disciplina", cxTextEditDisciplina->text()}});
  ReabreDataSet();
}

QString TF_ConsultaDisciplinasTurmas::TextoDaBusca() const {
  // Trimmed just as FiltraSemAcentos trims, so an added space at either end does not count as a
  // changed search.
  return cxTextEditDisciplina->text().trimmed();
}

bool TF_ConsultaDisciplinasTurmas::FormKeyDown(QKeyEvent& tecla) {
  // The base class has first say; F9 gets past it because it returns false for keys it does not
  // handle.
  if (TC_ConsultaPadrao::FormKeyDown(tecla)) return true;
  if (tecla.key() != Qt::Key_F9) return false;
  btnBuscarClick();
  return true;
}

}  // namespace rotulix::ui
