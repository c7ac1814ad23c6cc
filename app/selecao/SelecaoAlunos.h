#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/selecao/ListaDeAlunosCsv.h"
#include "app/selecao/TabelaSelecionados.h"
#include "remote/ClientDataSet.h"

namespace rotulix::app {

class TServicoEscola;

// The two student lists of the main window without the window: the class's
// students as the server returns them (cdsAlunosDaTurma, with the selected
// students hidden by a filter) and the selected students (FDSelecionados),
// with every operation that moves students between them.
class TSelecaoAlunos {
 public:
  static constexpr const char* kNenhumAluno = "Nenhum aluno matriculado nessa turma!";

  // The class's students come from the school's server through escola.
  explicit TSelecaoAlunos(TServicoEscola& escola);

  // The class and subject as the two edits hold them (identifiers as text)
  // and the descriptions shown beside them. The left list is loaded for
  // these; a row added from it carries the descriptions the list was loaded
  // under, never ones typed since.
  void SetTurma(std::string idTurma, std::string descricao);
  void SetDisciplina(std::string idDisciplina, std::string descricao);

  // A class list read from a file instead of the server: the left list is
  // loaded from it from now on, in the file's order.
  void UsaListaLocal(const std::vector<TAlunoDaLista>& alunos);

  // Shown when the server has no student for the class and subject.
  std::function<void(const std::string& mensagem)> OnAviso;
  // Told after every change of either list (the window refreshes its grids).
  std::function<void()> OnMudanca;

  remote::TClientDataSet& AlunosDaTurma() { return FAlunosDaTurma; }
  const TTabelaSelecionados& Selecionados() const { return FSelecionados; }

  // Reloads the class's students from the server (or the local list); the
  // students already selected stay hidden.
  void AtualizaQueryAlunosDaTurma();
  // Empties the left list: the class or subject it was loaded for is no
  // longer the one shown.
  void LimpaAlunosDaTurma();
  // Hides the selected students on the left (or reloads when none is).
  void AtualizaGradeAlunosDaTurma();
  // Empties the selection.
  void AtualizaGradeSelecionados();

  void AdicionaTodos();
  void AdicionaImpares();
  void AdicionaPares();
  // The left list's current row.
  void AdicionaUm();
  // The rows with these RMs, in this order (the rows marked in the grid).
  void AdicionaMarcados(const std::vector<std::string>& rms);
  // The selected row at this position.
  void RemoveUm(std::size_t linha);
  void RemoveTodos();

  std::string ContadorAlunosDaTurma() const;
  std::string ContadorSelecionados() const;

 private:
  void AdicionaSe(const std::function<bool(int recNo)>& teste);
  void AdicionaAtual();
  bool MostraAlgumaLinha() const;
  void Notifica();

  TServicoEscola& FEscola;
  remote::TClientDataSet FAlunosDaTurma;
  TTabelaSelecionados FSelecionados;
  std::string FIdTurma, FDescricaoTurma;
  std::string FIdDisciplina, FDescricaoDisciplina;
  // The descriptions the left list was loaded under.
  std::string FTurmaDaLista, FDisciplinaDaLista;
  std::optional<remote::TResultadoBusca> FListaLocal;
};

}  // namespace rotulix::app
