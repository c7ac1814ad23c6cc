#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/text/SpreadsheetText.h"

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
  // Each file's encoding, detected unless one is asked for (see
  // DecodeSpreadsheetText); fields are separated as the header line is.
  platform::EncodingChoice Codificacao = platform::EncodingChoice::Detect;
};

struct TTotaisImportacao {
  int Professores = 0;
  int Turmas = 0;
  int Disciplinas = 0;
  int Matriculas = 0;
  // "alunos.csv: lido como Windows-1252", for each file not read as UTF-8.
  std::vector<std::string> Leituras;
};

// Adds or updates the rows of the given files in one transaction, in the
// order teachers, classes, subjects, students; nothing is kept when any row
// is wrong. Raises std::runtime_error naming the file and line.
TTotaisImportacao Importa(TBancoDados& banco, const TArquivosImportacao& arquivos);

}  // namespace rotulix::appserver
