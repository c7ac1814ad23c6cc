/*
 * Lists the subjects of one class as tab-separated id and name, optionally narrowed by a name
 * pattern. RunSubjects signs in, selects the class on the server and fetches it, then asks for its
 * subjects and fetches those. Each data set is reopened after the proxy call that picks its rows.
 */
#ifdef ROTULIX_HAVE_REMOTE
#include <iostream>
#include <stdexcept>

#include "cli/ServerSignIn.h"
#include "cli/VerbRegistry.h"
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
  auto& conexao = dataModulo->SQLConexaoDataSnapQueltDrevik;
  remote::TClientDataSet cdsTurma(remote::datasets::cdsTurma, conexao);
  remote::TClientDataSet cdsListaDisciplinaTurma(remote::datasets::cdsListaDisciplinaTurma, conexao);
  conexao.SetConnected(true);
  remote::TSMRotulixClient proxy(conexao);
  proxy.SelecionaTurma(idTurma, dataModulo->IdProfessorComoTexto());
  cdsTurma.Close();
  cdsTurma.Open();
  // Checked before the subjects are requested, so an unknown class is an error and not an empty
  // list. A known class without matching subjects still prints both heading lines and returns
  // kExitOk.
  if (cdsTurma.IsEmpty()) throw std::runtime_error("turma " + std::to_string(idTurma) + " não encontrada");
  const auto nome = opcoes.Opcao("--name");
  // The name is wrapped in "%", the wildcard of SQL LIKE: --name Art sends "%Art%", and without
  // the option a lone "%" is sent.
  proxy.ListaDisciplinasTurmas(idTurma, nome ? "%" + *nome + "%" : "%");
  cdsListaDisciplinaTurma.Close();
  cdsListaDisciplinaTurma.Open();
  std::cout << "# Turma: " << cdsTurma.FieldByName("descricao2").AsString() << "\n"
            << "ID_DISCIPLINA\tdisciplina\n";
  for (cdsListaDisciplinaTurma.First(); !cdsListaDisciplinaTurma.Eof(); cdsListaDisciplinaTurma.Next()) {
    std::cout << cdsListaDisciplinaTurma.FieldByName("ID_DISCIPLINA").AsString() << "\t"
              << cdsListaDisciplinaTurma.FieldByName("disciplina").AsString() << "\n";
  }
  return kExitOk;
}

const VerbRegistration kSubjects{{"subjects",
                                  std::string("subjects ") + kUsoServidor + " --class N [--name TEXT]",
                                  "List the subjects of a class, from the application server.", RunSubjects}};

}  // namespace
}  // namespace rotulix::cli
#endif
