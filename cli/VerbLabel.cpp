/*
 * Runs the labelling job for a class, with the students taken either from the server or from a
 * roster file. RunLabel first rejects options that belong to the other road, and with --roster
 * hands over to RunLabelFromRoster at once. Otherwise it signs in, checks the class and subject,
 * builds the selection of students and passes its lines to RunLabellingJob. The session, the
 * school service and the selection are locals of RunLabel that build on one another, so their
 * order of declaration matters.
 */
#ifdef ROTULIX_HAVE_APP
// rotulix-cli label: the labelling job against the application server, for
// scripts and for schools that batch (with --roster, LabelRoster.cpp takes
// the students from a file instead).
#include <CLI/CLI.hpp>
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
#include "cli/PdfPasswords.h"
#include "cli/ServerSignIn.h"
#include "cli/UsageError.h"
#include "cli/VerbRegistry.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::cli {
namespace {

// Empty items are dropped but spaces are kept: "101,,102," gives "101" and "102", while "101, 102"
// gives "101" and " 102".
std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> items;
  std::stringstream in(text);
  for (std::string item; std::getline(in, item, ',');) {
    if (!item.empty()) items.push_back(item);
  }
  return items;
}

// Holds the options of both roads at once; the verb pointer lets RunLabel ask which of them were
// really typed.
struct TLabelOptions {
  TOpcoesServidorCli servidor;
  TLabelRoster roster;  // turma and disciplina are the server road's IDs too
  std::optional<std::string> alunos;
  TJobOptions job;
  CLI::App* verb = nullptr;
};

// The options of one road that the command line gave on the other.
void RefuseOtherRoad(const TLabelOptions& options) {
  // count tells whether an option appeared on the command line, which its value alone cannot show,
  // since an option left out and one given its default look alike.
  const bool roster = options.verb->count("--roster") > 0;
  // A new option that serves one road only has to be added to the matching list, or it would be
  // accepted and ignored on the other.
  const char* const serverOnly[] = {"--server", "--tls", "--user", "--password-file", "--students"};
  const char* const rosterOnly[] = {"--logo", "--encoding"};
  if (roster) {
    for (const char* name : serverOnly) {
      if (options.verb->count(name) > 0) {
        throw UsageError(platform::FormatText(_("{0} is not used with --roster"), name));
      }
    }
  } else {
    for (const char* name : rosterOnly) {
      if (options.verb->count(name) > 0) {
        throw UsageError(platform::FormatText(_("{0} is used only with --roster"), name));
      }
    }
  }
  // Both roads need these two, with an ID or a text as the value. Testing the value and not the
  // count also refuses an empty one, such as --class "".
  for (const auto& [value, name] : {std::pair{&options.roster.turma, "--class"},
                                    std::pair{&options.roster.disciplina, "--subject"}}) {
    if (value->empty()) throw UsageError(platform::FormatText(_("{0} is required"), name));
  }
  // The parser cannot demand --logo, because on the server road the logo comes from the school
  // service.
  if (roster && options.roster.logo.empty()) throw UsageError(_("--logo is required with --roster"));
}

