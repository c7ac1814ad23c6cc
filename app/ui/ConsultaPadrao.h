#pragma once

#include <QDialog>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/ColunaGrade.h"
#include "remote/ClientDataSet.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace rotulix::remote {
class TDataModulo;
}

namespace rotulix::ui {

class TGrade;
class TModeloDataSet;

// The base of the lookup windows: Ok and Cancel at the top, the search
// fields of the lookup under them, a grid over the lookup's data set, and
// a status bar. The chosen row's identifier is handed back as text in
// ResultadoConsulta, "%%" when nothing was chosen; closing the window with
// its close box leaves it empty.
class TC_ConsultaPadrao : public QDialog {
  Q_OBJECT
 public:
  static constexpr const char* kNadaEscolhido = "%%";

  const std::string& ResultadoConsulta() const { return FResultadoConsulta; }

  // Who clicked: the Ok button (or Enter), the Cancel button (or F8), or
  // the grid (a double-click).
  enum class TOrigem { sbOk, sbCancela, Grade };
  void sbOkClick(TOrigem origem);

  // Asks the server again with the search fields' values; errors go to the
  // window's default error handling and the window stays open.
  void btnBuscarClick();
  // Enter, or the Ok button: when the search fields changed since the last
  // search the list does not show what was typed, so the search runs (and
  // its only row, if it found one, is chosen); otherwise the current row
  // is chosen ("%%" when the list is empty).
  void Confirma();

  // What was typed in the field the lookup is opened from. A code (a whole
  // number) is the field's own business and is left there; any other text
  // goes into the first search field, which the first search looks for.
  void BuscaInicial(const QString& digitado);

 protected:
  TC_ConsultaPadrao(remote::TDataModulo& dataModulo, const remote::TDefinicaoDataSet& dataSet,
                    std::string campoResultado, std::vector<TColunaGrade> colunas, QWidget* dono);

  // The search itself: a server call and a fresh fetch of the data set.
  virtual void ExecutaBusca() = 0;
  // Runs when the window is shown: the focus goes to the first search
  // field (holding the text given to BuscaInicial), then the first search.
  virtual void FormShow();
  // The search field that has the focus when the window opens.
  virtual QLineEdit& PrimeiroCampoDeBusca() = 0;
  // Keys the window sees before its controls; descendants add their own.
  virtual bool FormKeyDown(QKeyEvent& tecla);
  // The search fields' texts, to tell whether the list shows them.
  virtual QString TextoDaBusca() const = 0;
  // A field of the data set and the text its rows must contain.
  struct TFiltro {
    const char* Campo;
    QString Texto;
  };
  // Hides the rows where a field does not contain its text, accents and
  // case aside; an empty text hides nothing.
  void FiltraSemAcentos(const std::vector<TFiltro>& filtros);

  void ReabreDataSet();
  void showEvent(QShowEvent* evento) override;

  remote::TDataModulo& FDataModulo;
  remote::TClientDataSet FDataSet;
  QWidget* PainelParametros;
  TGrade* cxGridConsultaPadrao;
  TModeloDataSet* FModelo;

 private:
  std::string FCampoResultado;
  std::string FResultadoConsulta;
  std::optional<QString> FTextoBuscado;
  QString FBuscaInicial;
  QPushButton* sbOk;
  QPushButton* sbCancela;
};

}  // namespace rotulix::ui
