/*
 * Runs a whole import in one transaction: each given file is read, then loaded with COPY on
 * PostgreSQL or record by record on another database. The load order follows the references, since
 * classes name teachers and enrolments need the subjects of a class. Any exception leaves before
 * Confirma is reached.
 */
#include "appserver/Importacao.h"

#include "appserver/BancoDados.h"
#include "appserver/BancoPostgres.h"
#include "appserver/ImportacaoPorCopia.h"
#include "appserver/ImportacaoPorLinha.h"
#include "appserver/LeituraDeImportacao.h"

namespace rotulix::appserver {
namespace {

// Row by row, for SQLite, where one statement per row is as fast as it gets.
int ImportaCadaLinha(TBancoDados& banco, const TArquivoLido& arquivo, TImportaLinha importaLinha) {
  int total = 0;
  for (const auto& linha : arquivo.Linhas) {
    try {
      VerificaLinha(arquivo, linha);
      total += importaLinha(banco, linha.Campos);
    } catch (const std::exception& erro) {
      throw ErroNaLinha(arquivo, linha, erro);
    }
  }
  return total;
}

}  // namespace

TTotaisImportacao Importa(TBancoDados& banco, const TArquivosImportacao& arquivos) {
  TTotaisImportacao totais;
  TTransacao transacao(banco);
  auto* postgres = dynamic_cast<TBancoPostgres*>(&banco);
  auto importa = [&](const auto& caminho, const TCargaDeArquivo& carga) {
    if (!caminho) return 0;
    // Each file is read only when its turn comes, so a wrong header in a later file shows up after
    // the earlier ones were loaded, and the open transaction has to cover them all.
    const TArquivoLido arquivo =
        LeArquivoDeImportacao(*caminho, carga.Cabecalho, arquivos.Codificacao, totais.Leituras);
    return postgres ? ImportaPorCopia(*postgres, arquivo, carga)
                    : ImportaCadaLinha(banco, arquivo, carga.ImportaLinha);
  };
  totais.Professores = importa(arquivos.Professores, CargaDeProfessores());
  totais.Turmas = importa(arquivos.Turmas, CargaDeTurmas());
  totais.Disciplinas = importa(arquivos.Disciplinas, CargaDeDisciplinas());
  totais.Matriculas = importa(arquivos.Alunos, CargaDeAlunos());
  transacao.Confirma();
  return totais;
}

}  // namespace rotulix::appserver