int RunLabel(const TLabelOptions& options) {
  RefuseOtherRoad(options);
  if (options.verb->count("--roster") > 0) return RunLabelFromRoster(options.roster, options.job);
  const std::string& idTurma = options.roster.turma;
  const std::string& idDisciplina = options.roster.disciplina;
  const app::TEntradaEtiquetagem entrada = JobInput(options.job);
  const std::string alunos = options.alunos.value_or("all");
  // DeclareLabel leaves --user optional for the sake of the roster road, so the server road checks
  // it here, before connecting.
  if (options.servidor.usuario.empty()) {
    throw UsageError(platform::FormatText(_("{0} is required"), "--user"));
  }

  auto dataModulo = EntraNoServidor(options.servidor);
  app::TServicoEscola escola(*dataModulo);
  // The descriptions that the window shows beside the class and subject.
  const app::TDescricoesDaTurma descricoes = escola.ExigeTurmaEDisciplina(idTurma, idDisciplina);

  app::TSelecaoAlunos selecao(escola);
  // Set before the calls below, so that warnings raised while the students are fetched and added
  // reach standard error.
  selecao.OnAviso = [](const std::string& aviso) { std::cerr << ForTerminal(aviso) << "\n"; };
  // The class and the subject must be in place before the students are queried, and the query must
  // come before any of them are added.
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
    // Whatever is not exactly all, odd or even is read as a list of RMs, so "ALL" is looked up as
    // an RM.
    const std::vector<std::string> rms = SplitList(alunos);
    selecao.AdicionaMarcados(rms);
    for (const std::string& rm : rms) {
      // Each RM is looked up in the finished selection, so one that was not added stops the job
      // instead of being silently left out. The message quotes at most 20 characters of it.
      if (!selecao.Selecionados().ContemRM(rm)) {
        throw std::runtime_error(
            platform::FormatText(_("the RM {0} is not in this class"), rm.substr(0, 20)));
      }
    }
  }

  // A list such as "," holds no RM and passes the loop above, so the selected count handed over
  // here can be 0.
  if (!app::PodeContinuar(entrada.pdfOrigem.string(), idTurma, idDisciplina,
                          selecao.Selecionados().Quantidade())) {
    std::cerr << _(app::kTextoRequisitos) << "\n";
    return kExitFailure;
  }

  app::TGeradorPdfEtiquetado job;
  // The logo is fetched only when the job asks for it. The lambda refers to the local escola, so
  // the job must not outlive this function.
  job.Logotipo = [&escola]() { return escola.Logotipo(); };
  return RunLabellingJob(job, selecao.Selecionados().Linhas(), entrada, options.job.open,
                         options.job.sourcePasswordFile, options.job.quiet);
}

VerbRun DeclareLabel(CLI::App& verb) {
  auto options = std::make_shared<TLabelOptions>();
  // RunLabel reads the parsed counts through this pointer, so the App has to live until the
  // returned closure has run.
  options->verb = &verb;
  DeclaraOpcoesServidor(verb, options->servidor, false);
  // The value goes into the roster options even when the server road uses it as an ID; RunLabel
  // reads it from there.
  verb.add_option("--class,--turma", options->roster.turma,
                  _("The class: its ID on the server, or the text of the label's class line with "
                    "--roster"))
      ->type_name(N_("ID|TEXT"));
  verb.add_option("--subject,--disciplina", options->roster.disciplina,
                  _("The subject: its ID on the server, or the text of the label's subject line "
                    "with --roster"))
      ->type_name(N_("ID|TEXT"));
  // A callback fills the optional, so leaving the option out keeps it without a value and RunLabel
  // falls back to "all".
  verb.add_option_function<std::string>(
          "--students", [options](const std::string& which) { options->alunos = which; },
          _("The students to label: all (the default), odd, even, or their RMs, RM,RM,..."))
      ->type_name("all|odd|even|RM,...");
  verb.add_option("--roster", options->roster.roster,
                  _("Label every student of this roster file instead of asking the server"))
      ->type_name(N_("STUDENTS.csv"));
  verb.add_option_function<std::string>(
          "--encoding", [options](const std::string& name) { options->roster.encoding = name; },
          _("The roster's encoding (detected when not given)"))
      ->type_name("utf-8|windows-1252|utf-16");
  verb.add_option("--logo", options->roster.logo, _("The school's logo, a JPEG file (with --roster)"))
      ->type_name(N_("LOGO.jpg"));
  DeclareJobOptions(verb, options->job);
  return [options] { return RunLabel(*options); };
}

const VerbRegistration kLabel{
    {"label",
     [] {
       // {0}: the server's options, {1}: the job's.
       return platform::FormatText(
           _("label {0} --class ID --subject ID [--students all|odd|even|RM,RM,...] {1}\n"
             "  label --roster STUDENTS.csv [--encoding utf-8|windows-1252|utf-16] --class TEXT "
             "--subject TEXT --logo LOGO.jpg {1}"),
           _(kUsoServidor), _(kJobUsage));
     },
     N_("Stamp the source PDF for the selected students of a class (from the server, or every "
        "student of a roster file) and merge the copies into OUT."),
     DeclareLabel, RefuseCommandLinePasswords}};

}  // namespace
}  // namespace rotulix::cli
#endif
