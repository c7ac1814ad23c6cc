/*
 * Stores CSV records one at a time with statements that insert a row or update the existing one.
 * Fields are taken by position without a bounds check, so VerificaLinha must have accepted the
 * record first. Some functions run several statements and none opens a transaction, so undoing a
 * half-stored record is up to the caller. The COPY path also calls these functions, to raise the
 * error for a record it refused.
 */
#include "appserver/ImportacaoPorLinha.h"

#include "appserver/BancoDados.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::appserver {

int ImportaProfessor(TBancoDados& banco, const TCampos& c) {
  ExigeTexto(c[1], "nome");
  banco
      .Comando(
          "INSERT INTO professores (id_professor, nome) VALUES (?1, ?2) "
          "ON CONFLICT (id_professor) DO UPDATE SET nome = excluded.nome")
      .Liga(1, Inteiro(c[0], "id_professor"))
      .Liga(2, c[1])
      .Executa();
  return 1;
}

// With serie "7", grupo "B", curso "Artes" and turno "Tarde", an empty descricao becomes "7º B -
// Artes - Tarde". Both import paths call this, so they store the same text.
std::string DescricaoDaTurma(const TCampos& c) {
  return c[7].empty() ? c[4] + "º " + c[5] + " - " + c[2] + " - " + c[3] : c[7];
}

void ExigeTextosDaTurma(const TCampos& c) {
  // The message names all five columns together, whichever of them is empty.
  for (int i = 1; i <= 5; ++i) ExigeTexto(c[i], _("periodo, curso, turno, serie and grupo"));
}

int ImportaTurma(TBancoDados& banco, const TCampos& c) {
  ExigeTextosDaTurma(c);
  const std::string descricao = DescricaoDaTurma(c);
  auto comando = banco.Comando(
      "INSERT INTO turmas (id_turma, periodo, curso, turno, serie, grupo, id_professor, descricao) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) ON CONFLICT (id_turma) DO UPDATE SET "
      "periodo = excluded.periodo, curso = excluded.curso, turno = excluded.turno, serie = "
      "excluded.serie, "
      "grupo = excluded.grupo, id_professor = excluded.id_professor, descricao = "
      "excluded.descricao");
  comando.Liga(1, Inteiro(c[0], "id_turma"))
      .Liga(2, c[1])
      .Liga(3, c[2])
      .Liga(4, c[3])
      .Liga(5, c[4])
      .Liga(6, c[5]);
  // An empty teacher is stored as NULL, which the update also writes, so importing a class again
  // without one clears the teacher it had.
  if (c[6].empty()) {
    comando.LigaNulo(7);
  } else {
    comando.Liga(7, Inteiro(c[6], "id_professor"));
  }
  comando.Liga(8, descricao).Executa();
  return 1;
}

int ImportaDisciplina(TBancoDados& banco, const TCampos& c) {
  ExigeTexto(c[2], "disciplina");
  const auto idDisciplina = Inteiro(c[1], "id_disciplina");
  banco
      .Comando(
          "INSERT INTO disciplinas (id_disciplina, nome) VALUES (?1, ?2) "
          "ON CONFLICT (id_disciplina) DO UPDATE SET nome = excluded.nome")
      .Liga(1, idDisciplina)
      .Liga(2, c[2])
      .Executa();
  // Comes after the subject is stored, because the link refers to it; a link that already exists
  // is left alone.
  banco
      .Comando(
          "INSERT INTO turma_disciplinas (id_turma, id_disciplina) VALUES (?1, ?2) "
          "ON CONFLICT DO NOTHING")
      .Liga(1, Inteiro(c[0], "id_turma"))
      .Liga(2, idDisciplina)
      .Executa();
  return 1;
}

namespace {

// An empty result can mean a class without subjects or a class that does not exist; the caller
// reports both alike.
std::vector<std::int64_t> DisciplinasDaTurma(TBancoDados& banco, std::int64_t idTurma) {
  std::vector<std::int64_t> disciplinas;
  auto comando = banco.Comando("SELECT id_disciplina FROM turma_disciplinas WHERE id_turma = ?1");
  comando.Liga(1, idTurma);
  while (comando.Passo()) disciplinas.push_back(comando.ColunaInteiro(0));
  return disciplinas;
}

}  // namespace

int ImportaAluno(TBancoDados& banco, const TCampos& c) {
  ExigeTexto(c[2], "rm");
  ExigeTexto(c[3], "nome");
  const auto idTurma = Inteiro(c[0], "id_turma");
  const auto linha = Inteiro(c[4], "num_linha");
  banco
      .Comando(
          "INSERT INTO alunos (rm, nome) VALUES (?1, ?2) ON CONFLICT (rm) DO UPDATE SET nome = "
          "excluded.nome")
      .Liga(1, c[2])
      .Liga(2, c[3])
      .Executa();
  // The student is already stored by now, so an error from here on relies on the caller's
  // transaction to take that row back.
  const auto disciplinas = c[1].empty() ? DisciplinasDaTurma(banco, idTurma)
                                        : std::vector{Inteiro(c[1], "id_disciplina")};
  // Only a record with an empty id_disciplina can get here, since the other branch yields one id.
  if (disciplinas.empty())
    throw EErroLinha(platform::FormatText(_("class {0} has no subjects"), c[0]));
  for (const auto disciplina : disciplinas) {
    banco
        .Comando(
            "INSERT INTO matriculas (id_turma, id_disciplina, rm, num_linha) VALUES (?1, ?2, ?3, "
            "?4) "
            "ON CONFLICT (id_turma, id_disciplina, rm) DO UPDATE SET num_linha = "
            "excluded.num_linha")
        .Liga(1, idTurma)
        .Liga(2, disciplina)
        .Liga(3, c[2])
        .Liga(4, linha)
        .Executa();
  }
  // Counts enrolments, not students: a blank subject in a class of 3 returns 3.
  return static_cast<int>(disciplinas.size());
}

}  // namespace rotulix::appserver
