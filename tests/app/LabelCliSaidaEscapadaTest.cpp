// What rotulix-cli prints from outside data (names from the server or a
// roster, a PDF's title and font names, file names) cannot take over the
// terminal or break a tab-separated row: the real server on loopback with
// hostile names in its database, a PDF carrying them, a roster name.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/app/ProvaDeTeste.h"
#include "tests/app/TurmaPequena.h"
#include "tests/remote/support/Processo.h"
#include "tests/remote/support/ServidorDeTeste.h"
#include "tests/support/CliRun.h"
#include "tests/support/OneLineExam.h"
#include "tests/support/PdfBuilder.h"
#include "tests/support/TempFiles.h"

namespace rotulix::test {
namespace {

namespace fs = std::filesystem;

struct THostil {
  const char* caso;
  std::string bytes;
  std::string mostrado;  // as the output shows it
};

const std::vector<THostil>& Hostis() {
  static const std::vector<THostil> hostis = {
      {"clear screen", "Ana\x1b[2JSilva", "Ana\\x1b[2JSilva"},
      {"CR LF", "Bruno\r\nDias", "Bruno\\r\\nDias"},
      {"tab", "Carla\tNunes", "Carla\\tNunes"},
      {"NUL", std::string("Diego\0Ramos", 11), "Diego\\x00Ramos"},
      {"backslash", "Elisa\\x1bPrado", "Elisa\\\\x1bPrado"},
      {"accents", "Álvaro Conceição", "Álvaro Conceição"},
      {"C1 CSI",
       "F\xc3\xa1"
       "bio\xc2\x9b"
       "2J",
       "Fábio\\xc2\\x9b2J"},
      // The protocol's JSON is UTF-8: the server sends U+FFFD for the byte.
      {"invalid UTF-8", "Jos\xe9 Souza", "Jos\xef\xbf\xbd Souza"},
  };
  return hostis;
}

std::string Hex(const std::string& bytes) {
  constexpr char kDigitos[] = "0123456789abcdef";
  std::string hex;
  for (const char c : bytes) {
    hex += kDigitos[static_cast<unsigned char>(c) >> 4];
    hex += kDigitos[static_cast<unsigned char>(c) & 0x0F];
  }
  return hex;
}

// The exact bytes as an SQL text value, NUL included.
std::string TextoSql(const std::string& bytes) {
  return "CAST(X'" + Hex(bytes) + "' AS TEXT)";
}

std::vector<std::string> Separa(const std::string& texto, char separador) {
  std::vector<std::string> partes(1);
  for (const char c : texto) {
    if (c == separador) {
      partes.emplace_back();
    } else {
      partes.back() += c;
    }
  }
  return partes;
}

// No byte that acts on a terminal: C0 controls but the line feed (and the
// tab, when it separates the fields of a listing), DEL, C1 controls in UTF-8.
void EsperaSemControles(const std::string& saida, bool tabulada = false) {
  for (std::size_t at = 0; at < saida.size(); ++at) {
    const auto byte = static_cast<unsigned char>(saida[at]);
    const bool c1 =
        byte == 0xC2 && at + 1 < saida.size() && static_cast<unsigned char>(saida[at + 1]) <= 0x9F;
    EXPECT_FALSE((byte < 0x20 && byte != '\n' && !(tabulada && byte == '\t')) || byte == 0x7F || c1)
        << "byte " << static_cast<int>(byte) << " at " << at << " of:\n"
        << saida;
  }
}

// The rows of a listing after its comment lines, each cut at its tabs;
// every one has the header's column count.
std::vector<std::vector<std::string>> Linhas(const std::string& saida) {
  std::vector<std::vector<std::string>> linhas;
  for (const std::string& linha : Separa(saida, '\n')) {
    if (linha.empty() || linha.starts_with("#")) continue;
    linhas.push_back(Separa(linha, '\t'));
    EXPECT_EQ(linhas.back().size(), linhas.front().size()) << linha;
  }
  return linhas;
}

constexpr int kTurma = 920;
constexpr int kDisciplina = 940;

class LabelCliSaidaEscapada : public ::testing::Test {
 protected:
  // Class 920 with one hostile value in every field of its own row and its
  // description, subjects 940 on, students 7000 on, each named by a case.
  void SetUp() override {
    const auto& hostis = Hostis();
    std::string sql = "BEGIN;";
    for (std::size_t i = 0; i < hostis.size(); ++i) {
      const std::string valor = TextoSql(hostis[i].bytes);
      const std::string id = std::to_string(kTurma + i);
      sql += "INSERT INTO turmas VALUES (" + id + ", " + valor + ", " + valor + ", " + valor +
             ", " + valor + ", " + valor + ", NULL, " + valor + ");";
      sql += "INSERT INTO disciplinas VALUES (" + std::to_string(kDisciplina + i) + ", " + valor +
             ");";
      sql += "INSERT INTO turma_disciplinas VALUES (" + std::to_string(kTurma) + ", " +
             std::to_string(kDisciplina + i) + ");";
      const std::string rm = "'" + std::to_string(7000 + i) + "'";
      sql += "INSERT INTO alunos VALUES (" + rm + ", " + valor + ");";
      sql += "INSERT INTO matriculas VALUES (" + std::to_string(kTurma) + ", " +
             std::to_string(kDisciplina) + ", " + rm + ", " + std::to_string(i + 1) + ");";
    }
    ExecutaNoBanco(FServidor.Banco(), sql + "COMMIT;");
  }

