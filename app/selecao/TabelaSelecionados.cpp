/*
 * Keeps the selected rows sorted by name and builds the texts that describe them. The order rests
 * on Insere, which cuts the texts and then finds the row's place by binary search; removing a row
 * leaves the rest in order. TurmasEDisciplinas reduces the rows to counted pairs, which
 * TextoTurmasMisturadas turns into one question.
 */
#include "app/selecao/TabelaSelecionados.h"

#include <algorithm>

#include "app/selecao/OrdemAlfabetica.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::app {

std::size_t TTabelaSelecionados::Insere(TAlunoSelecionado aluno) {
  // Cutting comes before the search, so the name compared is the name stored. The two identifiers
  // are kept whole.
  aluno.RM = CortaCaracteres(aluno.RM, kTamanhoRM);
  aluno.Nome = CortaCaracteres(aluno.Nome, kTamanhoNome);
  aluno.turma = CortaCaracteres(aluno.turma, kTamanhoTurma);
  aluno.disciplina = CortaCaracteres(aluno.disciplina, kTamanhoDisciplina);
  aluno.num_linha = CortaCaracteres(aluno.num_linha, kTamanhoNumLinha);
  // After every row whose name does not come after the new one: equal
  // names keep the order in which they were added.
  const auto at = std::upper_bound(FLinhas.begin(), FLinhas.end(), aluno,
                                   [](const TAlunoSelecionado& a, const TAlunoSelecionado& b) {
                                     return VemAntesAlfabeticamente(a.Nome, b.Nome);
                                   });
  // Inserting may reallocate the vector and invalidate the search position, so the row number is
  // taken from the iterator that insert returns.
  const auto inserted = FLinhas.insert(at, std::move(aluno));
  return static_cast<std::size_t>(inserted - FLinhas.begin());
}

void TTabelaSelecionados::Remove(std::size_t linha) {
  if (linha < FLinhas.size()) FLinhas.erase(FLinhas.begin() + static_cast<std::ptrdiff_t>(linha));
}

bool TTabelaSelecionados::ContemRM(const std::string& rm) const {
  return std::any_of(FLinhas.begin(), FLinhas.end(),
                     [&rm](const TAlunoSelecionado& aluno) { return aluno.RM == rm; });
}

std::vector<TTurmaEDisciplina> TurmasEDisciplinas(const TTabelaSelecionados& tabela) {
  std::vector<TTurmaEDisciplina> pares;
  for (const TAlunoSelecionado& aluno : tabela.Linhas()) {
    // A linear search keeps the pairs in first-seen order: rows 3A Art, 3A Music, 3A Art give Art
    // with 2, then Music with 1.
    const auto par = std::find_if(pares.begin(), pares.end(), [&aluno](const auto& p) {
      return p.turma == aluno.turma && p.disciplina == aluno.disciplina;
    });
    if (par != pares.end()) {
      ++par->alunos;
    } else {
      pares.push_back({aluno.turma, aluno.disciplina, 1});
    }
  }
  return pares;
}

std::string TextoTurmasMisturadas(const std::vector<TTurmaEDisciplina>& pares) {
  std::string texto = _("The selected students are of different classes or subjects:\r");
  for (const TTurmaEDisciplina& par : pares) {
    texto += platform::FormatText(_("- Class: {0}, Subject: {1} ({2})\r"), par.turma,
                                  par.disciplina, TextoContador(par.alunos));
  }
  return texto + _("\rEach copy will come out with its student's class and subject. Make the PDF "
                   "all the same?");
}

std::string TextoContador(std::size_t quantidade) {
  // Zero has a text of its own; the placeholder is filled only from 1 upward.
  return quantidade == 0 ? std::string(_("0 Student"))
                         : platform::FormatText(_("{0} Student(s)"), quantidade);
}

}  // namespace rotulix::app
