#include "appserver/CopiaEscola.h"

#include <array>
#include <string_view>

#include "appserver/BancoDados.h"
#include "appserver/Esquema.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::appserver {
namespace {

enum class TColuna { Inteiro, Texto, Blob };

struct TTabela {
  const char* Nome;
  const char* Selecao;
  const char* Insercao;
  std::vector<TColuna> Colunas;
};

// In the order the references between the tables allow; the deletion runs
// backwards.
const std::array<TTabela, 8>& Tabelas() {
  using enum TColuna;
  static const std::array<TTabela, 8> tabelas{{
      {"professores",
       "SELECT id_professor, nome FROM professores ORDER BY id_professor",
       "INSERT INTO professores (id_professor, nome) VALUES (?1, ?2)",
       {Inteiro, Texto}},
      {"disciplinas",
       "SELECT id_disciplina, nome FROM disciplinas ORDER BY id_disciplina",
       "INSERT INTO disciplinas (id_disciplina, nome) VALUES (?1, ?2)",
       {Inteiro, Texto}},
      {"turmas",
       "SELECT id_turma, periodo, curso, turno, serie, grupo, id_professor, descricao FROM turmas "
       "ORDER BY id_turma",
       "INSERT INTO turmas (id_turma, periodo, curso, turno, serie, grupo, id_professor, "
       "descricao) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
       {Inteiro, Texto, Texto, Texto, Texto, Texto, Inteiro, Texto}},
      {"turma_disciplinas",
       "SELECT id_turma, id_disciplina FROM turma_disciplinas ORDER BY id_turma, id_disciplina",
       "INSERT INTO turma_disciplinas (id_turma, id_disciplina) VALUES (?1, ?2)",
       {Inteiro, Inteiro}},
      {"alunos",
       "SELECT rm, nome FROM alunos ORDER BY rm",
       "INSERT INTO alunos (rm, nome) VALUES (?1, ?2)",
       {Texto, Texto}},
      {"matriculas",
       "SELECT id_turma, id_disciplina, rm, num_linha FROM matriculas "
       "ORDER BY id_turma, id_disciplina, rm",
       "INSERT INTO matriculas (id_turma, id_disciplina, rm, num_linha) VALUES (?1, ?2, ?3, ?4)",
       {Inteiro, Inteiro, Texto, Inteiro}},
      {"usuarios",
       "SELECT login, senha_hash, nome, id_professor, login_chave FROM usuarios ORDER BY login",
       "INSERT INTO usuarios (login, senha_hash, nome, id_professor, login_chave) "
       "VALUES (?1, ?2, ?3, ?4, ?5)",
       {Texto, Texto, Texto, Inteiro, Texto}},
      {"logotipo",
       "SELECT id, arquivo FROM logotipo ORDER BY id",
       "INSERT INTO logotipo (id, arquivo) VALUES (?1, ?2)",
       {Inteiro, Blob}},
  }};
  return tabelas;
}

long long Conta(TBancoDados& banco, const TTabela& tabela) {
  // The table names are the program's own.
  auto comando = banco.Comando(std::string("SELECT COUNT(*) FROM ") + tabela.Nome);
  return comando.Passo() ? comando.ColunaInteiro(0) : 0;
}

void CopiaTabela(TBancoDados& origem, TBancoDados& destino, const TTabela& tabela) {
  auto linhas = origem.Comando(tabela.Selecao);
  while (linhas.Passo()) {
    auto insercao = destino.Comando(tabela.Insercao);
    for (std::size_t i = 0; i < tabela.Colunas.size(); ++i) {
      const int coluna = static_cast<int>(i);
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

void ExigeEsquemaConhecido(TBancoDados& origem) {
  const int versao = origem.VersaoEsquema();
  if (versao < 1 || versao > kVersaoEsquema) VerificaEsquema(origem);
}

}  // namespace

TContagens CopiaEscola(TBancoDados& origem, TBancoDados& destino, bool substitui) {
  ExigeEsquemaConhecido(origem);
  PreparaEsquema(destino);
  TTransacao transacao(destino);
  TContagens contagens;
  for (const auto& tabela : Tabelas()) {
    if (Conta(destino, tabela) > 0 && !substitui) {
      throw EBancoDados(platform::FormatText(
          _("the target already holds data (table {0}); use --replace to replace them"), tabela.Nome));
    }
  }
  for (auto tabela = Tabelas().rbegin(); tabela != Tabelas().rend(); ++tabela) {
    destino.Comando(std::string("DELETE FROM ") + tabela->Nome).Executa();
  }
  for (const auto& tabela : Tabelas()) {
    CopiaTabela(origem, destino, tabela);
    const long long naOrigem = Conta(origem, tabela);
    const long long noDestino = Conta(destino, tabela);
    if (naOrigem != noDestino) {
      throw EBancoDados(platform::FormatText(
          _("table {0} has {1} row(s) in the source and {2} in the target"), tabela.Nome, naOrigem,
          noDestino));
    }
    contagens.emplace_back(tabela.Nome, noDestino);
  }
  transacao.Confirma();
  return contagens;
}

}  // namespace rotulix::appserver
