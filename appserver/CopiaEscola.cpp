/*
 * Copies a school's tables from one database into another and returns the number of rows per
 * table. The list in Tabelas() drives every step: the check for existing data, the deletion, the
 * copy and the comparison of counts. Rows go to PostgreSQL through COPY and to other targets
 * through one INSERT each. Deletion and copy share one transaction on the target, so a failure at
 * any table leaves the target's former rows in place.
 */
#include "appserver/CopiaEscola.h"

#include <array>
#include <string_view>

#include "appserver/BancoDados.h"
#include "appserver/BancoPostgres.h"
#include "appserver/Esquema.h"
#include "appserver/TextoDeCopia.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::appserver {
namespace {

enum class TColuna { Inteiro, Texto, Blob };

// Selecao, Insercao and Copia must name the same columns in the same order, with one entry in
// Colunas for each: column i of the SELECT is read as Colunas[i] and bound to parameter i + 1.
// Copia is used only when the target is PostgreSQL.
struct TTabela {
  const char* Nome;
  const char* Selecao;
  const char* Insercao;
  std::vector<TColuna> Colunas;
  const char* Copia;
};

// In the order the references between the tables allow; the deletion runs
// backwards.
const std::array<TTabela, 8>& Tabelas() {
  using enum TColuna;
  // A table stands after those whose keys it carries: turmas has id_professor, so it follows
  // professores, and matriculas follows turmas, disciplinas and alunos. The array's size has to
  // change with the list, as a size too large would leave a last entry with null names.
  static const std::array<TTabela, 8> tabelas{{
      {"professores",
       "SELECT id_professor, nome FROM professores ORDER BY id_professor",
       "INSERT INTO professores (id_professor, nome) VALUES (?1, ?2)",
       {Inteiro, Texto},
       "COPY professores (id_professor, nome) FROM STDIN"},
      {"disciplinas",
       "SELECT id_disciplina, nome FROM disciplinas ORDER BY id_disciplina",
       "INSERT INTO disciplinas (id_disciplina, nome) VALUES (?1, ?2)",
       {Inteiro, Texto},
       "COPY disciplinas (id_disciplina, nome) FROM STDIN"},
      {"turmas",
       "SELECT id_turma, periodo, curso, turno, serie, grupo, id_professor, descricao FROM turmas "
       "ORDER BY id_turma",
       "INSERT INTO turmas (id_turma, periodo, curso, turno, serie, grupo, id_professor, "
       "descricao) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
       {Inteiro, Texto, Texto, Texto, Texto, Texto, Inteiro, Texto},
       "COPY turmas (id_turma, periodo, curso, turno, serie, grupo, id_professor, descricao) "
       "FROM STDIN"},
      {"turma_disciplinas",
       "SELECT id_turma, id_disciplina FROM turma_disciplinas ORDER BY id_turma, id_disciplina",
       "INSERT INTO turma_disciplinas (id_turma, id_disciplina) VALUES (?1, ?2)",
       {Inteiro, Inteiro},
       "COPY turma_disciplinas (id_turma, id_disciplina) FROM STDIN"},
      {"alunos",
       "SELECT rm, nome FROM alunos ORDER BY rm",
       "INSERT INTO alunos (rm, nome) VALUES (?1, ?2)",
       {Texto, Texto},
       "COPY alunos (rm, nome) FROM STDIN"},
      {"matriculas",
       "SELECT id_turma, id_disciplina, rm, num_linha FROM matriculas "
       "ORDER BY id_turma, id_disciplina, rm",
       "INSERT INTO matriculas (id_turma, id_disciplina, rm, num_linha) VALUES (?1, ?2, ?3, ?4)",
       {Inteiro, Inteiro, Texto, Inteiro},
       "COPY matriculas (id_turma, id_disciplina, rm, num_linha) FROM STDIN"},
      {"usuarios",
       "SELECT login, senha_hash, nome, id_professor, login_chave FROM usuarios ORDER BY login",
       "INSERT INTO usuarios (login, senha_hash, nome, id_professor, login_chave) "
       "VALUES (?1, ?2, ?3, ?4, ?5)",
       {Texto, Texto, Texto, Inteiro, Texto},
       "COPY usuarios (login, senha_hash, nome, id_professor, login_chave) FROM STDIN"},
      {"logotipo",
       "SELECT id, arquivo FROM logotipo ORDER BY id",
       "INSERT INTO logotipo (id, arquivo) VALUES (?1, ?2)",
       {Inteiro, Blob},
       "COPY logotipo (id, arquivo) FROM STDIN"},
  }};
  return tabelas;
}

// The name is joined into the text because SQL takes no bound parameter for a table.
long long Conta(TBancoDados& banco, const TTabela& tabela) {
  // The table names are the program's own.
  auto comando = banco.Comando(std::string("SELECT COUNT(*) FROM ") + tabela.Nome);
  return comando.Passo() ? comando.ColunaInteiro(0) : 0;
}

// One value of the source's current row in COPY's text.
void CodificaColuna(const TComandoSql& linhas, int coluna, TColuna tipo, TTextoDeCopia& texto) {
  // Asked before the type is looked at, so that a null arrives as a null and not as 0 or an empty
  // text.
  if (linhas.ColunaNula(coluna)) {
    texto.Nulo();
    return;
  }
  switch (tipo) {
    case TColuna::Inteiro:
      texto.Inteiro(linhas.ColunaInteiro(coluna));
      break;
    case TColuna::Texto:
      texto.Texto(linhas.ColunaTexto(coluna));
      break;
    case TColuna::Blob:
      texto.Bytes(linhas.ColunaBlob(coluna));
      break;
  }
}

// Into PostgreSQL, the rows go with COPY, in pieces of about a megabyte.
void CopiaTabelaParaPostgres(TBancoDados& origem, TBancoPostgres& destino, const TTabela& tabela) {
  // 1 << 20 is 1,048,576 bytes. The size is tested only after a whole row, so a piece ends at a
  // row's end and can exceed this by part of its last row; a large Blob is not split.
  constexpr std::size_t kPedaco = 1 << 20;
  TCopiaDeEntrada copia(destino, tabela.Copia);
  TTextoDeCopia texto;
  auto linhas = origem.Comando(tabela.Selecao);
  try {
    while (linhas.Passo()) {
      for (std::size_t i = 0; i < tabela.Colunas.size(); ++i)
        CodificaColuna(linhas, static_cast<int>(i), tabela.Colunas[i], texto);
      texto.TerminaLinha();
      if (texto.Conteudo().size() >= kPedaco) {
        copia.Envia(texto.Conteudo());
        // Without this the rows already sent would go out again with the next piece.
        texto.Esvazia();
      }
    }
  } catch (const ETextoComNulo& erro) {
    // Adds the table's name and turns the error into EBancoDados, the type the other failures of
    // the copy have.
    throw EBancoDados(std::string(tabela.Nome) + ": " + erro.what());
  }
  // Sends the rows left under kPedaco; a small table goes out entirely here.
  copia.Envia(texto.Conteudo());
  // The COPY has to end before CopiaEscola counts the target's rows over the same connection.
  copia.Termina();
}

void CopiaTabela(TBancoDados& origem, TBancoDados& destino, const TTabela& tabela) {
  // The target's actual type picks the path; the source is read the same way in both.
  if (auto* postgres = dynamic_cast<TBancoPostgres*>(&destino)) {
    CopiaTabelaParaPostgres(origem, *postgres, tabela);
    return;
  }
  auto linhas = origem.Comando(tabela.Selecao);
  while (linhas.Passo()) {
    auto insercao = destino.Comando(tabela.Insercao);
    for (std::size_t i = 0; i < tabela.Colunas.size(); ++i) {
      const int coluna = static_cast<int>(i);
      // Columns count from 0 and parameters from 1, so column 0 goes to ?1.
      const int posicao = coluna + 1;
      if (linhas.ColunaNula(coluna)) {
        insercao.LigaNulo(posicao);
        continue;
      }
      switch (tabela.Colunas[i]) {
        case TColuna::Inteiro:
          insercao.Liga(posicao, linhas.ColunaInteiro(coluna));
          break;
        case TColuna::Texto:
          insercao.Liga(posicao, linhas.ColunaTexto(coluna));
          break;
        case TColuna::Blob:
          insercao.LigaBlob(posicao, linhas.ColunaBlob(coluna));
          break;
      }
    }
    insercao.Executa();
  }
}

// Versions from 1 to kVersaoEsquema pass as they are; 0 or kVersaoEsquema + 1 is handed to
// VerificaEsquema. The source's schema is not prepared or upgraded here, unlike the target's.
void ExigeEsquemaConhecido(TBancoDados& origem) {
  const int versao = origem.VersaoEsquema();
  if (versao < 1 || versao > kVersaoEsquema) VerificaEsquema(origem);
}

}  // namespace

