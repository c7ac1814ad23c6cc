#ifdef ROTULIX_HAVE_APP
// rotulix-cli label: the labelling job against the application server, for
// scripts and for schools that batch.
#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "app/job/Etiquetagem.h"
#include "app/job/LogotipoDoServidor.h"
#include "app/selecao/SelecaoAlunos.h"
#include "cli/ServerSignIn.h"
#include "cli/VerbRegistry.h"
#include "remote/ClientDataSet.h"
#include "remote/DataSets.h"
#include "remote/DigitosIniciais.h"
#include "remote/SMRotulixClient.h"

namespace rotulix::cli {
namespace {

const std::set<std::string> kFlags = {"--teacher-copy", "--open"};

// Splits the flags (options without a value) from the rest.
std::set<std::string> TakeFlags(std::vector<std::string>& args) {
  std::set<std::string> found;
  std::erase_if(args, [&found](const std::string& arg) {
    if (!kFlags.contains(arg)) return false;
    found.insert(arg);
    return true;
  });
  return found;
}

std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> items;
  std::stringstream in(text);
  for (std::string item; std::getline(in, item, ',');) {
    if (!item.empty()) items.push_back(item);
  }
  return items;
}

// A progress bar that redraws one line on a terminal, and prints a plain
// line per step elsewhere.
class ProgressPrinter {
 public:
  ProgressPrinter() : FTerminal(::isatty(STDERR_FILENO) == 1) {}
  ~ProgressPrinter() { Finish(); }

  void Show(const app::TProgressoEtiquetagem& p) {
    if (p.texto.empty()) return Finish();
    if (!FTerminal) {
      if (p.posicao > 0) std::cerr << p.texto << " " << p.posicao << "/" << p.maximo << "\n";
      return;
    }
    constexpr int kWidth = 30;
    const int filled = p.maximo > 0 ? kWidth * std::clamp(p.posicao, 0, p.maximo) / p.maximo : 0;
    std::cerr << "\r[" << std::string(filled, '#') << std::string(kWidth - filled, ' ') << "] "
              << p.posicao << "/" << p.maximo << " " << p.texto << "\x1b[K" << std::flush;
    FOpen = true;
  }
  void Finish() {
    if (FOpen) std::cerr << "\n";
    FOpen = false;
  }

 private:
  bool FTerminal;
  bool FOpen = false;
};

int RunLabel(const std::vector<std::string>& arguments) {
  std::vector<std::string> args = arguments;
  const std::set<std::string> flags = TakeFlags(args);
  const TOpcoesServidorCli opcoes(
      args, {"--class", "--subject", "--source", "--out", "--students", "--source-password"});
  const std::string idTurma = opcoes.Obrigatoria("--class");
  const std::string idDisciplina = opcoes.Obrigatoria("--subject");
  app::TEntradaEtiquetagem entrada;
  entrada.pdfOrigem = opcoes.Obrigatoria("--source");
  entrada.arquivoSaida = opcoes.Obrigatoria("--out");
  entrada.copiaDoProfessor = flags.contains("--teacher-copy");
  entrada.senhaOrigem = opcoes.Opcao("--source-password").value_or("");
  const std::string alunos = opcoes.Opcao("--students").value_or("all");

  auto dataModulo = EntraNoServidor(opcoes);
  auto& conexao = dataModulo->SQLConexaoDataSnapQueltDrevik;

  // The descriptions that the window shows beside the class and subject.
  remote::TClientDataSet cdsTurma(remote::datasets::cdsTurma, conexao);
  remote::TClientDataSet cdsDisciplina(remote::datasets::cdsDisciplinasTurmas, conexao);
  {
    remote::TSMRotulixClient proxy(conexao);
    const auto turma = remote::InteiroDosDigitosIniciais(idTurma);
    proxy.SelecionaTurma(turma, dataModulo->IdProfessorComoTexto());
    cdsTurma.Close();
    cdsTurma.Open();
    proxy.SelecionaDisciplinaTurma(turma, remote::InteiroDosDigitosIniciais(idDisciplina));
    cdsDisciplina.Close();
    cdsDisciplina.Open();
  }
  if (cdsTurma.IsEmpty()) throw std::runtime_error("turma " + idTurma + " não encontrada");
  if (cdsDisciplina.IsEmpty()) {
    throw std::runtime_error("disciplina " + idDisciplina + " não encontrada na turma");
  }

  app::TSelecaoAlunos selecao(conexao);
  selecao.OnAviso = [](const std::string& aviso) { std::cerr << aviso << "\n"; };
  selecao.SetTurma(idTurma, cdsTurma.FieldByName("descricao2").AsString());
  selecao.SetDisciplina(idDisciplina, cdsDisciplina.FieldByName("disciplina").AsString());
  selecao.AtualizaQueryAlunosDaTurma();
  if (alunos == "all") {
    selecao.AdicionaTodos();
  } else if (alunos == "odd") {
    selecao.AdicionaImpares();
  } else if (alunos == "even") {
    selecao.AdicionaPares();
  } else {
    const std::vector<std::string> rms = SplitList(alunos);
    selecao.AdicionaMarcados(rms);
    for (const std::string& rm : rms) {
      if (!selecao.Selecionados().ContemRM(rm)) {
        throw std::runtime_error("o RM " + rm.substr(0, 20) + " não está nessa turma");
      }
    }
  }

  if (!app::PodeContinuar(entrada.pdfOrigem.string(), idTurma, idDisciplina,
                          selecao.Selecionados().Quantidade())) {
    std::cerr << app::kTextoRequisitos << "\n";
    return kExitFailure;
  }

  app::TGeradorPdfEtiquetado job;
  ProgressPrinter progress;
  job.OnProgresso = [&progress](const app::TProgressoEtiquetagem& p) { progress.Show(p); };
  job.AbreSaida = flags.contains("--open");
  job.Logotipo = [&conexao]() { return app::LogotipoDoServidor(conexao); };
  try {
    job.GerarPDFEtiquetado(selecao.Selecionados().Linhas(), entrada);
  } catch (const std::exception& error) {
    progress.Finish();
    std::string text = app::TextoErro(error.what());
    std::replace(text.begin(), text.end(), '\r', '\n');
    std::cerr << text << "\n";
    return kExitFailure;
  }
  progress.Finish();
  std::string text = app::TextoSucesso(entrada.arquivoSaida);
  std::replace(text.begin(), text.end(), '\r', '\n');
  std::cout << text << "\n";
  return kExitOk;
}

const VerbRegistration kLabel{
    {"label",
     std::string("label ") + kUsoServidor +
         " --class ID --subject ID --source EXAM.pdf --out OUT.pdf"
         " [--students all|odd|even|RM,RM,...] [--teacher-copy] [--source-password P] [--open]",
     "Stamp the source PDF for the selected students of a class and merge the copies into OUT.",
     RunLabel}};

}  // namespace
}  // namespace rotulix::cli
#endif
