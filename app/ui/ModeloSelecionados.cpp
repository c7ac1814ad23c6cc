/*
 * Presents the table of selected students to Qt's views without copying it: each cell is read from
 * the referenced table when a view asks. The table must therefore outlive the model, and whoever
 * changes it has to call Recarrega so that the views read it again.
 */
#include "app/ui/ModeloSelecionados.h"

#include <QCoreApplication>
#include <array>

#include "app/selecao/TabelaSelecionados.h"

namespace rotulix::ui {

namespace {

// Must stay equal to the context in the QT_TRANSLATE_NOOP marks below, or the headers would not
// find their translations.
constexpr const char* kContexto = "rotulix::ui::TModeloSelecionados";
// The order here is the column order that Valor and the column tests in data rely on; the size
// also sets columnCount.
constexpr std::array<const char*, 5> kCabecalhos = {
    QT_TRANSLATE_NOOP("rotulix::ui::TModeloSelecionados", "Linha"),
    QT_TRANSLATE_NOOP("rotulix::ui::TModeloSelecionados", "RM"),
    QT_TRANSLATE_NOOP("rotulix::ui::TModeloSelecionados", "Nome"),
    QT_TRANSLATE_NOOP("rotulix::ui::TModeloSelecionados", "Turma"),
    QT_TRANSLATE_NOOP("rotulix::ui::TModeloSelecionados", "Disciplina")};

// Returns a reference into the student's record, valid as long as the record is; column 4 falls to
// the default.
const std::string& Valor(const app::TAlunoSelecionado& aluno, int coluna) {
  switch (coluna) {
    case 0:
      return aluno.num_linha;
    case 1:
      return aluno.RM;
    case 2:
      return aluno.Nome;
    case 3:
      return aluno.turma;
    default:
      return aluno.disciplina;
  }
}

}  // namespace

TModeloSelecionados::TModeloSelecionados(const app::TTabelaSelecionados& tabela, QObject* pai)
    : QAbstractTableModel(pai), FTabela(tabela) {}

// The data has already changed by now, so the empty reset only tells the views to drop their
// indexes and ask for everything again.
void TModeloSelecionados::Recarrega() {
  beginResetModel();
  endResetModel();
}

int TModeloSelecionados::rowCount(const QModelIndex& pai) const {
  // A flat table: cells have no children, so a valid parent has no rows.
  return pai.isValid() ? 0 : static_cast<int>(FTabela.Quantidade());
}

int TModeloSelecionados::columnCount(const QModelIndex& pai) const {
  return pai.isValid() ? 0 : static_cast<int>(kCabecalhos.size());
}

QVariant TModeloSelecionados::data(const QModelIndex& indice, int papel) const {
  // Keeps an index left from a longer table from reaching past its end.
  if (!indice.isValid() || indice.row() >= rowCount()) return {};
  if (papel == Qt::TextAlignmentRole && indice.column() == 0) {
    return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
  }
  // A name, class or subject too long for its column ends in "…" there;
  // the tooltip holds it whole.
  const bool dica = papel == Qt::ToolTipRole && indice.column() >= 2;
  if (papel != Qt::DisplayRole && !dica) return {};
  const auto& aluno = FTabela.Linha(static_cast<std::size_t>(indice.row()));
  return QString::fromStdString(Valor(aluno, indice.column()));
}

QVariant TModeloSelecionados::headerData(int secao, Qt::Orientation orientacao, int papel) const {
  if (orientacao != Qt::Horizontal || secao < 0 || secao >= columnCount()) return {};
  if (papel == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
  if (papel == Qt::DisplayRole)
    return QCoreApplication::translate(kContexto, kCabecalhos[static_cast<std::size_t>(secao)]);
  return {};
}

}  // namespace rotulix::ui
