// A protected exam (empty user password, owner password "dono") whose
// /U, /O or /ID holds one character that is not a hex digit, as damaged
// files do: Rotulix reads those strings as other readers do (the character
// skipped), so every output it writes from the exam opens with the same
// user and owner passwords in qpdf, and the damage is said by info.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "tests/support/CliRun.h"
#include "tests/support/OutsideJudges.h"
#include "tests/support/Pictures.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempFiles.h"

namespace rotulix::test {
namespace {

namespace fs = std::filesystem;

struct TProtecao {
  const char* nome;
  const char* qpdf;  // qpdf's encryption arguments after the two passwords
};

const TProtecao kProtecoes[] = {
    {"RC4_128", "128 --use-aes=n"},
    {"AES_256", "256"},
};

const char* const kChaves[] = {"U", "O", "ID"};

// The sample protected by qpdf, with a "z" put six digits into the hex
// string of key.
std::string ProtegidaComDano(const TProtecao& protecao, const std::string& chave,
                             const TempDir& pasta) {
  const fs::path protegida = pasta.Path() / "protegida.pdf";
  const auto feito =
      RunCommand("qpdf --allow-weak-crypto --encrypt '' dono " + std::string(protecao.qpdf) +
                 " -- " + ShellQuote((fs::path(ROTULIX_FIXTURES_DIR) / "sample.pdf").string()) +
                 " " + ShellQuote(protegida.string()));
  if (feito.exitCode != 0) return {};
  std::string bytes = ReadFile(protegida);
  std::smatch achado;
  if (!std::regex_search(bytes, achado, std::regex("/" + chave + " ?\\[? ?<[0-9a-fA-F]{6}"))) {
    return {};
  }
  return bytes.insert(static_cast<std::size_t>(achado.position(0) + achado.length(0)), "z");
}

bool AbreCom(const fs::path& arquivo, const std::string& senha) {
  return RunCommand("qpdf --check --password=" + ShellQuote(senha) + " " +
                    ShellQuote(arquivo.string()) + " >/dev/null 2>&1")
             .exitCode == 0;
}

TEST(ProtecaoDanificadaTest, EveryOutputOpensWithTheSamePasswords) {
  for (const TProtecao& protecao : kProtecoes) {
    for (const char* chave : kChaves) {
      SCOPED_TRACE(std::string(protecao.nome) + " /" + chave);
      TempDir pasta;
      const std::string bytes = ProtegidaComDano(protecao, chave, pasta);
      ASSERT_FALSE(bytes.empty());
      const fs::path prova = pasta.Write("prova.pdf", bytes);
      const std::string fonte = ShellQuote(prova.string());
      const CliResult info = Cli("info " + fonte, pasta);
      ASSERT_EQ(info.exitCode, 3) << info.err;
      EXPECT_NE(info.out.find("not hex digits"), std::string::npos) << info.out;

      const std::string logotipo =
          ShellQuote(pasta.Write("logo.jpg", EncodeJpeg(GradientBitmap(100, 64))).string());
      const fs::path lista = pasta.Write("alunos.csv", "RM,Nome\n7,Ana Lima\n");
      const auto saida = [&](const char* nome) { return pasta.Path() / nome; };
      const struct {
        const char* estrada;
        std::string argumentos;
        fs::path saida;
        int codigo;  // 3: the verb says what it mended in the exam
      } estradas[] = {
          {"label",
           "label --roster " + ShellQuote(lista.string()) +
               " --turma 9A --disciplina Artes --logo " + logotipo + " --source " + fonte +
               " --out " + ShellQuote(saida("rotulada.pdf").string()),
           saida("rotulada.pdf"), 0},
          {"stamp",
           "stamp " + fonte + " " + ShellQuote(saida("carimbada.pdf").string()) +
               " --aluno '7 - Ana' --turma 9A --disciplina Artes --logo " + logotipo,
           saida("carimbada.pdf"), 0},
          {"merge",
           "merge --out " + ShellQuote(saida("juntada.pdf").string()) + " " + fonte + " " + fonte,
           saida("juntada.pdf"), 3},
          {"resave", "resave " + fonte + " " + ShellQuote(saida("regravada.pdf").string()),
           saida("regravada.pdf"), 3},
      };
      for (const auto& estrada : estradas) {
        SCOPED_TRACE(estrada.estrada);
        const CliResult feito = Cli(estrada.argumentos, pasta);
        ASSERT_EQ(feito.exitCode, estrada.codigo) << feito.err;
        EXPECT_TRUE(AbreCom(estrada.saida, "")) << "user password";
        EXPECT_TRUE(AbreCom(estrada.saida, "dono")) << "owner password";
      }
    }
  }
}

}  // namespace
}  // namespace rotulix::test
