// The school service against the real server: a class and subject chosen
// by their identifiers give their descriptions and students, what the
// signed-in user may not see is refused by name, the logo comes as the
// server keeps it, and a lost session reaches the caller as the error the
// window takes up by signing in again.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/escola/ServicoEscola.h"
#include "appserver/Logotipo.h"
#include "remote/DataModulo.h"
#include "remote/RemoteErrors.h"
#include "remote/SMRotulixClient.h"
#include "tests/app/TurmaPequena.h"
#include "tests/remote/support/Cliente.h"
#include "tests/remote/support/ServidorDeTeste.h"

namespace rotulix::test {
namespace {

// One column of every row of a fetch, in the server's order.
std::vector<std::string> ColunaDaBusca(const remote::TResultadoBusca& busca,
                                       const std::string& campo) {
  std::vector<std::string> valores;
  for (const remote::TLinha& linha : busca.Linhas) {
    valores.push_back(remote::TRegistro(busca.Campos, linha).FieldByName(campo).AsString());
  }
  return valores;
}

class ServicoEscolaTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    FServidor = std::make_unique<TServidorDeTeste>();
    AdicionaTurmaPequena(FServidor->Banco());
  }
  static void TearDownTestSuite() { FServidor.reset(); }

  static std::unique_ptr<TServidorDeTeste> FServidor;
};
std::unique_ptr<TServidorDeTeste> ServicoEscolaTest::FServidor;

TEST_F(ServicoEscolaTest, ClassAndSubjectGiveTheirDescriptionsAndStudents) {
  auto dataModulo = Entra(*FServidor, kSecretaria);
  app::TServicoEscola escola(*dataModulo);
  const std::string turma = std::to_string(kTurmaPequena);
  const std::string disciplina = std::to_string(kDisciplinaPequena);

  const app::TDescricoesDaTurma descricoes = escola.ExigeTurmaEDisciplina(turma, disciplina);
  EXPECT_EQ(descricoes.turma, kDescricaoTurmaPequena);
  EXPECT_EQ(descricoes.disciplina, kNomeDisciplinaPequena);
  EXPECT_TRUE(escola.TurmaEncontrada());
  EXPECT_EQ(escola.DescricaoDaTurma(), kDescricaoTurmaPequena);

  const remote::TResultadoBusca alunos = escola.Alunos(turma, disciplina);
  std::vector<std::string> rms, nomes, linhas;
  for (const TAlunoPequeno& aluno : kAlunosPequenos) {
    rms.push_back(aluno.rm);
    nomes.push_back(aluno.nome);
    linhas.push_back(std::to_string(aluno.numLinha));
  }
  EXPECT_EQ(ColunaDaBusca(alunos, "RM"), rms);
  EXPECT_EQ(ColunaDaBusca(alunos, "ALUNO"), nomes);
  EXPECT_EQ(ColunaDaBusca(alunos, "NUM_LINHA"), linhas);

  // Typed text is sent by its leading digits, as the window's edits do.
  EXPECT_EQ(escola.SelecionaTurma(turma + " B"), kDescricaoTurmaPequena);
  EXPECT_EQ(ColunaDaBusca(escola.Alunos(turma + "x", disciplina), "RM"), rms);

  // Forgetting the class (a new sign-in) leaves nothing chosen.
  escola.EsqueceTurma();
  EXPECT_FALSE(escola.TurmaEncontrada());
  EXPECT_EQ(escola.DescricaoDaTurma(), "");
}

// What the server does not know, or does not show the signed-in teacher,
// is refused with the identifier in the message; the window's selection
// gives an empty description instead.
TEST_F(ServicoEscolaTest, AnUnknownClassOrSubjectIsRefusedByName) {
  struct Caso {
    const char* nome;
    const TContaDeTeste& conta;
    std::string turma;
    std::string disciplina;
    std::string mensagem;
  };
  const Caso casos[] = {
      {"no such class", kSecretaria, "999", std::to_string(kDisciplinaPequena),
       "turma 999 não encontrada"},
      {"another teacher's class", kAna, "3", "1", "turma 3 não encontrada"},
      {"a subject the class does not have", kSecretaria, std::to_string(kTurmaPequena), "2",
       "disciplina 2 não encontrada na turma"},
      {"a class that is no number", kSecretaria, "turma", "1", "turma turma não encontrada"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    auto dataModulo = Entra(*FServidor, caso.conta);
    app::TServicoEscola escola(*dataModulo);
    try {
      escola.ExigeTurmaEDisciplina(caso.turma, caso.disciplina);
      ADD_FAILURE() << "the selection should be refused";
    } catch (const std::runtime_error& erro) {
      EXPECT_EQ(std::string(erro.what()), caso.mensagem);
    }
  }

  auto ana = Entra(*FServidor, kAna);
  app::TServicoEscola escola(*ana);
  EXPECT_EQ(escola.SelecionaTurma("3"), "");
  EXPECT_FALSE(escola.TurmaEncontrada());
  EXPECT_THROW(escola.ExigeTurma("3"), std::runtime_error);
  EXPECT_EQ(escola.ExigeTurma("1"), "1º A - Ensino Médio - Manhã");
  EXPECT_EQ(escola.NomeDoProfessor(kAna.Login), kAna.Nome);
}

TEST_F(ServicoEscolaTest, TheLogoIsTheServersJpegAndEmptyWithoutOne) {
  auto dataModulo = Entra(*FServidor, kJoao);
  EXPECT_EQ(app::TServicoEscola(*dataModulo).Logotipo(), appserver::LogotipoDemo());

  TServidorDeTeste semLogo;
  ExecutaNoBanco(semLogo.Banco(), "DELETE FROM logotipo");
  auto outro = Entra(semLogo, kJoao);
  EXPECT_EQ(app::TServicoEscola(*outro).Logotipo(), "");
}

// The window takes a lost session up by signing in again and repeating the
// call: the service lets the error through and works on after the sign-in.
TEST(ServicoEscola, ALostSessionReachesTheCallerAndTheCallWorksAfterSigningInAgain) {
  TServidorDeTeste servidor;
  auto dataModulo = Entra(servidor, kSecretaria);
  app::TServicoEscola escola(*dataModulo);
  ASSERT_EQ(escola.SelecionaTurma("1"), "1º A - Ensino Médio - Manhã");

  servidor.Para();
  servidor.Inicia();
  try {
    escola.SelecionaTurma("2");
    ADD_FAILURE() << "the call should fail without a session";
  } catch (const remote::ESessaoEncerrada&) {
  } catch (const remote::EConnectionError&) {
    // The old connection was found broken only by the call; the next
    // connect reaches the new server.
  }

  auto& conexao = dataModulo->SQLConexaoDataSnapQueltDrevik;
  conexao.SetConnected(true);
  remote::TSMRotulixClient proxy(conexao);
  ASSERT_FALSE(proxy.BuscaProfessor(kSecretaria.Login, kSecretaria.Senha).empty());
  proxy.RetornaID_PROFESSOR(kSecretaria.Login);
  EXPECT_EQ(escola.SelecionaTurma("2"), "1º B - Ensino Médio - Manhã");
}

}  // namespace
}  // namespace rotulix::test
