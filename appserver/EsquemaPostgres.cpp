#include "appserver/BancoPostgres.h"

namespace rotulix::appserver {
namespace {

// The tables of the SQLite schema. Text is compared and sorted by bytes
// (the "C" collation), as SQLite does, so both backends list rows in the
// same order; users with id_professor -1 are staff.
constexpr const char* kVersao1 = R"sql(
CREATE TABLE versao_esquema (
  versao integer NOT NULL
);
INSERT INTO versao_esquema (versao) VALUES (1);
CREATE TABLE professores (
  id_professor integer PRIMARY KEY,
  nome text COLLATE "C" NOT NULL
);
CREATE TABLE usuarios (
  login text COLLATE "C" NOT NULL,
  senha_hash text NOT NULL,
  nome text COLLATE "C" NOT NULL,
  id_professor integer NOT NULL CHECK (id_professor >= -1),
  ordem bigint GENERATED ALWAYS AS IDENTITY
);
CREATE UNIQUE INDEX usuarios_login ON usuarios (lower(login));
CREATE TABLE turmas (
  id_turma integer PRIMARY KEY,
  periodo text COLLATE "C" NOT NULL,
  curso text COLLATE "C" NOT NULL,
  turno text COLLATE "C" NOT NULL,
  serie text COLLATE "C" NOT NULL,
  grupo text COLLATE "C" NOT NULL,
  id_professor integer REFERENCES professores (id_professor),
  descricao text COLLATE "C" NOT NULL
);
CREATE INDEX turmas_professor ON turmas (id_professor);
CREATE TABLE disciplinas (
  id_disciplina integer PRIMARY KEY,
  nome text COLLATE "C" NOT NULL
);
CREATE TABLE turma_disciplinas (
  id_turma integer NOT NULL REFERENCES turmas (id_turma) ON DELETE CASCADE,
  id_disciplina integer NOT NULL REFERENCES disciplinas (id_disciplina),
  PRIMARY KEY (id_turma, id_disciplina)
);
CREATE TABLE alunos (
  rm text COLLATE "C" PRIMARY KEY,
  nome text COLLATE "C" NOT NULL
);
CREATE TABLE matriculas (
  id_turma integer NOT NULL,
  id_disciplina integer NOT NULL,
  rm text COLLATE "C" NOT NULL REFERENCES alunos (rm),
  num_linha integer NOT NULL,
  PRIMARY KEY (id_turma, id_disciplina, rm),
  FOREIGN KEY (id_turma, id_disciplina)
    REFERENCES turma_disciplinas (id_turma, id_disciplina) ON DELETE CASCADE
);
CREATE TABLE logotipo (
  id integer PRIMARY KEY CHECK (id = 1),
  arquivo bytea NOT NULL
);
)sql";

// The sign-in counters shared by every server over this database (see
// ControleCompartilhado.h): records by key ("l:", "a:" and "p:" as in
// memory) and the groups where someone signed in, with instants in
// milliseconds of the database's clock.
constexpr const char* kVersao2 = R"sql(
CREATE TABLE controle_entradas (
  chave text COLLATE "C" PRIMARY KEY,
  falhas integer NOT NULL,
  ultima bigint NOT NULL,
  liberado_em bigint NOT NULL,
  em_conferencia integer NOT NULL,
  ultima_conferencia_suja bigint NOT NULL
);
CREATE INDEX controle_entradas_ultima ON controle_entradas (ultima);
CREATE TABLE sucessos_entrada (
  grupo text COLLATE "C" PRIMARY KEY,
  quando bigint NOT NULL
);
CREATE INDEX sucessos_entrada_quando ON sucessos_entrada (quando);
)sql";

// Version 3 compares logins by a stored key, the Unicode lower case of the
// login (ChaveDeLogin), the same on both backends: lower() in SQL folds by
// the collation at hand, which differs between the column, the database and
// SQLite. The schema upgrade fills the key and makes it unique
// (Esquema.cpp); that index takes the place of lower(login)'s.
constexpr const char* kVersao3 = R"sql(
ALTER TABLE usuarios ADD COLUMN login_chave text COLLATE "C" NOT NULL DEFAULT '';
DROP INDEX usuarios_login;
)sql";

}  // namespace

const std::vector<const char*>& PassosDoEsquemaPostgres() {
  static const std::vector<const char*> passos{kVersao1, kVersao2, kVersao3};
  return passos;
}

}  // namespace rotulix::appserver
