#ifdef ROTULIX_HAVE_APP
// rotulix-cli label: the labelling job against the application server, for
// scripts and for schools that batch (with --roster, LabelRoster.cpp takes
// the students from a file instead).
#include <algorithm>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "app/escola/ServicoEscola.h"
#include "app/job/Etiquetagem.h"
#include "app/selecao/SelecaoAlunos.h"
#include "cli/JobText.h"
#include "cli/LabelJobRun.h"
#include "cli/LabelRoster.h"
#include "cli/MarginOption.h"
#include "cli/PdfPasswords.h"
#include "cli/ServerSignIn.h"
#include "cli/VerbRegistry.h"

namespace rotulix::cli {
namespace {

std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> items;
  std::stringstream in(text);
  for (std::string item; std::getline(in, item, ',');) {
    if (!item.empty()) items.push_back(item);
  }
  return items;
}

int RunLabel(const std::vector<std::string>& arguments) {
  std::vector<std::string> args = arguments;
  RefuseCommandLinePasswords(args);
  if (std::find(args.begin(), args.end(), "--roster") != args.end()) {
    return RunLabelFromRoster(args);
  }
  const double margemMm = TakeMarginOption(args);
  const std::set<std::string> flags = TakeFlags(args, kJobFlags);
  std::set<std::string> options = kJobOptions;
  options.insert({"--class", "--subject", "--students"});
  const TOpcoesServidorCli opcoes(args, options);
  const std::string idTurma = opcoes.Obrigatoria("--class");
  const std::string idDisciplina = opcoes.Obrigatoria("--subject");
  const app::TEntradaEtiquetagem entrada = JobInput(
      flags, [&opcoes](const std::string& nome) { return opcoes.Opcao(nome); }, margemMm);
  const std::string alunos = opcoes.Opcao("--students").value_or("all");

  auto dataModulo = EntraNoServidor(opcoes);
  app::TServicoEscola escola(*dataModulo);
  // The descriptions that the window shows beside the class and subject.
  const app::TDescricoesDaTurma descricoes = escola.ExigeTurmaEDisciplina(idTurma, idDisciplina);

  app::TSelecaoAlunos selecao(escola);
  selecao.OnAviso = [](const std::string& aviso) { std::cerr << ForTerminal(aviso) << "\n"; };
  selecao.SetTurma(idTurma, descricoes.turma);
  selecao.SetDisciplina(idDisciplina, descricoes.disciplina);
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
  job.Logotipo = [&escola]() { return escola.Logotipo(); };
  return RunLabellingJob(job, selecao.Selecionados().Linhas(), entrada, flags.contains("--open"),
                         opcoes.Opcao("--source-password-file"), QuietAsked(flags));
}

const VerbRegistration kLabel{
    {"label",
     std::string("label ") + kUsoServidor +
         " --class ID --subject ID [--students all|odd|even|RM,RM,...] " + kJobUsage +
         "\n  label --roster STUDENTS.csv [--encoding utf-8|windows-1252|utf-16] --turma TEXT "
         "--disciplina TEXT --logo LOGO.jpg " +
         kJobUsage,
     "Stamp the source PDF for the selected students of a class (from the server, or every "
     "student of a roster file) and merge the copies into OUT.",
     RunLabel}};

}  // namespace
}  // namespace rotulix::cli
#endif
