/*
 * Prints the classes that the server lists for the signed-in user as tab-separated lines under a
 * header line. DeclareClasses binds the command-line options to a shared TOpcoesClasses and
 * returns the closure that later calls RunClasses. That function signs in, sends the filters
 * through the proxy, then opens a data set on the same connection and walks its rows. The request
 * has to come before the data set is opened.
 */
#ifdef ROTULIX_HAVE_REMOTE
#include <CLI/CLI.hpp>
#include <iostream>

#include "cli/ServerSignIn.h"
#include "cli/VerbRegistry.h"
#include "platform/text/TerminalText.h"
#include "remote/ClientDataSet.h"
#include "remote/DataSets.h"
#include "remote/SMRotulixClient.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::cli {
namespace {

// Like the class lookup: the course matches anywhere in its name, the
// other filters as typed; an absent filter matches everything.
struct TOpcoesClasses {
  TOpcoesServidorCli servidor;
  std::optional<std::string> curso, turno, serie, grupo;
  bool quieto = false;
};

int RunClasses(const TOpcoesClasses& opcoes) {
  auto dataModulo = EntraNoServidor(opcoes.servidor);
  auto& conexao = dataModulo->SQLConexaoDataSnapQueltDrevik;
  // An option that was not given becomes the pattern "%". One given as an empty string stays
  // empty, because the optional then holds a value.
  auto filtro = [](const std::optional<std::string>& valor) { return valor.value_or("%"); };
  const auto& curso = opcoes.curso;
  remote::TClientDataSet cdsListaTurma(remote::datasets::cdsListaTurma, conexao);
  {
    conexao.SetConnected(true);
    remote::TSMRotulixClient proxy(conexao);
    // With --course MAT --grade 7 the call gets "%MAT%", "%", "7" and "%", followed by the
    // teacher's ID from the sign-in. The filters are positional: course, shift, grade, group.
    proxy.ListaTurmas(curso ? "%" + *curso + "%" : "%", filtro(opcoes.turno), filtro(opcoes.serie),
                      filtro(opcoes.grupo), dataModulo->IdProfessorComoTexto());
  }
  cdsListaTurma.Close();
  cdsListaTurma.Open();
  std::cout << "ID_TURMA\tperiodo\tcurso\tturno\tserie\tgrupo\tnome_professor\n";
  for (cdsListaTurma.First(); !cdsListaTurma.Eof(); cdsListaTurma.Next()) {
    const char* separador = "";
    // These names select the fields and also fix the column order, so they must stay in step with
    // the header line printed above.
    for (const char* campo : {"ID_TURMA", "periodo", "curso", "turno", "serie", "grupo", "nome_professor"}) {
      std::cout << separador
                << platform::EscapeForTerminal(cdsListaTurma.FieldByName(campo).AsString());
      separador = "\t";
    }
    std::cout << "\n";
  }
  return kExitOk;
}

VerbRun DeclareClasses(CLI::App& verbo) {
  // The parser keeps references into this struct and fills it after this function has returned.
  // The returned closure shares ownership, which keeps the struct alive until the verb has run.
  auto opcoes = std::make_shared<TOpcoesClasses>();
  DeclaraOpcoesServidor(verbo, opcoes->servidor, true);
  const auto filtro = [&verbo](const char* nome, std::optional<std::string>& valor,
                               const char* ajuda) {
    // The callback holds a reference to the member of the shared struct, not to a local, so it is
    // still valid at parse time. It runs only for an option that was given, which leaves the
    // others without a value.
    verbo.add_option_function<std::string>(
             nome, [&valor](const std::string& texto) { valor = texto; }, ajuda)
        ->type_name(N_("TEXT"));
  };
  filtro("--course", opcoes->curso, _("Only classes whose course holds TEXT"));
  filtro("--shift", opcoes->turno, _("Only classes of this shift"));
  filtro("--grade", opcoes->serie, _("Only classes of this grade"));
  filtro("--group", opcoes->grupo, _("Only classes of this group"));
  DeclareQuiet(verbo, opcoes->quieto, _("Print no warning lines"));
  return [opcoes] { return RunClasses(*opcoes); };
}

const VerbRegistration kClasses{{"classes",
                                 [] {
                                   // The usage text is built inside a lambda, so its translation
                                   // is looked up when the text is asked for and not while static
                                   // objects are being constructed.
                                   return platform::FormatText(
                                       _("classes {0} [--course TEXT] [--shift TEXT] "
                                         "[--grade TEXT] [--group TEXT] [-q|--quiet]"),
                                       _(kUsoServidor));
                                 },
                                 N_("List the classes the user may label, from the application "
                                    "server."),
                                 DeclareClasses, RecusaSenhaNaLinha}};

}  // namespace
}  // namespace rotulix::cli
#endif
