/*
 * Builds the window that searches classes and shows them in the grid of TC_ConsultaPadrao. Its
 * constructor gives the base the columns and lays the four search fields and the button in the
 * parameter panel; FormShow then fits two columns to who is signed in. A search narrows in two
 * stages: grade, group and teacher go to the server, while course and shift become a local filter,
 * before the data set is reopened. The button and F9 share one handler.
 */
#include "app/ui/ConsultaTurmas.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

#include "app/ui/Grade.h"
#include "app/ui/ModeloDataSet.h"
#include "remote/DataModulo.h"
#include "remote/DataSets.h"
#include "remote/SMRotulixClient.h"

namespace rotulix::ui {

namespace {

// Positions in the list of ColunasTurmas, counted from 0: the group is its sixth entry and the
// teacher its seventh. Reordering that list means changing these too, or FormShow hides and widens
// the wrong columns.
constexpr int kColunaGrupo = 5;
constexpr int kColunaProfessor = 6;

std::vector<TColunaGrade> ColunasTurmas() {
  return {{TF_ConsultaTurmas::tr("Código"), "id_turma", 94},
          {TF_ConsultaTurmas::tr("Período"), "periodo", 102},
          {TF_ConsultaTurmas::tr("Curso"), "curso", 280},
          {TF_ConsultaTurmas::tr("Turno"), "turno", 88},
          {TF_ConsultaTurmas::tr("Série"), "serie", 39},
          {TF_ConsultaTurmas::tr("Grupo"), "grupo", 42},
          {TF_ConsultaTurmas::tr("Professor"), "nome_professor", 312}};
}

// Turns typed letters into capitals.
class TMaiusculas : public QValidator {
 public:
  using QValidator::QValidator;
  // QLineEdit takes back the string changed here, so "b2" turns into "B2" as it is typed; the
  // constant Acceptable means no text is refused.
  State validate(QString& texto, int&) const override {
    texto = texto.toUpper();
    return Acceptable;
  }
};

QLineEdit* CampoDeBusca(QWidget* pai, QHBoxLayout* linha, const QString& rotulo, const char* nome) {
  auto* campo = new QLineEdit(pai);
  campo->setObjectName(QString::fromUtf8(nome));
  auto* etiqueta = new QLabel(rotulo, pai);
  etiqueta->setBuddy(campo);
  linha->addWidget(etiqueta);
  linha->addWidget(campo, 1);
  return campo;
}

// An empty field goes out as "%", the same value ExecutaBusca sends for course and shift.
std::string Padrao(const QLineEdit& campo) {
  return campo.text().isEmpty() ? std::string("%") : campo.text().toStdString();
}

}  // namespace

TF_ConsultaTurmas::TF_ConsultaTurmas(remote::TDataModulo& dataModulo, QWidget* dono)
    : TC_ConsultaPadrao(dataModulo, remote::datasets::cdsListaTurma, "ID_TURMA", ColunasTurmas(),
                        dono) {
  setObjectName(QStringLiteral("F_ConsultaTurmas"));
  setWindowTitle(tr("Consulta Turmas"));
  auto* linha = new QHBoxLayout(PainelParametros);
  linha->setContentsMargins(0, 0, 0, 0);
  cxTextEditCurso = CampoDeBusca(PainelParametros, linha, tr("Curso"), "cxTextEditCurso");
  cxTextEditTurno = CampoDeBusca(PainelParametros, linha, tr("Turno"), "cxTextEditTurno");
  cxTextEditSerie = CampoDeBusca(PainelParametros, linha, tr("Série"), "cxTextEditSerie");
  cxTextEditGrupo = CampoDeBusca(PainelParametros, linha, tr("Grupo"), "cxTextEditGrupo");
  cxTextEditGrupo->setValidator(new TMaiusculas(cxTextEditGrupo));
  btnBuscar = new QPushButton(tr("Buscar [F9]"), PainelParametros);
  btnBuscar->setObjectName(QStringLiteral("btnBuscar"));
  btnBuscar->setAutoDefault(false);
  linha->addWidget(btnBuscar);
  connect(btnBuscar, &QPushButton::clicked, this, [this] { btnBuscarClick(); });
}

// Staff (every teacher) see who teaches each class; a teacher sees only
// their own classes, and the group column takes the teacher column's room.
void TF_ConsultaTurmas::FormShow() {
  const bool todosOsProfessores = FDataModulo.IdProfessorLogado() < 0;
  cxGridConsultaPadrao->setColumnHidden(kColunaProfessor, !todosOsProfessores);
  cxGridConsultaPadrao->setColumnWidth(kColunaProfessor, 312);
  // The visible width stays the same either way: 42 + 312 with the teacher column, 354 without it.
  cxGridConsultaPadrao->setColumnWidth(kColunaGrupo, todosOsProfessores ? 42 : 354);
  TC_ConsultaPadrao::FormShow();
}

void TF_ConsultaTurmas::ExecutaBusca() {
  auto& conexao = FDataModulo.SQLConexaoDataSnapQueltDrevik;
  conexao.SetConnected(true);
  {
    remote::TSMRotulixClient proxy(conexao);
    // The course and the shift are matched here, accents and case aside
    // ("manha" finds "Manhã"); the server's match minds accents.
    proxy.ListaTurmas("%", "%", Padrao(*cxTextEditSerie), Padrao(*cxTextEditGrupo),
                      FDataModulo.IdProfessorComoTexto());
  }
  FiltraSemAcentos({{"curso", cxTextEditCurso->text()}, {"turno", cxTextEditTurno->text()}});
  ReabreDataSet();
}

// U+001F is not ordinarily typed, so the separator keeps the fields apart: "A" as course and "A"
// as shift give different texts.
QString TF_ConsultaTurmas::TextoDaBusca() const {
  return QStringList{cxTextEditCurso->text(), cxTextEditTurno->text(), cxTextEditSerie->text(),
                     cxTextEditGrupo->text()}
      .join(QChar(0x1f));
}

// The base class has the first say on the key; F9 is looked at only when the base did not handle
// it.
bool TF_ConsultaTurmas::FormKeyDown(QKeyEvent& tecla) {
  if (TC_ConsultaPadrao::FormKeyDown(tecla)) return true;
  if (tecla.key() != Qt::Key_F9) return false;
  btnBuscarClick();
  return true;
}

}  // namespace rotulix::ui
