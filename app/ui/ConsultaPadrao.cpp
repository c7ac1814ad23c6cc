/*
 * Runs a lookup dialog from its first display to the chosen result. FormShow prepares the search
 * field and starts the first search; btnBuscarClick runs the descendant's ExecutaBusca through
 * ComSessao and records the searched text in FTextoBuscado. Confirma compares that record with the
 * fields to decide between searching again and choosing. Moving through the grid sets the data
 * set's current record, from which sbOkClick reads the result before closing.
 */
#include "app/ui/ConsultaPadrao.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "app/selecao/OrdemAlfabetica.h"
#include "app/ui/Grade.h"
#include "app/ui/Mensagens.h"
#include "app/ui/ModeloDataSet.h"
#include "app/ui/PreVisualizacaoTeclas.h"
#include "app/ui/Sessao.h"
#include "remote/DataModulo.h"

namespace rotulix::ui {

namespace {

QStatusBar* BarraDeStatus(QWidget* dono) {
  auto* barra = new QStatusBar(dono);
  barra->setSizeGripEnabled(false);
  const std::pair<QString, int> paineis[] = {
      {TC_ConsultaPadrao::tr("Operação: Consultando..."), 170},
      {TC_ConsultaPadrao::tr("Data do Servidor: "), 180},
      {QString(), 50}};
  for (const auto& [texto, largura] : paineis) {
    auto* painel = new QLabel(texto, barra);
    painel->setFixedWidth(largura);
    barra->addWidget(painel);
  }
  return barra;
}

}  // namespace

// FDataSet is declared ahead of FModelo, so it already exists when the model is built over it.
// PainelParametros is ready, still without a layout, when a descendant's constructor fills it.
TC_ConsultaPadrao::TC_ConsultaPadrao(remote::TDataModulo& dataModulo,
                                     const remote::TDefinicaoDataSet& dataSet,
                                     std::string campoResultado, std::vector<TColunaGrade> colunas,
                                     QWidget* dono)
    : QDialog(dono, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      FDataModulo(dataModulo),
      FDataSet(dataSet, dataModulo.SQLConexaoDataSnapQueltDrevik),
      PainelParametros(new QWidget(this)),
      cxGridConsultaPadrao(new TGrade(this)),
      FModelo(new TModeloDataSet(FDataSet, std::move(colunas), this)),
      FCampoResultado(std::move(campoResultado)),
      sbOk(new QPushButton(tr("&Ok [Enter]"), this)),
      sbCancela(new QPushButton(tr("&Cancela [F8]"), this)) {
  sbOk->setObjectName(QStringLiteral("sbOk"));
  sbCancela->setObjectName(QStringLiteral("sbCancela"));
  sbOk->setAutoDefault(false);
  sbCancela->setAutoDefault(false);
  cxGridConsultaPadrao->setObjectName(QStringLiteral("cxGridConsultaPadrao"));
  PainelParametros->setObjectName(QStringLiteral("PainelParametros"));
  cxGridConsultaPadrao->setModel(FModelo);
  // This has to follow setModel, which gives the view a new selection model; a connection made
  // earlier would not see its changes.
  connect(cxGridConsultaPadrao->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& atual) {
            // Grid rows count from 0 and records from 1, so row 4 is record 5. An invalid index
            // leaves the current record alone.
            if (atual.isValid()) FDataSet.SetRecNo(atual.row() + 1);
          });
  const auto& colunasDoModelo = FModelo->Colunas();
  for (std::size_t i = 0; i < colunasDoModelo.size(); ++i) {
    cxGridConsultaPadrao->setColumnWidth(static_cast<int>(i), colunasDoModelo[i].Largura);
  }
  cxGridConsultaPadrao->horizontalHeader()->setStretchLastSection(false);

  auto* topo = new QHBoxLayout;
  topo->addWidget(sbOk);
  topo->addStretch();
  topo->addWidget(sbCancela);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(topo);
  layout->addWidget(PainelParametros);
  layout->addWidget(cxGridConsultaPadrao, 1);
  layout->addWidget(BarraDeStatus(this));

  connect(sbOk, &QPushButton::clicked, this, [this] { Confirma(); });
  connect(sbCancela, &QPushButton::clicked, this, [this] { sbOkClick(TOrigem::sbCancela); });
  connect(cxGridConsultaPadrao, &QAbstractItemView::doubleClicked, this,
          [this] { sbOkClick(TOrigem::Grade); });
  // The lambda makes a virtual call, so keys reach a descendant's FormKeyDown first.
  new TPreVisualizacaoTeclas(*this, [this](QKeyEvent& tecla) { return FormKeyDown(tecla); });
  resize(1000, 520);
}

void TC_ConsultaPadrao::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  // Spontaneous events come from the window system, for instance when a minimised window is
  // restored; they must not start the first search again.
  if (!evento->spontaneous()) FormShow();
}

