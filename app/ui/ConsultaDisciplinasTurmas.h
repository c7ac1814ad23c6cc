#pragma once

#include <cstdint>

#include "app/ui/ConsultaPadrao.h"

class QLineEdit;
class QPushButton;

namespace rotulix::ui {

// "Consulta Disciplinas da Turma": the subjects of one class, searched by
// a part of their name. The caller sets IdTurma before showing it.
class TF_ConsultaDisciplinasTurmas : public TC_ConsultaPadrao {
  Q_OBJECT
 public:
  explicit TF_ConsultaDisciplinasTurmas(remote::TDataModulo& dataModulo, QWidget* dono = nullptr);

  std::int32_t IdTurma = 0;

 protected:
  void ExecutaBusca() override;
  QString TextoDaBusca() const override;
  QLineEdit& PrimeiroCampoDeBusca() override { return *cxTextEditDisciplina; }
  bool FormKeyDown(QKeyEvent& tecla) override;

 private:
  QLineEdit* cxTextEditDisciplina;
  QPushButton* btnBuscar;
};

}  // namespace rotulix::ui
