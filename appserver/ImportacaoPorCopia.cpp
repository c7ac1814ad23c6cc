/*
 * Loads an import file into PostgreSQL by streaming its records with COPY into a temporary table,
 * then merging them into the real tables. Copying stops at the first record found to be bad, and a
 * query then looks among the copied rows for references the real tables lack. A refused record is
 * normally replayed through the row-by-row function, which raises the error to report. The CargaDe
 * functions supply the SQL and the encoder for each file. It all needs an open transaction,
 * because the temporary tables are dropped at commit.
 */
#include "appserver/ImportacaoPorCopia.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>

#include "appserver/BancoPostgres.h"
#include "appserver/TextoDeCopia.h"

namespace rotulix::appserver {
namespace {

// The rows are sent to the database in pieces of about this size.
constexpr std::size_t kPedacoDaCopia = 1 << 20;

// The tables' ids and numbers are PostgreSQL "integer" columns.
bool CabeNaColuna(std::int64_t valor) {
  // Numbers are parsed as 64 bits, so 2147483648 parses well but is refused here, before it could
  // make the whole COPY fail.
  return valor >= std::numeric_limits<std::int32_t>::min() &&
         valor <= std::numeric_limits<std::int32_t>::max();
}

std::optional<std::int64_t> InteiroOuVazio(const std::string& texto, const char* coluna) {
  if (texto.empty()) return std::nullopt;
  return Inteiro(texto, coluna);
}

void InteiroOuNulo(TTextoDeCopia& texto, const std::optional<std::int64_t>& valor) {
  if (valor) {
    texto.Inteiro(*valor);
  } else {
    texto.Nulo();
  }
}

// Values are written in the column order of the COPY statement, after the line number that
// CopiaLinhas has already put in. The other encoders follow the same rule, so a change to a column
// list needs the same change in its encoder.
bool CodificaProfessor(const TCampos& c, TTextoDeCopia& texto) {
  ExigeTexto(c[1], "nome");
  const auto id = Inteiro(c[0], "id_professor");
  if (!CabeNaColuna(id)) return false;
  texto.Inteiro(id).Texto(c[1]);
  return true;
}

bool CodificaTurma(const TCampos& c, TTextoDeCopia& texto) {
  ExigeTextosDaTurma(c);
  const auto id = Inteiro(c[0], "id_turma");
  const auto professor = InteiroOuVazio(c[6], "id_professor");
  if (!CabeNaColuna(id) || (professor && !CabeNaColuna(*professor))) return false;
  texto.Inteiro(id).Texto(c[1]).Texto(c[2]).Texto(c[3]).Texto(c[4]).Texto(c[5]);
  InteiroOuNulo(texto, professor);
  texto.Texto(DescricaoDaTurma(c));
  return true;
}

bool CodificaDisciplina(const TCampos& c, TTextoDeCopia& texto) {
  ExigeTexto(c[2], "disciplina");
  const auto disciplina = Inteiro(c[1], "id_disciplina");
  const auto turma = Inteiro(c[0], "id_turma");
  if (!CabeNaColuna(disciplina) || !CabeNaColuna(turma)) return false;
  texto.Inteiro(turma).Inteiro(disciplina).Texto(c[2]);
  return true;
}

bool CodificaAluno(const TCampos& c, TTextoDeCopia& texto) {
  ExigeTexto(c[2], "rm");
  ExigeTexto(c[3], "nome");
  const auto turma = Inteiro(c[0], "id_turma");
  const auto linha = Inteiro(c[4], "num_linha");
  const auto disciplina = InteiroOuVazio(c[1], "id_disciplina");
  if (!CabeNaColuna(turma) || !CabeNaColuna(linha) || (disciplina && !CabeNaColuna(*disciplina)))
    return false;
  texto.Inteiro(turma);
  InteiroOuNulo(texto, disciplina);
  texto.Texto(c[2]).Texto(c[3]).Inteiro(linha);
  return true;
}

// The outcome of one copy. Recusada points into the file's own records, so it is valid only as
// long as the TArquivoLido is.
struct TLinhasCopiadas {
  int Enviadas = 0;
  // The first record known to be refused, where the copy stopped.
  const TLinhaCsv* Recusada = nullptr;
  // Set when encoding raised ETextoComNulo; that record is reported directly instead of being
  // replayed.
  bool ComNulo = false;
};

TLinhasCopiadas CopiaLinhas(TBancoPostgres& banco, const TArquivoLido& arquivo,
                            const TCargaDeArquivo& carga) {
  TCopiaDeEntrada copia(banco, carga.Copia);
  TTextoDeCopia texto;
  TLinhasCopiadas copiadas;
  for (const auto& linha : arquivo.Linhas) {
    // A check can fail after part of the record is in the buffer, so its start is kept to go back
    // to.
    const std::size_t inicio = texto.Conteudo().size();
    bool aceita = false;
    try {
      VerificaLinha(arquivo, linha);
      texto.Inteiro(linha.Numero);
      // The text of an EErroLinha caught here is dropped on purpose, since the replay in
      // ImportaPorCopia raises it again.
      aceita = carga.Codifica(linha.Campos, texto);
    } catch (const EErroLinha&) {
    } catch (const ETextoComNulo&) {
      copiadas.ComNulo = true;
    }
    if (!aceita) {
      texto.VoltaA(inicio);
      copiadas.Recusada = &linha;
      break;
    }
    texto.TerminaLinha();
    ++copiadas.Enviadas;
    // Tested only between records, so each piece holds whole rows and may run past 1048576 bytes
    // by part of the last one.
    if (texto.Conteudo().size() >= kPedacoDaCopia) {
      copia.Envia(texto.Conteudo());
      texto.Esvazia();
    }
  }
  // Also done after a refusal: the rows before the refused record must reach the table, so that
  // the database can still find an earlier bad one among them.
  copia.Envia(texto.Conteudo());
  // PostgreSQL takes no other command on the connection until the COPY has ended, and the queries
  // that follow use the same one.
  copia.Termina();
  return copiadas;
}

const TLinhaCsv* LinhaDeNumero(const TArquivoLido& arquivo, std::int64_t numero) {
  const auto achada = std::ranges::lower_bound(arquivo.Linhas, numero, {}, &TLinhaCsv::Numero);
  return achada != arquivo.Linhas.end() && achada->Numero == numero ? &*achada : nullptr;
}

const TLinhaCsv* PrimeiraRecusadaPeloBanco(TBancoPostgres& banco, const TArquivoLido& arquivo,
                                           const TCargaDeArquivo& carga) {
  if (!carga.PrimeiraRecusada) return nullptr;
  auto consulta = banco.Comando(carga.PrimeiraRecusada);
  // min() over no rows still returns one row, holding NULL, which means that nothing was refused.
  if (!consulta.Passo() || consulta.ColunaNula(0)) return nullptr;
  return LinhaDeNumero(arquivo, consulta.ColunaInteiro(0));
}

// Runs a record through the row-by-row statements, which raise the error
// the import reports for it.
void ReproduzLinha(TBancoPostgres& banco, const TArquivoLido& arquivo, const TLinhaCsv& linha,
                   const TCargaDeArquivo& carga) {
  try {
    VerificaLinha(arquivo, linha);
    carga.ImportaLinha(banco, linha.Campos);
  } catch (const std::exception& erro) {
    throw ErroNaLinha(arquivo, linha, erro);
  }
}

}  // namespace

int ImportaPorCopia(TBancoPostgres& banco, const TArquivoLido& arquivo,
                    const TCargaDeArquivo& carga) {
  banco.ExecutaFixo(carga.Tabela);
  // Only records before copiadas.Recusada are in the temporary table, so whatever the query finds
  // comes earlier in the file than the record that stopped the copy.
  const TLinhasCopiadas copiadas = CopiaLinhas(banco, arquivo, carga);
  // The first refusal in the file is the one reported, whichever side finds it.
  if (const TLinhaCsv* peloBanco = PrimeiraRecusadaPeloBanco(banco, arquivo, carga))
    ReproduzLinha(banco, arquivo, *peloBanco, carga);
  // Recusada is set whenever ComNulo is, because the exception leaves the record not accepted.
  if (copiadas.ComNulo) throw ErroNaLinha(arquivo, *copiadas.Recusada, ETextoComNulo());
  if (copiadas.Recusada) {
    // This call is expected to throw. If it returns, the two paths disagree about the record, and
    // going on would merge a file that was only partly copied.
    ReproduzLinha(banco, arquivo, *copiadas.Recusada, carga);
    throw std::logic_error("import: a record refused before the copy went through row by row");
  }
  // The statements run in the listed order, which puts rows before the ones that refer to them.
  for (const char* sql : carga.Fusao) banco.ExecutaFixo(sql);
  // Each copied record then counts once, even when several share a key, just as the row-by-row
  // path adds 1 per record.
  if (!carga.Total) return copiadas.Enviadas;
  auto total = banco.Comando(carga.Total);
  return total.Passo() ? static_cast<int>(total.ColunaInteiro(0)) : 0;
}

const TCargaDeArquivo& CargaDeProfessores() {
  static const TCargaDeArquivo carga{
      {"id_professor", "nome"},
      ImportaProfessor,
      "CREATE TEMPORARY TABLE carga_professores (linha integer NOT NULL, id_professor integer NOT "
      "NULL, nome text COLLATE \"C\" NOT NULL) ON COMMIT DROP",
      "COPY carga_professores (linha, id_professor, nome) FROM STDIN",
      CodificaProfessor,
      nullptr,
      {"INSERT INTO professores (id_professor, nome) SELECT DISTINCT ON (id_professor) "
       "id_professor, "
       "nome FROM carga_professores ORDER BY id_professor, linha DESC "
       "ON CONFLICT (id_professor) DO UPDATE SET nome = excluded.nome"},
      nullptr,
  };
  return carga;
}

// The refusal query finds the first class that names a teacher not yet in professores; a NULL
// teacher passes. Teachers from the same import count as present, because Importa merges their
// file first.
const TCargaDeArquivo& CargaDeTurmas() {
  static const TCargaDeArquivo carga{
      {"id_turma", "periodo", "curso", "turno", "serie", "grupo", "id_professor", "descricao"},
      ImportaTurma,
      "CREATE TEMPORARY TABLE carga_turmas (linha integer NOT NULL, id_turma integer NOT NULL, "
      "periodo text COLLATE \"C\" NOT NULL, curso text COLLATE \"C\" NOT NULL, turno text COLLATE "
      "\"C\" NOT NULL, serie text COLLATE \"C\" NOT NULL, grupo text COLLATE \"C\" NOT NULL, "
      "id_professor integer, descricao text COLLATE \"C\" NOT NULL) ON COMMIT DROP",
      "COPY carga_turmas (linha, id_turma, periodo, curso, turno, serie, grupo, id_professor, "
      "descricao) FROM STDIN",
      CodificaTurma,
      "SELECT min(linha) FROM carga_turmas c WHERE c.id_professor IS NOT NULL AND NOT EXISTS "
      "(SELECT 1 FROM professores p WHERE p.id_professor = c.id_professor)",
      {"INSERT INTO turmas (id_turma, periodo, curso, turno, serie, grupo, id_professor, "
       "descricao) "
       "SELECT DISTINCT ON (id_turma) id_turma, periodo, curso, turno, serie, grupo, id_professor, "
       "descricao FROM carga_turmas ORDER BY id_turma, linha DESC ON CONFLICT (id_turma) DO UPDATE "
       "SET periodo = excluded.periodo, curso = excluded.curso, turno = excluded.turno, "
       "serie = excluded.serie, grupo = excluded.grupo, id_professor = excluded.id_professor, "
       "descricao = excluded.descricao"},
      nullptr,
  };
  return carga;
}

// Only the class can be missing here, since the file itself supplies the subjects. They are merged
// before the links that refer to them, and repeated pairs collapse through DISTINCT.
const TCargaDeArquivo& CargaDeDisciplinas() {
  static const TCargaDeArquivo carga{
      {"id_turma", "id_disciplina", "disciplina"},
      ImportaDisciplina,
      "CREATE TEMPORARY TABLE carga_disciplinas (linha integer NOT NULL, id_turma integer NOT "
      "NULL, "
      "id_disciplina integer NOT NULL, nome text COLLATE \"C\" NOT NULL) ON COMMIT DROP",
      "COPY carga_disciplinas (linha, id_turma, id_disciplina, nome) FROM STDIN",
      CodificaDisciplina,
      "SELECT min(linha) FROM carga_disciplinas c WHERE NOT EXISTS "
      "(SELECT 1 FROM turmas t WHERE t.id_turma = c.id_turma)",
      {"INSERT INTO disciplinas (id_disciplina, nome) SELECT DISTINCT ON (id_disciplina) "
       "id_disciplina, nome FROM carga_disciplinas ORDER BY id_disciplina, linha DESC "
       "ON CONFLICT (id_disciplina) DO UPDATE SET nome = excluded.nome",
       "INSERT INTO turma_disciplinas (id_turma, id_disciplina) SELECT DISTINCT id_turma, "
       "id_disciplina FROM carga_disciplinas ON CONFLICT DO NOTHING"},
      nullptr,
  };
  return carga;
}

// A record without a subject enrols the student in each subject of the class.
#define ROTULIX_MATRICULAS_DA_CARGA                                                         \
  "SELECT c.id_turma, COALESCE(c.id_disciplina, td.id_disciplina) AS id_disciplina, c.rm, " \
  "c.num_linha, c.linha FROM carga_alunos c LEFT JOIN turma_disciplinas td "                \
  "ON c.id_disciplina IS NULL AND td.id_turma = c.id_turma"

// The join expands a record without a subject into one row per subject of its class, and leaves a
// record that names one as a single row. A record is refused when the class lacks the named
// subject, or has no subjects at all when none is named. The total counts expanded rows before
// duplicates are removed: a blank record in a class of 3 subjects plus one naming a subject gives
// 4, as ImportaAluno would add up.
const TCargaDeArquivo& CargaDeAlunos() {
  static const TCargaDeArquivo carga{
      {"id_turma", "id_disciplina", "rm", "nome", "num_linha"},
      ImportaAluno,
      "CREATE TEMPORARY TABLE carga_alunos (linha integer NOT NULL, id_turma integer NOT NULL, "
      "id_disciplina integer, rm text COLLATE \"C\" NOT NULL, nome text COLLATE \"C\" NOT NULL, "
      "num_linha integer NOT NULL) ON COMMIT DROP",
      "COPY carga_alunos (linha, id_turma, id_disciplina, rm, nome, num_linha) FROM STDIN",
      CodificaAluno,
      "SELECT min(linha) FROM carga_alunos c WHERE NOT EXISTS (SELECT 1 FROM turma_disciplinas td "
      "WHERE td.id_turma = c.id_turma AND (c.id_disciplina IS NULL OR td.id_disciplina = "
      "c.id_disciplina))",
      {"INSERT INTO alunos (rm, nome) SELECT DISTINCT ON (rm) rm, nome FROM carga_alunos "
       "ORDER BY rm, linha DESC ON CONFLICT (rm) DO UPDATE SET nome = excluded.nome",
       "INSERT INTO matriculas (id_turma, id_disciplina, rm, num_linha) SELECT DISTINCT ON "
       "(id_turma, id_disciplina, rm) id_turma, id_disciplina, rm, num_linha FROM "
       "(" ROTULIX_MATRICULAS_DA_CARGA ") m ORDER BY id_turma, id_disciplina, rm, linha DESC "
       "ON CONFLICT (id_turma, id_disciplina, rm) DO UPDATE SET num_linha = excluded.num_linha"},
      "SELECT count(*) FROM (" ROTULIX_MATRICULAS_DA_CARGA ") m",
  };
  return carga;
}

#undef ROTULIX_MATRICULAS_DA_CARGA

}  // namespace rotulix::appserver
