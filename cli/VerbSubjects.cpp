#ifdef ROTULIX_HAVE_APP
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

namespace rotulix::cli {
namespace {

int RunSubjects(const std::vector<std::string>& args) {
  const TOpcoesServidorCli opcoes(args, {"--class", "--name"});
  const auto idTurma = remote::InteiroDosDigitosIniciais(opcoes.Obrigatoria("--class"));
  auto dataModulo = EntraNoServidor(opcoes);
  app::TServicoEscola escola(*dataModulo);
  const std::string turma = escola.ExigeTurma(std::to_string(idTurma));
  auto& conexao = escola.Conexao();
  remote::TClientDataSet cdsListaDisciplinaTurma(remote::datasets::cdsListaDisciplinaTurma,
                                                 conexao);
  remote::TSMRotulixClient proxy(conexao);
  const auto nome = opcoes.Opcao("--name");
  proxy.ListaDisciplinasTurmas(idTurma, nome ? "%" + *nome + "%" : "%");
  cdsListaDisciplinaTurma.Close();
  cdsListaDisciplinaTurma.Open();
  std::cout << "# Turma: " << platform::EscapeForTerminal(turma) << "\n"
            << "ID_DISCIPLINA\tdisciplina\n";
  for (cdsListaDisciplinaTurma.First(); !cdsListaDisciplinaTurma.Eof(); cdsListaDisciplinaTurma.Next()) {
    const auto campo = [&](const char* nome) {
      return platform::EscapeForTerminal(cdsListaDisciplinaTurma.FieldByName(nome).AsString());
    };
    std::cout << campo("ID_DISCIPLINA") << "\t" << campo("disciplina") << "\n";
  }
  return kExitOk;
}

const VerbRegistration kSubjects{{"subjects",
                                  std::string("subjects ") + kUsoServidor + " --class N [--name TEXT]",
                                  "List the subjects of a class, from the application server.", RunSubjects}};

}  // namespace
}  // namespace rotulix::cli
#endif
