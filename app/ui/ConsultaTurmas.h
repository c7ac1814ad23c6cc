#pragma once

#include "app/ui/ConsultaPadrao.h"

class QLineEdit;
class QPushButton;

namespace rotulix::ui {

// "Consulta Turmas": the classes the signed-in user may label, searched by
// course and shift (anywhere in their names, accents and case aside), grade
// and group (as typed).
class TF_ConsultaTurmas : public TC_ConsultaPadrao {
  Q_OBJECT
 public:
  explicit TF_ConsultaTurmas(remote::TDataModulo& dataModulo, QWidget* dono = nullptr);

 protected:
  void FormShow() override;
  void ExecutaBusca() override;
  QString TextoDaBusca() const override;
  QLineEdit& PrimeiroCampoDeBusca() override { return *cxTextEditCurso; }
  bool FormKeyDown(QKeyEvent& tecla) override;

 private:
  QLineEdit* cxTextEditCurso;
  QLineEdit* cxTextEditTurno;
  QLineEdit* cxTextEditSerie;
  QLineEdit* cxTextEditGrupo;
  QPushButton* btnBuscar;
};

}  // namespace rotulix::ui
