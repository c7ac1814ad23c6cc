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
  // and the descriptions the server gave for them; no description (nullopt)
  // while the server has not answered for that code, and the left list is
  // then not loaded. A row added from the list carries the identifiers and
  // descriptions the list was loaded under, never ones typed since.
  void SetTurma(std::string idTurma, std::optional<std::string> descricao);
  void SetDisciplina(std::string idDisciplina, std::optional<std::string> descricao);
  bool TurmaCarregada() const { return FDescricaoTurma.has_value(); }
  bool DisciplinaCarregada() const { return FDescricaoDisciplina.has_value(); }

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
  // students already selected stay hidden. Nothing changes until the server
  // has answered: a failed call leaves both lists as they were. Without a
  // loaded class and subject the left list is emptied and nothing is asked.
  void AtualizaQueryAlunosDaTurma();
  // Empties the left list: the class or subject it was loaded for is no
  // longer the one shown.
  void LimpaAlunosDaTurma();
  // Hides the selected students on the left (shows them all when none is).
  void AtualizaGradeAlunosDaTurma();
  // Empties the selection.
  void AtualizaGradeSelecionados();

  // The add-all family fetches the list again for the class and subject it
  // was loaded under and ADDS its rows that pass the test (all, the odd or
  // the even positions of the server's order) to the selection; students
  // already selected stay as they are and are not added twice.
  void AdicionaTodos();
  void AdicionaImpares();
  void AdicionaPares();
  // The left list's current row.
  void AdicionaUm();
  // The rows with these RMs, in this order (the rows marked in the grid).
  void AdicionaMarcados(const std::vector<std::string>& rms);
  // The selected row at this position.
  void RemoveUm(std::size_t linha);
  // Empties the selection; every student of the list shows on the left.
  void RemoveTodos();

  std::string ContadorAlunosDaTurma() const;
  std::string ContadorSelecionados() const;

 private:
  void AdicionaSe(const std::function<bool(int recNo)>& teste);
  remote::TResultadoBusca BuscaAlunos(const std::string& idTurma, const std::string& idDisciplina);
  void CarregaLista(remote::TResultadoBusca registros);
  void AdicionaAtual();
  bool MostraAlgumaLinha() const;
  void Notifica();

  TServicoEscola& FEscola;
  remote::TClientDataSet FAlunosDaTurma;
  TTabelaSelecionados FSelecionados;
  std::string FIdTurma, FIdDisciplina;
  std::optional<std::string> FDescricaoTurma, FDescricaoDisciplina;
  // The identifiers and descriptions the left list was loaded under.
  std::string FIdTurmaDaLista, FIdDisciplinaDaLista;
  std::string FTurmaDaLista, FDisciplinaDaLista;
  std::optional<remote::TResultadoBusca> FListaLocal;
};

}  // namespace rotulix::app
