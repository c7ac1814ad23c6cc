#ifdef ROTULIX_HAVE_REMOTE
#include <iostream>

#include "cli/ServerSignIn.h"
#include "cli/VerbRegistry.h"
#include "platform/text/TerminalText.h"
#include "remote/ClientDataSet.h"
#include "remote/DataSets.h"
#include "remote/SMRotulixClient.h"

namespace rotulix::cli {
namespace {

// Like the class lookup: the course matches anywhere in its name, the
// other filters as typed; an absent filter matches everything.
int RunClasses(const std::vector<std::string>& args) {
  const TOpcoesServidorCli opcoes(args, {"--course", "--shift", "--grade", "--group"});
  auto dataModulo = EntraNoServidor(opcoes);
  auto& conexao = dataModulo->SQLConexaoDataSnapQueltDrevik;
  auto filtro = [&opcoes](const char* nome) { return opcoes.Opcao(nome).value_or("%"); };
  const auto curso = opcoes.Opcao("--course");
  remote::TClientDataSet cdsListaTurma(remote::datasets::cdsListaTurma, conexao);
  {
    conexao.SetConnected(true);
    remote::TSMRotulixClient proxy(conexao);
    proxy.ListaTurmas(curso ? "%" + *curso + "%" : "%", filtro("--shift"), filtro("--grade"),
                      filtro("--group"), dataModulo->IdProfessorComoTexto());
  }
  cdsListaTurma.Close();
  cdsListaTurma.Open();
  std::cout << "ID_TURMA\tperiodo\tcurso\tturno\tserie\tgrupo\tnome_professor\n";
  for (cdsListaTurma.First(); !cdsListaTurma.Eof(); cdsListaTurma.Next()) {
    const char* separador = "";
    for (const char* campo : {"ID_TURMA", "periodo", "curso", "turno", "serie", "grupo", "nome_professor"}) {
      std::cout << separador
                << platform::EscapeForTerminal(cdsListaTurma.FieldByName(campo).AsString());
      separador = "\t";
    }
    std::cout << "\n";
  }
  return kExitOk;
}

const VerbRegistration kClasses{{"classes",
                                 std::string("classes ") + kUsoServidor +
                                     " [--course TEXT] [--shift TEXT] [--grade TEXT] [--group TEXT]",
                                 "List the classes the user may label, from the application server.",
                                 RunClasses}};

}  // namespace
}  // namespace rotulix::cli
#endif
