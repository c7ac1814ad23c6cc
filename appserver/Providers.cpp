/*
 * Answers named data requests from a fixed table of SELECT statements. A caller looks the name up
 * with ProcuraProvider and hands the entry to ExecutaProvider, which picks the SQL for the
 * database's dialect, binds the call's parameters and the session's teacher identifier, and reads
 * the rows into typed values. Which classes a user sees is decided inside the SQL, from the
 * identifier held by the signed-in user and not from a call parameter. Entries that name a column
 * of names have their rows put in collation order after the query.
 */
#include "appserver/Providers.h"

#include <algorithm>

#include "appserver/BancoDados.h"
#include "appserver/Usuarios.h"
#include "platform/text/Collation.h"

namespace rotulix::appserver {
namespace {

using remote::TCampoDef;
using remote::TTipoDado;
constexpr auto kTexto = TTipoDado::tdWideString;
constexpr auto kInteiro = TTipoDado::tdInt32;
constexpr auto kBlob = TTipoDado::tdBlob;

// A teacher sees the classes the database gives that teacher; staff (-1)
// see every class, narrowed by the teacher pattern the client sends (when
// the query has one).
#define ROTULIX_TURMA_VISIVEL "(:professor_sessao < 0 OR t.id_professor = :professor_sessao)"

// A client's pattern, where % and _ are the only wildcards and ASCII case
// does not count: SQLite's LIKE, PostgreSQL's ILIKE without an escape
// character.
#define ROTULIX_COMO_SQLITE(texto, padrao) texto " LIKE " padrao
#define ROTULIX_COMO_POSTGRES(texto, padrao) texto " ILIKE " padrao " ESCAPE ''"

// COMO receives one of the two matching macros, which paste their arguments between string
// literals, so both arguments must be literals themselves. The LEFT JOIN keeps a class without a
// teacher, and COALESCE turns its missing identifier into '', which the pattern % still matches; a
// NULL there would drop the row for staff. For a teacher :p5 has no effect, since
// :professor_sessao >= 0 already makes that condition true. id_turma closes the ORDER BY so that
// otherwise equal classes keep a fixed order.
#define ROTULIX_SQL_LISTA_TURMAS(COMO) \
  "SELECT t.id_turma, t.periodo, t.curso, t.turno, t.serie, t.grupo, COALESCE(p.nome, '') "      \
  "FROM turmas t LEFT JOIN professores p ON p.id_professor = t.id_professor "                    \
  "WHERE " COMO("t.curso", ":p1") " AND " COMO("t.turno", ":p2") " AND " COMO(                   \
      "t.serie", ":p3") " AND " COMO("t.grupo", ":p4") " "                                       \
  "AND (:professor_sessao >= 0 OR " COMO("COALESCE(CAST(t.id_professor AS TEXT), '')",           \
                                         ":p5") ") "                                             \
  "AND " ROTULIX_TURMA_VISIVEL " "                                                               \
  "ORDER BY t.periodo DESC, t.curso, t.serie, t.grupo, t.turno, t.id_turma"

// The teacher pattern is :p2 here, as :p1 is the class identifier. A class the user may not see
// gives no row, the same answer as an identifier that does not exist.
#define ROTULIX_SQL_SELECIONA_TURMA(COMO) \
  "SELECT t.id_turma, t.descricao, t.periodo, t.curso, t.turno, t.serie, t.grupo, "              \
  "t.id_professor, COALESCE(p.nome, '') "                                                        \
  "FROM turmas t LEFT JOIN professores p ON p.id_professor = t.id_professor "                    \
  "WHERE t.id_turma = :p1 "                                                                      \
  "AND (:professor_sessao >= 0 OR " COMO("COALESCE(CAST(t.id_professor AS TEXT), '')",           \
                                         ":p2") ") "                                             \
  "AND " ROTULIX_TURMA_VISIVEL

// turmas is joined only to supply t.id_professor to the visibility condition.
#define ROTULIX_SQL_DISCIPLINAS_TURMA(COMO)                                             \
  "SELECT d.id_disciplina, d.nome "                                                     \
  "FROM turma_disciplinas td JOIN disciplinas d ON d.id_disciplina = td.id_disciplina " \
  "JOIN turmas t ON t.id_turma = td.id_turma "                                          \
  "WHERE td.id_turma = :p1 AND " COMO("d.nome", ":p2") " AND " ROTULIX_TURMA_VISIVEL    \
                                                       " "                              \
                                                       "ORDER BY d.nome, d.id_disciplina"

// Rows are read by position, so an entry's fields must stand in the order of its SELECT columns:
// descricao2, second in its list, takes t.descricao. Entries without patterns leave SqlPostgres
// empty and run the same text on both databases. The last entry's closing 1 is ColunaDoNome,
// counted from 0, hence disciplina. The table is static, so pointers to its entries stay valid
// after the call.
const std::vector<TProvider>& Providers() {
  static const std::vector<TProvider> providers{
      {"TSMGeral.dspFDLogotipoQuelt",
       {{"ARQUIVO", kBlob}},
       "SELECT arquivo FROM logotipo WHERE id = 1"},
      {"TSMRotulix.dspListaTurmas",
       {{"ID_TURMA", kInteiro},
        {"periodo", kTexto},
        {"curso", kTexto},
        {"turno", kTexto},
        {"serie", kTexto},
        {"grupo", kTexto},
        {"nome_professor", kTexto}},
       ROTULIX_SQL_LISTA_TURMAS(ROTULIX_COMO_SQLITE),
       ROTULIX_SQL_LISTA_TURMAS(ROTULIX_COMO_POSTGRES)},
      {"TSMRotulix.dspSelecionaTurma",
       {{"ID_TURMA", kInteiro},
        {"descricao2", kTexto},
        {"periodo", kTexto},
        {"curso", kTexto},
        {"turno", kTexto},
        {"serie", kTexto},
        {"grupo", kTexto},
        {"ID_PROFESSOR", kInteiro},
        {"nome_professor", kTexto}},
       ROTULIX_SQL_SELECIONA_TURMA(ROTULIX_COMO_SQLITE),
       ROTULIX_SQL_SELECIONA_TURMA(ROTULIX_COMO_POSTGRES)},
      {"TSMRotulix.dspSelecionaDisciplinaTurma",
       {{"ID_TURMA", kInteiro}, {"ID_DISCIPLINA", kInteiro}, {"disciplina", kTexto}},
       "SELECT td.id_turma, d.id_disciplina, d.nome "
       "FROM turma_disciplinas td JOIN disciplinas d ON d.id_disciplina = td.id_disciplina "
       "JOIN turmas t ON t.id_turma = td.id_turma "
       "WHERE td.id_turma = :p1 AND td.id_disciplina = :p2 AND " ROTULIX_TURMA_VISIVEL},
      {"TSMRotulix.dspAlunosDaTurma",
       {{"RM", kTexto}, {"ALUNO", kTexto}, {"NUM_LINHA", kTexto}},
       "SELECT a.rm, a.nome, CAST(m.num_linha AS TEXT) "
       "FROM matriculas m JOIN alunos a ON a.rm = m.rm JOIN turmas t ON t.id_turma = m.id_turma "
       "WHERE m.id_turma = :p1 AND m.id_disciplina = :p2 AND " ROTULIX_TURMA_VISIVEL " "
       "ORDER BY m.num_linha, a.nome, a.rm"},
      {"TSMRotulix.dspProfessor",
       {{"ID_PROFESSOR", kInteiro}, {"NOME", kTexto}},
       "SELECT id_professor, nome FROM professores WHERE id_professor = :professor_sessao"},
      {"TSMRotulix.dspListaDisciplinaTurma",
       {{"ID_DISCIPLINA", kInteiro}, {"disciplina", kTexto}},
       ROTULIX_SQL_DISCIPLINAS_TURMA(ROTULIX_COMO_SQLITE),
       ROTULIX_SQL_DISCIPLINAS_TURMA(ROTULIX_COMO_POSTGRES),
       1},
  };
  return providers;
}

#undef ROTULIX_SQL_DISCIPLINAS_TURMA
#undef ROTULIX_SQL_SELECIONA_TURMA
#undef ROTULIX_SQL_LISTA_TURMAS
#undef ROTULIX_COMO_POSTGRES
#undef ROTULIX_COMO_SQLITE
#undef ROTULIX_TURMA_VISIVEL

void LigaParametro(TComandoSql& comando, const std::string& nome, const remote::TValor& valor) {
  const int posicao = comando.Posicao(nome.c_str());
  if (posicao == 0) return;  // a query may leave a call parameter unused
  if (const auto* inteiro = std::get_if<std::int32_t>(&valor)) {
    comando.Liga(posicao, *inteiro);
  } else if (const auto* texto = std::get_if<std::string>(&valor)) {
    comando.Liga(posicao, *texto);
  } else if (const auto* blob = std::get_if<remote::TBlob>(&valor)) {
    comando.LigaBlob(posicao, blob->Bytes);
  } else {
    // Whatever is neither a number, text nor a blob, std::monostate included, is bound as NULL,
    // which no = or LIKE comparison in SQL finds true.
    comando.LigaNulo(posicao);
  }
}

remote::TValor LeColuna(const TComandoSql& comando, int coluna, TTipoDado tipo) {
  // Tested before the type, so that a NULL number stays distinct from 0 and a NULL text from an
  // empty one.
  if (comando.ColunaNula(coluna)) return std::monostate{};
  switch (tipo) {
    case TTipoDado::tdInt32:
      return static_cast<std::int32_t>(comando.ColunaInteiro(coluna));
    case TTipoDado::tdWideString:
      return comando.ColunaTexto(coluna);
    case TTipoDado::tdBlob:
      return remote::TBlob{comando.ColunaBlob(coluna)};
  }
  return std::monostate{};
}

// Returns a reference, hence the static empty string for values that hold no text: a NULL name
// sorts as an empty one, and no string is copied during the sort.
const std::string& TextoDe(const remote::TValor& valor) {
  static const std::string kVazio;
  const auto* texto = std::get_if<std::string>(&valor);
  return texto ? *texto : kVazio;
}

// The database's collation knows nothing of the reader: SQLite compares
// bytes, PostgreSQL its cluster's locale. The rows are ordered here, the
// same way the window and the CLI order names.
void OrdenaPorNome(remote::TResultadoBusca& resultado, int coluna) {
  const auto indice = static_cast<std::size_t>(coluna);
  const platform::TextCollator& collator = platform::UserCollator();
  // The sort must be stable: names the collator finds equal stay in the order the query gave them.
  // at() throws std::out_of_range if the column lies beyond the row.
  std::stable_sort(resultado.Linhas.begin(), resultado.Linhas.end(),
                   [&](const remote::TLinha& a, const remote::TLinha& b) {
                     return collator.Compare(TextoDe(a.at(indice)), TextoDe(b.at(indice))) < 0;
                   });
}

}  // namespace

// The match is exact, case included. The result points into the static table and is not the
// caller's to free.
const TProvider* ProcuraProvider(std::string_view nome) {
  for (const auto& provider : Providers()) {
    if (provider.Nome == nome) return &provider;
  }
  return nullptr;
}

remote::TResultadoBusca ExecutaProvider(TBancoDados& banco, const TProvider& provider,
                                        const std::vector<remote::TValor>& parametros,
                                        const TUsuario& usuario) {
  const bool postgres = banco.Dialeto().Tipo == TTipoBanco::Postgres;
  // An entry with no PostgreSQL form falls back to Sql, even on that database.
  auto comando = banco.Comando(postgres && !provider.SqlPostgres.empty() ? provider.SqlPostgres
                                                                         : provider.Sql);
  for (std::size_t i = 0; i < parametros.size(); ++i) {
    // Names count from 1: parametros[0] becomes :p1, parametros[1] :p2. Values beyond those the
    // query names are skipped by LigaParametro.
    LigaParametro(comando, ":p" + std::to_string(i + 1), parametros[i]);
  }
  // Not each query names this parameter (the one for logotipo does not), so it is bound only where
  // present.
  comando.LigaSeExistir(":professor_sessao", usuario.IdProfessor);
  // The field definitions go in first, so a query without rows still tells the caller its columns.
  remote::TResultadoBusca resultado{provider.Campos, {}};
  while (comando.Passo()) {
    remote::TLinha linha;
    linha.reserve(provider.Campos.size());
    for (std::size_t i = 0; i < provider.Campos.size(); ++i) {
      linha.push_back(LeColuna(comando, static_cast<int>(i), provider.Campos[i].Tipo));
    }
    resultado.Linhas.push_back(std::move(linha));
  }
  if (provider.ColunaDoNome >= 0) OrdenaPorNome(resultado, provider.ColunaDoNome);
  return resultado;
}

}  // namespace rotulix::appserver