  TResultadoProcesso Cli(std::vector<std::string> args) {
    args.insert(args.begin(), CliProgram().string());
    args.insert(args.end(), {"--server", FServidor.Endereco(), "--user", kSecretaria.Login});
    auto resultado = Executa(args, {{"ROTULIX_PASSWORD", kSecretaria.Senha}});
    EXPECT_EQ(resultado.Codigo, 0) << resultado.Erros;
    EsperaSemControles(resultado.Saida, true);
    EsperaSemControles(resultado.Erros);
    return resultado;
  }

  TServidorDeTeste FServidor;
};

TEST_F(LabelCliSaidaEscapada, ClassesShowEveryFieldEscapedInItsColumn) {
  const auto linhas = Linhas(Cli({"classes"}).Saida);
  const auto& hostis = Hostis();
  std::size_t vistas = 0;
  for (const auto& linha : linhas) {
    const int id = std::atoi(linha.at(0).c_str());
    if (id < kTurma || id >= kTurma + static_cast<int>(hostis.size())) continue;
    ++vistas;
    const THostil& hostil = hostis[static_cast<std::size_t>(id - kTurma)];
    for (std::size_t coluna = 1; coluna <= 5; ++coluna) {
      EXPECT_EQ(linha.at(coluna), hostil.mostrado) << hostil.caso;
    }
  }
  EXPECT_EQ(vistas, hostis.size());
}

TEST_F(LabelCliSaidaEscapada, SubjectsAndStudentsShowNamesEscapedInTheirColumn) {
  const auto& hostis = Hostis();
  const auto disciplinas = Cli({"subjects", "--class", std::to_string(kTurma)}).Saida;
  EXPECT_NE(disciplinas.find("# Turma: " + hostis[0].mostrado + "\n"), std::string::npos)
      << disciplinas;
  std::vector<std::string> nomes;
  for (const auto& linha : Linhas(disciplinas)) nomes.push_back(linha.at(1));
  for (const THostil& hostil : hostis) {
    EXPECT_NE(std::find(nomes.begin(), nomes.end(), hostil.mostrado), nomes.end()) << hostil.caso;
  }

  const auto alunos =
      Cli({"students", "--class", std::to_string(kTurma), "--subject", std::to_string(kDisciplina)})
          .Saida;
  EXPECT_NE(alunos.find("# Turma: " + hostis[0].mostrado + "\n# Disciplina: " + hostis[0].mostrado +
                        "\n"),
            std::string::npos)
      << alunos;
  const auto linhas = Linhas(alunos);
  ASSERT_EQ(linhas.size(), hostis.size() + 1) << alunos;
  for (std::size_t i = 0; i < hostis.size(); ++i) {
    EXPECT_EQ(linhas[i + 1].at(2), hostis[i].mostrado) << hostis[i].caso;
  }
}

// The title as UTF-16BE after its byte-order mark, the font's name and the
// Info dictionary's type with #-escapes, the file's name: each carries the
// hostile bytes, through info and objects.
TEST(LabelCliSaidaEscapadaPdf, InfoAndObjectsShowTitleNamesAndFileNameEscaped) {
  TempDir pasta;
  std::string titulo = "\xFE\xFF";
  for (const char16_t c : std::u16string(u"Prova\x1b[2J\r\n\t") + u'\0' + u"\\ Matemática") {
    titulo += static_cast<char>(c >> 8);
    titulo += static_cast<char>(c & 0xFF);
  }
  PdfBuilder pdf;
  pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  pdf.Add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  pdf.Add(3,
          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
          "/Resources << /Font << /F#1B#5B1 5 0 R >> >> >>");
  pdf.AddStream(4, "", "BT /F#1B#5B1 12 Tf 72 700 Td (x) Tj ET");
  pdf.Add(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Ana#1B#5B2J#0D#0A#09#5C#E9 >>");
  pdf.Add(6, "<< /Type /In#1B#5B2Jfo /Title <" + Hex(titulo) + "> >>");
  pdf.SetTrailerExtra("/Info 6 0 R");
  const fs::path arquivo = pasta.Write("prova\x1b[2J\n\xff.pdf", pdf.Build());

  const auto resultado = Executa({CliProgram().string(), "info", arquivo.string()});
  ASSERT_EQ(resultado.Codigo, 0) << resultado.Erros;
  EsperaSemControles(resultado.Saida);
  EsperaSemControles(resultado.Erros);
  const std::string linhas[] = {
      "File:        " + (pasta.Path() / "prova\\x1b[2J\\n\\xff.pdf").string() + "\n",
      "Title:       Prova\\x1b[2J\\r\\n\\t\\x00\\\\ Matemática\n",
      "  Font F\\x1b[1: Ana\\x1b[2J\\r\\n\\t\\\\\\xe9 (Type1, not embedded)\n",
  };
  for (const std::string& linha : linhas) {
    EXPECT_NE(resultado.Saida.find(linha), std::string::npos) << linha << "in:\n"
                                                              << resultado.Saida;
  }

  const auto objetos = Executa({CliProgram().string(), "objects", arquivo.string()});
  ASSERT_EQ(objetos.Codigo, 0) << objetos.Erros;
  EsperaSemControles(objetos.Saida);
  EXPECT_NE(objetos.Saida.find("6 0 obj  dict /In\\x1b[2Jfo (2 keys)\n"), std::string::npos)
      << objetos.Saida;
}

// A roster name reaches the job's messages: the refusal of a name no font
// shows names the student, and the success names the output file.
TEST(LabelCliSaidaEscapadaPdf, LabelMessagesShowRosterNamesAndFileNamesEscaped) {
  TempDir pasta;
  const fs::path prova = pasta.Write("prova.pdf", OneLineExam(100, "Prova").Build());
  const fs::path logo = pasta.Write("logo.jpg", LogoDeTeste());
  const fs::path tmp = pasta.Path() / "tmp";
  fs::create_directories(tmp);
  const struct {
    const char* caso;
    std::string nome;
    std::string saida;
    int codigo;
    std::string mensagem;
  } casos[] = {
      // U+10FFFD, which no font shows, has the name told.
      {"a C1 control in the name", "Ana\xc2\x9b[2J\\Silva \xf4\x8f\xbf\xbd", "turma.pdf", 1,
       "de aluno 7001 - Ana\\xc2\\x9b[2J\\\\Silva \xf4\x8f\xbf\xbd; nada foi gravado."},
      {"a hostile output name", "Álvaro\\Dias", "turma\x1b[2J\r\n.pdf", 0,
       "turma\\x1b[2J\\r\\n.pdf"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    const fs::path lista = pasta.Write("lista.csv", "RM,Nome\n7001," + caso.nome + "\n");
    const auto resultado =
        Executa({CliProgram().string(), "label", "--roster", lista.string(), "--turma", "9º A",
                 "--disciplina", "Física", "--logo", logo.string(), "--source", prova.string(),
                 "--out", (pasta.Path() / caso.saida).string()},
                {{"TMPDIR", tmp.string()}});
    EXPECT_EQ(resultado.Codigo, caso.codigo) << resultado.Erros;
    EsperaSemControles(resultado.Saida);
    EsperaSemControles(resultado.Erros);
    EXPECT_NE((resultado.Saida + resultado.Erros).find(caso.mensagem), std::string::npos)
        << resultado.Saida << resultado.Erros;
  }
}

}  // namespace
}  // namespace rotulix::test
