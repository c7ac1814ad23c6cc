/*
 * Signs in to the application server and prints the subjects of one class as tab-separated text,
 * optionally narrowed by name. The remote call that carries the class and the name pattern comes
 * first; the rows are then read through a data set opened on the same connection.
 */
#ifdef ROTULIX_HAVE_APP
#include <CLI/CLI.hpp>
#include <iostream>
#include <string>

#include "app/escola/ServicoEscola.h"
#include "cli/ServerSignIn.h"
#include "cli/VerbRegistry.h"
#include "platform/text/TerminalText.h"
#include "remote/ClientDataSet.h"
#include "remote/DataSets.h"
#include "remote/DigitosIniciais.h"
#include "remote/SMRotulixClient.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::cli {
namespace {

struct TOpcoesSubjects {
  TOpcoesServidorCli servidor;
  std::string turma;
  // Stays without a value unless --name is given, which tells no filter from an empty text.
  std::optional<std::string> nome;
  bool quieto = false;
};

int RunSubjects(const TOpcoesSubjects& opcoes) {
  // Kept as a number for the remote call and turned into text only for the class check.
  const auto idTurma = remote::InteiroDosDigitosIniciais(opcoes.turma);
  auto dataModulo = EntraNoServidor(opcoes.servidor);
  app::TServicoEscola escola(*dataModulo);
  const std::string turma = escola.ExigeTurma(std::to_string(idTurma));
  auto& conexao = escola.Conexao();
  remote::TClientDataSet cdsListaDisciplinaTurma(remote::datasets::cdsListaDisciplinaTurma,
                                                 conexao);
  remote::TSMRotulixClient proxy(conexao);
  const auto& nome = opcoes.nome;
  // The text is wrapped in wildcards to match anywhere in the name: --name mat sends "%mat%", and
  // no --name sends "%".
  proxy.ListaDisciplinasTurmas(idTurma, nome ? "%" + *nome + "%" : "%");
  // Opened only after the call above, whose own result is not read here.
  cdsListaDisciplinaTurma.Close();
  cdsListaDisciplinaTurma.Open();
  std::cout << "# Turma: " << platform::EscapeForTerminal(turma) << "\n"
            << "ID_DISCIPLINA\tdisciplina\n";
  // With no rows the loop does not run, leaving just the headings and exit code 0.
  for (cdsListaDisciplinaTurma.First(); !cdsListaDisciplinaTurma.Eof(); cdsListaDisciplinaTurma.Next()) {
    // This nome is a column name and hides the filter of the same name outside.
    const auto campo = [&](const char* nome) {
      return platform::EscapeForTerminal(cdsListaDisciplinaTurma.FieldByName(nome).AsString());
    };
    std::cout << campo("ID_DISCIPLINA") << "\t" << campo("disciplina") << "\n";
  }
  return kExitOk;
}

VerbRun DeclareSubjects(CLI::App& verbo) {
  auto opcoes = std::make_shared<TOpcoesSubjects>();
  DeclaraOpcoesServidor(verbo, opcoes->servidor, true);
  verbo.add_option("--class,--turma", opcoes->turma, _("The class's number"))
      ->required()
      ->type_name("N");
  // A callback rather than a bound field, so the optional is set only when the option appears.
  verbo
      .add_option_function<std::string>(
          "--name", [opcoes](const std::string& texto) { opcoes->nome = texto; },
          _("Only subjects whose name holds TEXT"))
      ->type_name(N_("TEXT"));
  DeclareQuiet(verbo, opcoes->quieto, _("Print no warning lines"));
  return [opcoes] { return RunSubjects(*opcoes); };
}

const VerbRegistration kSubjects{
    {"subjects",
     [] {
       return platform::FormatText(_("subjects {0} --class N [--name TEXT] [-q|--quiet]"),
                                   _(kUsoServidor));
     },
     N_("List the subjects of a class, from the application server."), DeclareSubjects,
     RecusaSenhaNaLinha}};

}  // namespace
}  // namespace rotulix::cli
#endif
