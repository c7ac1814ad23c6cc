#pragma once

#include <QString>
#include <string>

namespace rotulix::ui {

// One column of a grid over a data set: its header, the field it shows
// (found without regard to case), its width in pixels and its alignment.
struct TColunaGrade {
  QString Cabecalho;
  std::string Campo;
  int Largura = 100;
  Qt::Alignment Alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
};

}  // namespace rotulix::ui
