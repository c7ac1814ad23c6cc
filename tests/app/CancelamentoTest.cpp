// A cancel of a large job (300 copies of a 200-page exam) in each of its
// phases, on both roads: the job stops within the step it was on, comes
// back with ECancelado, and leaves nothing it began on disk and every
// existing output as it was. The time from the cancel to the job's return
// is printed; what is asserted is the behaviour (the write stopped before
// its end, nothing left), not a time.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>

#include "app/job/Etiquetagem.h"
#include "tests/app/ProvaDeTeste.h"
#include "tests/support/TempFiles.h"

namespace rotulix::test {
namespace {

namespace fs = std::filesystem;
using Relogio = std::chrono::steady_clock;

constexpr int kAlunos = 300;
constexpr int kPaginas = 200;

std::vector<app::TAlunoSelecionado> Turma() {
  std::vector<app::TAlunoSelecionado> alunos;
  for (int i = 1; i <= kAlunos; ++i) {
    const std::string numero = std::to_string(1000 + i);
    alunos.push_back({numero, "Aluno " + numero, "1º A - Ensino Médio - Manhã", "Matemática",
                      std::to_string(i)});
  }
  return alunos;
}

// Where the job is, as its reports and hooks tell it.
struct TAndamento {
  std::string fase;
  int posicao = 0;
  int arquivosPorAlunoEscritos = 0;
  bool saidaEscrita = false;  // the output reached AntesDaVerificacao
  // Cancel points passed since the output began to be written (after the
  // last student's file, when there are any).
  int pontosNaSaida = 0;
};

struct TCaso {
  const char* fase;
  bool porAluno;
  // Asked at every cancel point; true cancels there.
  std::function<bool(const TAndamento&)> cancelaAqui;
  // The output was still being written when the cancel came.
  bool duranteAGravacao;
};

const TCaso kCasos[] = {
    {"cópias", false,
     [](const TAndamento& a) { return a.fase == _(app::kTextoFaseCopia) && a.posicao == 150; }, false},
    {"etiquetas", false,
     [](const TAndamento& a) { return a.fase == _(app::kTextoFaseEtiqueta) && a.posicao == 150; },
     false},
    {"arquivos por aluno", true,
     [](const TAndamento& a) { return a.arquivosPorAlunoEscritos == 20; }, false},
    // Well inside the write: every copy's page is an object of its own.
    {"gravação da saída", false, [](const TAndamento& a) { return a.pontosNaSaida == 20000; },
     true},
    {"leitura da saída", false, [](const TAndamento& a) { return a.saidaEscrita; }, false},
};

class CancelamentoTest : public ::testing::TestWithParam<bool> {
 protected:
  static void SetUpTestSuite() {
    FProva = std::make_unique<TempDir>();
    FProva->Write("prova.pdf", ProvaComUltimaPaginaDiferente(kPaginas));
  }
  static void TearDownTestSuite() { FProva.reset(); }

  void SetUp() override {
    FTmp = FPasta.Path() / "tmp";
    fs::create_directories(FTmp);
    FTmpAnterior = getenv("TMPDIR") ? getenv("TMPDIR") : "";
    setenv("TMPDIR", FTmp.c_str(), 1);
  }
  void TearDown() override {
    if (FTmpAnterior.empty()) {
      unsetenv("TMPDIR");
    } else {
      setenv("TMPDIR", FTmpAnterior.c_str(), 1);
    }
  }

  // Every file under pasta, with its bytes.
  static std::map<std::string, std::string> Conteudo(const fs::path& pasta) {
    std::map<std::string, std::string> arquivos;
    for (const auto& e : fs::recursive_directory_iterator(pasta)) {
      const std::string nome = fs::relative(e.path(), pasta).string();
      arquivos[nome] = e.is_regular_file() ? ReadFile(e.path()) : "<pasta>";
    }
    return arquivos;
  }

  static inline std::unique_ptr<TempDir> FProva;
  TempDir FPasta;
  fs::path FTmp;
  std::string FTmpAnterior;
};

TEST_P(CancelamentoTest, ACancelInEveryPhaseStopsSoonAndLeavesNothing) {
  const auto alunos = Turma();
  const char* estrada = GetParam() ? "compacta" : "um arquivo por cópia";
  for (const TCaso& caso : kCasos) {
    SCOPED_TRACE(caso.fase);
    const fs::path saidas = FPasta.Path() / caso.fase;
    fs::create_directories(saidas / "por-aluno");
    app::TEntradaEtiquetagem entrada;
    entrada.pdfOrigem = FProva->Path() / "prova.pdf";
    entrada.arquivoSaida = saidas / "etiquetado.pdf";
    entrada.compacto = GetParam();
    std::ofstream(entrada.arquivoSaida) << "a saída anterior";
    // A student's file from an earlier run, under the name this run gives
    // the first student.
    std::ofstream(saidas / "por-aluno" / "1 - Aluno 1001.pdf") << "o arquivo anterior";
    if (caso.porAluno) entrada.pastaPorAluno = saidas / "por-aluno" / "nova";
    const auto antes = Conteudo(saidas);

    app::TGeradorPdfEtiquetado job;
    job.AbreSaida = false;
    job.Logotipo = [] { return LogoDeTeste(); };
    TAndamento andamento;
    std::optional<Relogio::time_point> cancelado;
    job.OnProgresso = [&](const app::TProgressoEtiquetagem& p) {
      andamento.fase = p.texto;
      andamento.posicao = p.posicao;
    };
    job.AntesDaVerificacao = [&](const fs::path& arquivo) {
      if (arquivo.parent_path() == entrada.arquivoSaida.parent_path()) {
        andamento.saidaEscrita = true;
      } else {
        ++andamento.arquivosPorAlunoEscritos;
      }
    };
    job.NoPontoDeCancelamento = [&] {
      if (cancelado) return;
      const bool todosPorAluno =
          !caso.porAluno || andamento.arquivosPorAlunoEscritos == static_cast<int>(alunos.size());
      if (andamento.fase == _(app::kTextoFaseSaida) && todosPorAluno && !andamento.saidaEscrita) {
        ++andamento.pontosNaSaida;
      }
      if (caso.cancelaAqui(andamento)) {
        cancelado = Relogio::now();
        job.Cancela();
      }
    };

    EXPECT_THROW(job.GerarPDFEtiquetado(alunos, entrada), app::ECancelado);
    const auto volta = Relogio::now();
    ASSERT_TRUE(cancelado) << "the run never reached the point to cancel at";
    std::cout << "[ cancel ] " << estrada << ", " << caso.fase << ": back "
              << std::chrono::duration<double, std::milli>(volta - *cancelado).count()
              << " ms after the cancel\n";

    if (caso.duranteAGravacao) {
      EXPECT_FALSE(andamento.saidaEscrita) << "the write ran to its end";
    }
    EXPECT_EQ(Conteudo(saidas), antes) << "something was left in the output folders";
    EXPECT_TRUE(fs::is_empty(FTmp)) << "the job's temporary folder is left";
  }
}

INSTANTIATE_TEST_SUITE_P(Estradas, CancelamentoTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Compacta" : "PorArquivos"; });

}  // namespace
}  // namespace rotulix::test