// The two arguments must be different databases, because the target's tables are emptied before
// the source's rows are read. The counts come back in the order of Tabelas().
TContagens CopiaEscola(TBancoDados& origem, TBancoDados& destino, bool substitui) {
  ExigeEsquemaConhecido(origem);
  // Runs before the transaction opens, so it is not part of what a failed copy rolls back. The
  // tables must exist before the counts below.
  PreparaEsquema(destino);
  TTransacao transacao(destino);
  TContagens contagens;
  // Looks at all tables before the first deletion: without substitui, a single row in any of them
  // stops the copy.
  for (const auto& tabela : Tabelas()) {
    if (Conta(destino, tabela) > 0 && !substitui) {
      throw EBancoDados(platform::FormatText(
          _("the target already holds data (table {0}); use --replace to replace them"), tabela.Nome));
    }
  }
  // Backwards, so that rows that refer to others go first: matriculas before alunos, turmas before
  // professores.
  for (auto tabela = Tabelas().rbegin(); tabela != Tabelas().rend(); ++tabela) {
    destino.Comando(std::string("DELETE FROM ") + tabela->Nome).Executa();
  }
  for (const auto& tabela : Tabelas()) {
    CopiaTabela(origem, destino, tabela);
    // Counted again after the copy: 30 rows in the source against 29 in the target throws and
    // undoes everything. No transaction is opened on the source here, so a row added there between
    // the copy and this count can also stop it.
    const long long naOrigem = Conta(origem, tabela);
    const long long noDestino = Conta(destino, tabela);
    if (naOrigem != noDestino) {
      throw EBancoDados(platform::FormatText(
          _("table {0} has {1} row(s) in the source and {2} in the target"), tabela.Nome, naOrigem,
          noDestino));
    }
    contagens.emplace_back(tabela.Nome, noDestino);
  }
  // The last step on purpose: each throw above leaves before it, and the transaction ends
  // unconfirmed.
  transacao.Confirma();
  return contagens;
}

}  // namespace rotulix::appserver
