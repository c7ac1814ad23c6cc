/*
 * Keeps the selected students sorted by name at insertion, so readers of the rows need no sorting,
 * and builds the texts that describe them. The pairs from TurmasEDisciplinas feed
 * TextoTurmasMisturadas, which words each count with TextoContador.
 */
#include "app/selecao/TabelaSelecionados.h"

#include <algorithm>

#include "app/selecao/OrdemAlfabetica.h"

namespace rotulix::app {

// Fields are cut before the search, so the order is decided by the names as stored. With Ana and
// Bruno present, Álvaro compares as "alvaro" and goes in at position 0.
std::size_t TTabelaSelecionados::Insere(TAlunoSelecionado aluno) {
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
  // The insertion may reallocate the rows and invalidate the search's iterator, so the position
  // comes from the one insert returns.
  const auto inserted = FLinhas.insert(at, std::move(aluno));
  return static_cast<std::size_t>(inserted - FLinhas.begin());
}

void TTabelaSelecionados::Remove(std::size_t linha) {
  // A position past the end is ignored.
  if (linha < FLinhas.size()) FLinhas.erase(FLinhas.begin() + static_cast<std::ptrdiff_t>(linha));
}

bool TTabelaSelecionados::ContemRM(const std::string& rm) const {
  return std::any_of(FLinhas.begin(), FLinhas.end(),
                     [&rm](const TAlunoSelecionado& aluno) { return aluno.RM == rm; });
}

// Rows of one pair need not be adjacent, since the table is sorted by name, so each row is looked
// up among the pairs found so far.
std::vector<TTurmaEDisciplina> TurmasEDisciplinas(const TTabelaSelecionados& tabela) {
  std::vector<TTurmaEDisciplina> pares;
  for (const TAlunoSelecionado& aluno : tabela.Linhas()) {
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

// Lines end in "\r"; a pair with two students ends in "(2 Aluno(s))".
std::string TextoTurmasMisturadas(const std::vector<TTurmaEDisciplina>& pares) {
  std::string texto = "Os alunos selecionados são de turmas ou disciplinas diferentes:\r";
  for (const TTurmaEDisciplina& par : pares) {
    texto += "- Turma: " + par.turma + ", Disciplina: " + par.disciplina + " (" +
             TextoContador(par.alunos) + ")\r";
  }
  return texto +
         "\rCada cópia sairá com a turma e a disciplina do seu aluno. Gerar o PDF assim mesmo?";
}

std::string TextoContador(std::size_t quantidade) {
  return quantidade == 0 ? "0 Aluno" : std::to_string(quantidade) + " Aluno(s)";
}

}  // namespace rotulix::app
