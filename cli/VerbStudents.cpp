/*
 * Signs in to the application server and prints the students of one class and subject as
 * tab-separated text. The declaration binds the options to a shared structure, and the run it
 * returns reads them after parsing. Results go to standard output and the warning about an empty
 * class to standard error, so redirected output holds only the listing.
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
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::cli {
namespace {

struct TOpcoesStudents {
  TOpcoesServidorCli servidor;
  std::string turma, disciplina;
  bool quieto = false;
};

int RunStudents(const TOpcoesStudents& opcoes) {
  // The numbers sent to the server, as the messages name them.
  const auto idTurma = std::to_string(remote::InteiroDosDigitosIniciais(opcoes.turma));
  // Both numbers are worked out before signing in, and the same strings serve the check and the
  // query.
  const auto idDisciplina = std::to_string(remote::InteiroDosDigitosIniciais(opcoes.disciplina));
  auto dataModulo = EntraNoServidor(opcoes.servidor);
  app::TServicoEscola escola(*dataModulo);
  const app::TDescricoesDaTurma descricoes = escola.ExigeTurmaEDisciplina(idTurma, idDisciplina);
  remote::TClientDataSet cdsAlunosDaTurma(remote::datasets::cdsAlunosDaTurma, escola.Conexao());
  cdsAlunosDaTurma.AbreComRegistros(escola.Alunos(idTurma, idDisciplina));
  // Written before the emptiness test, so a class without students still gets these two heading
  // lines, but no column row.
  std::cout << "# Turma: " << platform::EscapeForTerminal(descricoes.turma)
            << "\n# Disciplina: " << platform::EscapeForTerminal(descricoes.disciplina) << "\n";
  if (cdsAlunosDaTurma.IsEmpty()) {
    if (!opcoes.quieto) std::cerr << _("No student is enrolled in this class!") << "\n";
    // An empty class is a valid answer: the exit code is 0, with or without --quiet.
    return kExitOk;
  }
  std::cout << "NUM_LINHA\tRM\tALUNO\n";
  for (cdsAlunosDaTurma.First(); !cdsAlunosDaTurma.Eof(); cdsAlunosDaTurma.Next()) {
    // Escapes each value on its own, leaving the tabs between columns outside the escaping.
    const auto campo = [&](const char* nome) {
      return platform::EscapeForTerminal(cdsAlunosDaTurma.FieldByName(nome).AsString());
    };
    std::cout << campo("NUM_LINHA") << "\t" << campo("RM") << "\t" << campo("ALUNO") << "\n";
  }
  return kExitOk;
}

VerbRun DeclareStudents(CLI::App& verbo) {
  auto opcoes = std::make_shared<TOpcoesStudents>();
  DeclaraOpcoesServidor(verbo, opcoes->servidor, true);
  verbo.add_option("--class,--turma", opcoes->turma, _("The class's number"))
      ->required()
      ->type_name("N");
  verbo.add_option("--subject,--disciplina", opcoes->disciplina, _("The subject's number"))
      ->required()
      ->type_name("M");
  DeclareQuiet(verbo, opcoes->quieto, _("Print no warning lines (such as a class without students)"));
  // The captured shared_ptr keeps alive the structure whose fields the options were bound to by
  // reference.
  return [opcoes] { return RunStudents(*opcoes); };
}

const VerbRegistration kStudents{
    {"students",
     [] {
       return platform::FormatText(_("students {0} --class N --subject M [-q|--quiet]"),
                                   _(kUsoServidor));
     },
     N_("List the students of a class and subject, from the application server."), DeclareStudents,
     RecusaSenhaNaLinha}};

}  // namespace
}  // namespace rotulix::cli
#endif
