#pragma once

#include <string>
#include <vector>

#include "appserver/ImportacaoPorLinha.h"
#include "appserver/LeituraDeImportacao.h"

namespace rotulix::appserver {

class TBancoPostgres;
class TTextoDeCopia;

// How one import file reaches its tables: row by row, or on PostgreSQL
// loaded whole with COPY into a table of the transaction and moved from
// there with a few statements.
struct TCargaDeArquivo {
  std::vector<std::string> Cabecalho;
  TImportaLinha ImportaLinha;
  // CREATE TEMPORARY TABLE … ON COMMIT DROP, with "linha" (the record's line) first.
  const char* Tabela;
  const char* Copia;
  // Writes a record's values after its line; false when the database would
  // refuse one (a number out of its range). Raises EErroLinha.
  bool (*Codifica)(const TCampos& c, TTextoDeCopia& texto);
  // The first line the database would refuse (NULL: none), or nullptr.
  const char* PrimeiraRecusada;
  // Add or update the rows; when one key comes more than once, the last line wins.
  std::vector<const char*> Fusao;
  // What the rows count for, or nullptr for one each.
  const char* Total;
};

const TCargaDeArquivo& CargaDeProfessores();
const TCargaDeArquivo& CargaDeTurmas();
const TCargaDeArquivo& CargaDeDisciplinas();
const TCargaDeArquivo& CargaDeAlunos();

// Loads a file's records as the row-by-row import would, with the same
// result and, for a refused record, the same error: the first record that
// is wrong, or that the database would refuse, is run through the row-by-row
// statements, which word the refusal. Returns what the rows count for.
int ImportaPorCopia(TBancoPostgres& banco, const TArquivoLido& arquivo,
                    const TCargaDeArquivo& carga);

}  // namespace rotulix::appserver
