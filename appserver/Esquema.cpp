#include "appserver/Esquema.h"

#include "appserver/BancoDados.h"

namespace rotulix::appserver {
namespace {

constexpr int kVersaoEsquema = 1;

// Users with id_professor -1 are staff and see every class; any other value
// names the teacher whose classes the user sees.
constexpr const char* kEsquema = R"sql(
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
PRAGMA user_version = 1;
)sql";

int VersaoDoBanco(TBancoDados& banco) {
  auto comando = banco.Comando("PRAGMA user_version");
  return comando.Passo() ? static_cast<int>(comando.ColunaInteiro(0)) : 0;
}

}  // namespace

void PreparaEsquema(TBancoDados& banco) {
  if (VersaoDoBanco(banco) == 0) {
    TTransacao transacao(banco);
    banco.ExecutaFixo(kEsquema);
    transacao.Confirma();
  }
  VerificaEsquema(banco);
}

void VerificaEsquema(TBancoDados& banco) {
  const int versao = VersaoDoBanco(banco);
  if (versao != kVersaoEsquema) {
    throw EBancoDados("o banco de dados não é do rotulix-server (versão do esquema " +
                      std::to_string(versao) + ", esperada " + std::to_string(kVersaoEsquema) + ")");
  }
}

}  // namespace rotulix::appserver
