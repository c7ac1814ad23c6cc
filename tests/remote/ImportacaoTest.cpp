// What "rotulix-server import" and "copy" keep: every byte of a value, and
// nothing at all of an import that a row refuses.

#include <gtest/gtest.h>

#include <fstream>

#include "tests/remote/support/Cliente.h"
#include "tests/remote/support/PorBackend.h"
#include "tests/support/TempFiles.h"

namespace rotulix::test {
namespace {

// Quotes every value and doubles the quotes inside it, so a"b is written as "a""b". Commas and
// line breaks within the quotes then belong to the value.
std::string CampoCsv(const std::string& valor) {
  std::string campo = "\"";
  for (const char c : valor) campo += c == '"' ? std::string("\"\"") : std::string(1, c);
  return campo + "\"";
}

// 60 times 5 makes 300 characters but 420 bytes in UTF-8, as õ and ã take two bytes each, so a
// limit counted in bytes would show. The value also ends in a space, which must not be trimmed.
std::string TrezentosCaracteres() {
  std::string nome;
  for (int i = 0; i < 60; ++i) nome += "Jõão ";  // five characters each
  return nome;
}

// Values that would end a field, a row or the data of a COPY if sent as
// they are, or that would read as its NULL.
const std::vector<std::string>& ValoresHostis() {
  // The order is part of the data: Importa numbers the values by position, and EsperaValoresHostis
  // sorts by that number to compare whole lists.
  static const std::vector<std::string> valores{
      "Ana\tSouza",
      "Ana\nSouza",
      "Ana\rSouza",
      "Ana\r\nSouza",
      "C:\\alunos\\novo",
      "linha\n\\.\nfim",
      "\\.",
      "\\N",
      "\\",
      "Zé \"Bala\" D'Ávila, Jr.",
      "Çãõéíóú Ñ ü ß",
      TrezentosCaracteres(),
  };
  return valores;
}

std::string Importa(const std::string& banco, const std::filesystem::path& pasta) {
  // Binary mode keeps the carriage returns and line feeds inside the values exactly as written on
  // every platform.
  std::ofstream professores(pasta / "professores.csv", std::ios::binary);
  std::ofstream alunos(pasta / "alunos.csv", std::ios::binary);
  professores << "id_professor,nome\n";
  alunos << "id_turma,id_disciplina,rm,nome,num_linha\n";
  const auto& valores = ValoresHostis();
  for (std::size_t i = 0; i < valores.size(); ++i) {
    professores << i + 1 << "," << CampoCsv(valores[i]) << "\n";
    // The value serves as both rm and name, so it is also tried as a key that links two tables.
    // The subject is left empty, and num_linha records the position, from 1.
    alunos << "1,," << CampoCsv(valores[i]) << "," << CampoCsv(valores[i]) << "," << i + 1 << "\n";
  }
  // Closing writes out the buffered rows; without it the import could start on files that are
  // still incomplete.
  professores.close();
  alunos.close();
  std::ofstream(pasta / "turmas.csv")
      << "id_turma,periodo,curso,turno,serie,grupo,id_professor,descricao\n"
         "1,2025,EM,Manhã,1,A,1,\n";
  std::ofstream(pasta / "disciplinas.csv") << "id_turma,id_disciplina,disciplina\n1,1,Física\n";
  const auto importacao =
      Executa({ProgramaServidor().string(), "import", banco, "--teachers",
               (pasta / "professores.csv").string(), "--classes", (pasta / "turmas.csv").string(),
               "--subjects", (pasta / "disciplinas.csv").string(), "--students",
               (pasta / "alunos.csv").string()});
  // An ASSERT cannot be used here, since it returns without a value and this function returns a
  // string.
  EXPECT_EQ(importacao.Codigo, 0) << importacao.Erros;
  return importacao.Saida;
}

void EsperaValoresHostis(const std::string& banco) {
  EXPECT_EQ(ColunaDoBanco(banco, "SELECT nome FROM professores ORDER BY id_professor"),
            ValoresHostis());
  // The join is on rm, itself one of the hostile values: if it were stored differently in the two
  // tables, the row would be missing from the result.
  EXPECT_EQ(ColunaDoBanco(banco,
                          "SELECT a.nome FROM alunos a JOIN matriculas m ON m.rm = a.rm "
                          "ORDER BY m.num_linha"),
            ValoresHostis());
  EXPECT_EQ(ColunaDoBanco(banco, "SELECT rm FROM matriculas ORDER BY num_linha"), ValoresHostis());
}

// Imported into each backend, and copied from SQLite into PostgreSQL, each
// value arrives byte for byte.
TEST(Importacao, HostileValuesArriveExactlyThroughImportAndCopy) {
  test::TempDir pasta;
  std::unique_ptr<TBancoPostgresDeTeste> postgres;
  // The two PostgreSQL databases have separate holders because both are needed up to the end of
  // the test.
  std::unique_ptr<TBancoPostgresDeTeste> postgresDaCopia;
  const auto sqlite = NovoBanco(TBackend::Sqlite, pasta.Path(), postgres);
  const auto importado = NovoBanco(TBackend::Postgres, pasta.Path(), postgres);
  const auto copiado = NovoBanco(TBackend::Postgres, pasta.Path(), postgresDaCopia);
  for (const auto& banco : {sqlite, importado}) {
    SCOPED_TRACE(banco);
    // There are twelve values, and class 1 has a single subject, so each student row gives one
    // enrolment.
    EXPECT_NE(Importa(banco, pasta.Path()).find("12 matrícula(s)"), std::string::npos);
    EsperaValoresHostis(banco);
  }
  // The source is the SQLite database already checked above, so a difference found after this
  // comes from the copy.
  const auto copia =
      Executa({ProgramaServidor().string(), "copy", "--from", sqlite, "--to", copiado});
  ASSERT_EQ(copia.Codigo, 0) << copia.Erros;
  EsperaValoresHostis(copiado);
}

class ImportacaoRecusada : public TPorBackend {};

// A row refused in the middle of a file, found by the program or by the
// database, is named by file and line, the first one in the file wins, and
// nothing of the import is kept: the school holds what it held before.
TEST_P(ImportacaoRecusada, NamesTheFirstRefusedRowAndKeepsNothing) {
  // The name is shown when a case fails, alunos holds the rows put after the header, and erro is a
  // part of the message that must appear.
  struct Caso {
    const char* nome;
    std::string alunos;
    std::string erro;
    bool soPostgres = false;  // SQLite's integers hold 64 bits
  };
  const std::string cabecalho = "id_turma,id_disciplina,rm,nome,num_linha\n";
  const std::string boas = "1,,R1,Ana,1\n1,2,R2,Beto,2\n";
  const Caso casos[] = {
      {"a number that is not one", boas + "1,,R3,Caio,x\n", "alunos.csv:4: num_linha"},
      {"a class without subjects", boas + "9,,R3,Caio,3\n",
       "alunos.csv:4: a turma 9 não tem disciplinas"},
      {"a subject the class does not have", boas + "1,7,R3,Caio,3\n", "alunos.csv:4: "},
      {"a number beyond the column", boas + "1,,R3,Caio,3000000000\n", "alunos.csv:4: ", true},
      {"a NUL in a name (cut short before)", boas + std::string("1,,R3,Ca\0io,3\n", 15),
       "alunos.csv:4: texto com um caractere NUL", true},
      {"the database's refusal before the program's", boas + "9,,R3,Caio,3\n1,,,Davi,4\n",
       "alunos.csv:4: a turma 9 não tem disciplinas"},
      {"the program's refusal before the database's", boas + "1,,,Davi,4\n9,,R3,Caio,3\n",
       "alunos.csv:4: rm"},
      {"too few columns", boas + "1,,R3\n", "alunos.csv:4: esperadas 5 colunas"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // Skips the case before any database is made for it.
    if (caso.soPostgres && GetParam() != TBackend::Postgres) continue;
    test::TempDir pasta;
    const auto& p = pasta.Path();
    std::unique_ptr<TBancoPostgresDeTeste> postgres;
    const auto banco = NovoBanco(GetParam(), p, postgres);
    // This import succeeds and leaves teacher 1 as Ana, the state that the refused import must not
    // change.
    std::ofstream(p / "antes.csv") << "id_professor,nome\n1,Ana\n";
    ASSERT_EQ(Executa({ProgramaServidor().string(), "import", banco, "--teachers",
                       (p / "antes.csv").string()})
                  .Codigo,
              0);
    // If kept, this file would rename teacher 1 to Outra and add teacher 2. It holds no error
    // itself, so it shows whether good files are undone along with the bad one.
    std::ofstream(p / "professores.csv") << "id_professor,nome\n1,Outra\n2,Bia\n";
    // Class 9 exists but gets no row in disciplinas.csv, so a student row for it is refused for
    // its lack of subjects and not for an unknown class.
    std::ofstream(p / "turmas.csv") << "id_turma,periodo,curso,turno,serie,grupo,id_professor,"
                                       "descricao\n1,2025,EM,M,1,A,2,\n9,2025,EM,M,1,B,,\n";
    std::ofstream(p / "disciplinas.csv")
        << "id_turma,id_disciplina,disciplina\n1,1,Física\n1,2,Química\n";
    // Writing a std::string sends its full length, so the NUL reaches the file instead of ending
    // the text.
    std::ofstream(p / "alunos.csv") << cabecalho + caso.alunos;
    const auto resultado = Executa(
        {ProgramaServidor().string(), "import", banco, "--teachers",
         (p / "professores.csv").string(), "--classes", (p / "turmas.csv").string(), "--subjects",
         (p / "disciplinas.csv").string(), "--students", (p / "alunos.csv").string()});
    EXPECT_EQ(resultado.Codigo, 1);
    EXPECT_NE(resultado.Erros.find(caso.erro), std::string::npos) << resultado.Erros;
    // Number and name are joined into one text, so a single comparison catches both a changed
    // name, "1Outra", and an added row, "2Bia".
    EXPECT_EQ(ColunaDoBanco(banco, "SELECT id_professor || nome FROM professores"),
              std::vector<std::string>{"1Ana"});
    for (const char* tabela :
         {"turmas", "disciplinas", "turma_disciplinas", "alunos", "matriculas"}) {
      // The first import brought teachers only, so these tables were empty before and any row in
      // them now would come from the refused import.
      EXPECT_EQ(ColunaDoBanco(banco, std::string("SELECT COUNT(*) FROM ") + tabela),
                std::vector<std::string>{"0"})
          << tabela;
    }
  }
}

// Tests written with TEST_P run only once their suite is instantiated with parameters, here the
// backends.
ROTULIX_EM_CADA_BACKEND(ImportacaoRecusada);

}  // namespace
}  // namespace rotulix::test
