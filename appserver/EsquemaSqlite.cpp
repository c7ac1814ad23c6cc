#include "appserver/BancoSqlite.h"

namespace rotulix::appserver {
namespace {

// Users with id_professor -1 are staff and see every class; any other value
// names the teacher whose classes the user sees.
constexpr const char* kVersao1 = R"sql(
CREATE TABLE professores (
  id_professor INTEGER PRIMARY KEY,
  nome TEXT NOT NULL
);
CREATE TABLE usuarios (
  login TEXT PRIMARY KEY COLLATE NOCASE,
  senha_hash TEXT NOT NULL,
  nome TEXT NOT NULL,
  id_professor INTEGER NOT NULL CHECK (id_professor >= -1)
);
CREATE TABLE turmas (
  id_turma INTEGER PRIMARY KEY,
  periodo TEXT NOT NULL,
  curso TEXT NOT NULL,
  turno TEXT NOT NULL,
  serie TEXT NOT NULL,
  grupo TEXT NOT NULL,
  id_professor INTEGER REFERENCES professores (id_professor),
  descricao TEXT NOT NULL
);
CREATE INDEX turmas_professor ON turmas (id_professor);
CREATE TABLE disciplinas (
  id_disciplina INTEGER PRIMARY KEY,
  nome TEXT NOT NULL
);
CREATE TABLE turma_disciplinas (
  id_turma INTEGER NOT NULL REFERENCES turmas (id_turma) ON DELETE CASCADE,
  id_disciplina INTEGER NOT NULL REFERENCES disciplinas (id_disciplina),
  PRIMARY KEY (id_turma, id_disciplina)
);
CREATE TABLE alunos (
  rm TEXT PRIMARY KEY,
  nome TEXT NOT NULL
);
CREATE TABLE matriculas (
  id_turma INTEGER NOT NULL,
  id_disciplina INTEGER NOT NULL,
  rm TEXT NOT NULL REFERENCES alunos (rm),
  num_linha INTEGER NOT NULL,
  PRIMARY KEY (id_turma, id_disciplina, rm),
  FOREIGN KEY (id_turma, id_disciplina)
    REFERENCES turma_disciplinas (id_turma, id_disciplina) ON DELETE CASCADE
);
CREATE TABLE logotipo (
  id INTEGER PRIMARY KEY CHECK (id = 1),
  arquivo BLOB NOT NULL
);
)sql";

// Version 2 keeps the sign-in counters in the database for servers that
// share one. A SQLite file serves one server process, which keeps its
// counters in memory, so here the step only moves the version on.
constexpr const char* kVersao2 = "";

// Version 3 compares logins by a stored key, the Unicode lower case of the
// login (ChaveDeLogin): NOCASE folds ASCII letters only. The schema upgrade
// fills the key and makes it unique (Esquema.cpp).
constexpr const char* kVersao3 = R"sql(
ALTER TABLE usuarios ADD COLUMN login_chave TEXT NOT NULL DEFAULT '';
)sql";

}  // namespace

const std::vector<const char*>& PassosDoEsquemaSqlite() {
  static const std::vector<const char*> passos{kVersao1, kVersao2, kVersao3};
  return passos;
}

}  // namespace rotulix::appserver