void TC_ConsultaPadrao::BuscaInicial(const QString& digitado) {
  const QString texto = digitado.trimmed();
  bool codigo = false;
  texto.toLongLong(&codigo);
  // "123" parses as a code and is dropped, while "3A" does not parse and is kept. Digits too many
  // for a 64-bit integer also fail to parse and are kept as text.
  FBuscaInicial = codigo ? QString() : texto;
}

// The focus is in the search field before the first search, so that what
// is typed meanwhile goes there (the grid would take it for a jump to a
// row, and Enter there would choose that row).
void TC_ConsultaPadrao::FormShow() {
  QLineEdit& campo = PrimeiroCampoDeBusca();
  if (!FBuscaInicial.isEmpty()) campo.setText(FBuscaInicial);
  campo.setFocus(Qt::OtherFocusReason);
  // The dialog's own focus-in, once shown, selects the text, and the next
  // key would replace it: the text stays, the cursor after it.
  QTimer::singleShot(0, &campo, [&campo] { campo.deselect(); });
  btnBuscarClick();
}

void TC_ConsultaPadrao::btnBuscarClick() {
  // Taken before the search, so the record holds the text as it stood when the search began. If
  // ComSessao returns false, FTextoBuscado keeps its old value and Confirma still sees a
  // difference.
  const QString texto = TextoDaBusca();
  if (ComSessao(this, FDataModulo, [this] { ExecutaBusca(); })) FTextoBuscado = texto;
}

void TC_ConsultaPadrao::Confirma() {
  // Until a search has succeeded FTextoBuscado holds no value, which differs even from an empty
  // text, so Enter searches instead of choosing.
  if (FTextoBuscado != TextoDaBusca()) {
    btnBuscarClick();
    // The texts still differ when the search did not succeed, and then a single row left from an
    // earlier list is not chosen. With no row or several, the window stays open for the user to
    // decide.
    if (FTextoBuscado == TextoDaBusca() && FDataSet.RecordCount() == 1) sbOkClick(TOrigem::sbOk);
    return;
  }
  sbOkClick(TOrigem::sbOk);
}

void TC_ConsultaPadrao::FiltraSemAcentos(const std::vector<TFiltro>& filtros) {
  std::vector<std::pair<std::string, std::string>> procurados;
  for (const auto& [campo, texto] : filtros) {
    const std::string procurado = texto.trimmed().toStdString();
    if (!procurado.empty()) procurados.emplace_back(campo, procurado);
  }
  // The list is captured by value because the filter outlives this call. A row must satisfy all
  // the conditions, and one that lacks a named field is hidden.
  FDataSet.SetOnFilterRecord([procurados](const remote::TRegistro& r) {
    for (const auto& [campo, procurado] : procurados) {
      const auto valor = r.FindField(campo);
      if (!valor || !app::ContemSemAcentos(valor->AsString(), procurado)) return false;
    }
    return true;
  });
  FDataSet.SetFiltered(!procurados.empty());
}

// Reopens the data set after the search's call, and keeps the grid's
// current row and the data set's current record together.
void TC_ConsultaPadrao::ReabreDataSet() {
  FDataSet.Close();
  // Reloading while the data set is closed lets the grid drop the old rows; the second reload,
  // after Open, brings in the new ones.
  FModelo->Recarrega();
  FDataSet.Open();
  FModelo->Recarrega();
  if (FModelo->rowCount() > 0) cxGridConsultaPadrao->selectRow(0);
}

void TC_ConsultaPadrao::sbOkClick(TOrigem origem) {
  if (origem == TOrigem::sbCancela) {
    FResultadoConsulta = kNadaEscolhido;
  } else {
    // An empty list has no current record to read, so IsEmpty is asked before FindField.
    const auto campo = FDataSet.IsEmpty() ? std::nullopt : FDataSet.FindField(FCampoResultado);
    FResultadoConsulta = campo && !campo->IsNull() ? campo->AsString() : kNadaEscolhido;
  }
  // Ok on an empty list, or on a row whose field is missing or null, still ends as Accepted with
  // "%%". Callers must look at ResultadoConsulta and not only at the dialog's code.
  done(origem == TOrigem::sbCancela ? QDialog::Rejected : QDialog::Accepted);
}

bool TC_ConsultaPadrao::FormKeyDown(QKeyEvent& tecla) {
  // Other modifiers are masked out, so Ctrl+Shift+F matches whatever else is held.
  const auto modificadores = tecla.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
  if (tecla.key() == Qt::Key_F && modificadores == (Qt::ControlModifier | Qt::ShiftModifier)) {
    QMessageBox caixa(QMessageBox::NoIcon, QApplication::applicationDisplayName(),
                      tr("Nome interno deste formulário: ") + objectName(), QMessageBox::Ok, this);
    caixa.exec();
    return true;
  }
  switch (tecla.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      Confirma();
      return true;
    case Qt::Key_Escape:
      // Set before reject(), which by itself would leave the result as it was; Escape thus gives
      // the same answer as Cancel.
      FResultadoConsulta = kNadaEscolhido;
      reject();
      return true;
    case Qt::Key_F8:
      sbOkClick(TOrigem::sbCancela);
      return true;
    default:
      return false;
  }
}

}  // namespace rotulix::ui
