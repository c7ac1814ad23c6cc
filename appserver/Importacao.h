#pragma once

#include <filesystem>
#include <optional>

namespace rotulix::appserver {

class TBancoDados;

// The CSV files a school exports; each has a header line with these columns.
//   professores:  id_professor,nome
//   turmas:       id_turma,periodo,curso,turno,serie,grupo,id_professor,descricao
//                 (id_professor and descricao may be empty)
//   disciplinas:  id_turma,id_disciplina,disciplina
//   alunos:       id_turma,id_disciplina,rm,nome,num_linha
//                 (an empty id_disciplina enrols the student in every subject of the class)
struct TArquivosImportacao {
  std::optional<std::filesystem::path> Professores;
  std::optional<std::filesystem::path> Turmas;
  std::optional<std::filesystem::path> Disciplinas;
  std::optional<std::filesystem::path> Alunos;
};

struct TTotaisImportacao {
  int Professores = 0;
  int Turmas = 0;
  int Disciplinas = 0;
  int Matriculas = 0;
};

// Adds or updates the rows of the given files in one transaction, in the
// order teachers, classes, subjects, students; nothing is kept when any row
// is wrong. Raises std::runtime_error naming the file and line.
TTotaisImportacao Importa(TBancoDados& banco, const TArquivosImportacao& arquivos);

}  // namespace rotulix::appserver
