#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace rotulix::app {

// One selected student, with the class and subject texts that were current
// when the student was added, and the identifiers they were loaded for
// (empty for a class list read from a file).
struct TAlunoSelecionado {
  std::string RM;          // at most 10 characters
  std::string Nome;        // at most 300
  std::string turma;       // at most 300
  std::string disciplina;  // at most 255
  std::string num_linha;   // at most 100
  std::string idTurma{};
  std::string idDisciplina{};
};

// The selected-students table: rows always in ascending order of Nome as a
// Portuguese reader expects (see OrdemAlfabetica.h), rows with equal names
// in the order they were added. Texts longer than their field are cut to
// the field's size. Row numbers are 0-based positions in that order.
class TTabelaSelecionados {
 public:
  static constexpr std::size_t kTamanhoRM = 10;
  static constexpr std::size_t kTamanhoNome = 300;
  static constexpr std::size_t kTamanhoTurma = 300;
  static constexpr std::size_t kTamanhoDisciplina = 255;
  static constexpr std::size_t kTamanhoNumLinha = 100;

  // Inserts a row where its name belongs; returns its position.
  std::size_t Insere(TAlunoSelecionado aluno);
  void Remove(std::size_t linha);
  void Esvazia() { FLinhas.clear(); }

  std::size_t Quantidade() const { return FLinhas.size(); }
  bool Vazia() const { return FLinhas.empty(); }
  const TAlunoSelecionado& Linha(std::size_t linha) const { return FLinhas.at(linha); }
  const std::vector<TAlunoSelecionado>& Linhas() const { return FLinhas; }
  bool ContemRM(const std::string& rm) const;

 private:
  std::vector<TAlunoSelecionado> FLinhas;
};

// One class and subject that selected rows carry, with how many rows do.
struct TTurmaEDisciplina {
  std::string turma;
  std::string disciplina;
  std::size_t alunos = 0;
  bool operator==(const TTurmaEDisciplina&) const = default;
};

// The class and subject pairs of the table's rows, in the order first seen.
std::vector<TTurmaEDisciplina> TurmasEDisciplinas(const TTabelaSelecionados& tabela);

// The question asked before a job whose rows mix classes or subjects: one
// line per pair, and that each copy prints its own row's.
std::string TextoTurmasMisturadas(const std::vector<TTurmaEDisciplina>& pares);

// "0 Aluno" for none, else the count followed by " Aluno(s)".
std::string TextoContador(std::size_t quantidade);

}  // namespace rotulix::app
