#pragma once

// A small class added to the test school: five students, in a server order
// that is not alphabetical, one RM with a quote, names with accents.

#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace rotulix::test {

inline constexpr int kTurmaPequena = 900;
inline constexpr int kDisciplinaPequena = 901;
inline constexpr const char* kDescricaoTurmaPequena = "9º ano B - Manhã";
inline constexpr const char* kNomeDisciplinaPequena = "Ciências";

struct TAlunoPequeno {
  const char* rm;
  const char* nome;
  int numLinha;
};
// In the server's order (by line number).
inline constexpr TAlunoPequeno kAlunosPequenos[] = {
    {"5001", "Bruno Dias", 1},   {"5002", "álvaro Souza", 2}, {"O'5003", "Ana Lima", 3},
    {"5004", "Álvaro Souza", 4}, {"5005", "Alvaro Souza", 5},
};

inline void ExecutaNoBanco(const std::filesystem::path& banco, const std::string& sql) {
  sqlite3* db = nullptr;
  if (sqlite3_open(banco.c_str(), &db) != SQLITE_OK) throw std::runtime_error("banco de teste");
  char* erro = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &erro);
  const std::string mensagem = erro ? erro : "";
  sqlite3_free(erro);
  sqlite3_close(db);
  if (rc != SQLITE_OK) throw std::runtime_error("banco de teste: " + mensagem);
}

// A second class with the small class's subject and students of its own
// (RMs 6001 to 6003), for switching classes with a subject chosen.
inline constexpr int kOutraTurma = 910;
inline constexpr const char* kDescricaoOutraTurma = "9º ano C - Tarde";

inline void AdicionaOutraTurma(const std::filesystem::path& banco) {
  ExecutaNoBanco(
      banco,
      "BEGIN;"
      "INSERT INTO turmas VALUES (910, '2026', 'Fundamental', 'Tarde', '9', 'C', NULL, '" +
          std::string(kDescricaoOutraTurma) +
          "');"
          "INSERT INTO turma_disciplinas VALUES (910, 901);"
          "INSERT INTO alunos VALUES ('6001', 'Carla Nunes'), ('6002', 'Diego Ramos'),"
          " ('6003', 'Elisa Prado');"
          "INSERT INTO matriculas VALUES (910, 901, '6001', 1), (910, 901, '6002', 2),"
          " (910, 901, '6003', 3);"
          "COMMIT;");
}

inline void AdicionaTurmaPequena(const std::filesystem::path& banco) {
  std::string sql =
      "BEGIN;"
      "INSERT INTO turmas VALUES (900, '2026', 'Fundamental', 'Manhã', '9', 'B', NULL, '" +
      std::string(kDescricaoTurmaPequena) +
      "');"
      "INSERT INTO disciplinas VALUES (901, 'Ciências');"
      "INSERT INTO turma_disciplinas VALUES (900, 901);";
  for (const TAlunoPequeno& aluno : kAlunosPequenos) {
    std::string rm = aluno.rm;
    std::string citado;
    for (char c : rm) citado += c == '\'' ? std::string("''") : std::string(1, c);
    sql += "INSERT INTO alunos VALUES ('" + citado + "', '" + aluno.nome + "');";
    sql += "INSERT INTO matriculas VALUES (900, 901, '" + citado + "', " +
           std::to_string(aluno.numLinha) + ");";
  }
  sql += "COMMIT;";
  ExecutaNoBanco(banco, sql);
}

}  // namespace rotulix::test
