// The selection lists over a five-student class of the real server: the
// add-all family, add one and marked, remove one and all, the counters, and
// the selected table's name order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "app/escola/ServicoEscola.h"
#include "app/selecao/OrdemAlfabetica.h"
#include "app/selecao/SelecaoAlunos.h"
#include "remote/DataModulo.h"
#include "tests/app/TurmaPequena.h"
#include "tests/remote/support/Cliente.h"
#include "tests/remote/support/ServidorDeTeste.h"

namespace rotulix::test {
namespace {

std::vector<std::string> RMs(const app::TTabelaSelecionados& tabela) {
  std::vector<std::string> rms;
  for (const auto& aluno : tabela.Linhas()) rms.push_back(aluno.RM);
  return rms;
}

class SelecaoAlunosTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    FServidor = std::make_unique<TServidorDeTeste>();
    AdicionaTurmaPequena(FServidor->Banco());
  }
  static void TearDownTestSuite() { FServidor.reset(); }

  void SetUp() override {
    FDataModulo = Entra(*FServidor, kSecretaria);
    FEscola = std::make_unique<app::TServicoEscola>(*FDataModulo);
    FSelecao = std::make_unique<app::TSelecaoAlunos>(*FEscola);
    FSelecao->OnAviso = [this](const std::string& aviso) { FAvisos.push_back(aviso); };
    FSelecao->SetTurma(std::to_string(kTurmaPequena), kDescricaoTurmaPequena);
    FSelecao->SetDisciplina(std::to_string(kDisciplinaPequena), kNomeDisciplinaPequena);
    FSelecao->AtualizaQueryAlunosDaTurma();
  }

  std::vector<std::string> Esquerda() { return Coluna(FSelecao->AlunosDaTurma(), "RM"); }

  static std::unique_ptr<TServidorDeTeste> FServidor;
  std::unique_ptr<remote::TDataModulo> FDataModulo;
  std::unique_ptr<app::TServicoEscola> FEscola;
  std::unique_ptr<app::TSelecaoAlunos> FSelecao;
  std::vector<std::string> FAvisos;
};
std::unique_ptr<TServidorDeTeste> SelecaoAlunosTest::FServidor;

TEST_F(SelecaoAlunosTest, OddThenEvenAddToTheSelection) {
  FSelecao->AdicionaImpares();
  // Rows 1, 3 and 5 of the server's order, shown by name.
  EXPECT_EQ(RMs(FSelecao->Selecionados()), (std::vector<std::string>{"5005", "O'5003", "5001"}));
  EXPECT_EQ(Esquerda(), (std::vector<std::string>{"5002", "5004"}));
  EXPECT_EQ(FSelecao->ContadorAlunosDaTurma(), "2 Aluno(s)");
  EXPECT_EQ(FSelecao->ContadorSelecionados(), "3 Aluno(s)");

  // Rows 2 and 4 join the three: positions are the server's, not the
  // filtered list's.
  FSelecao->AdicionaPares();
  EXPECT_EQ(RMs(FSelecao->Selecionados()),
            (std::vector<std::string>{"5005", "5004", "5002", "O'5003", "5001"}));
  EXPECT_TRUE(Esquerda().empty());
}

// A reload that fails changes neither list.
TEST_F(SelecaoAlunosTest, AFailedReloadKeepsBothLists) {
  FSelecao->AdicionaImpares();
  FServidor->Para();
  EXPECT_ANY_THROW(FSelecao->AdicionaTodos());
  EXPECT_ANY_THROW(FSelecao->AtualizaQueryAlunosDaTurma());
  FServidor->Inicia();
  EXPECT_EQ(RMs(FSelecao->Selecionados()), (std::vector<std::string>{"5005", "O'5003", "5001"}));
  EXPECT_EQ(Esquerda(), (std::vector<std::string>{"5002", "5004"}));
}

TEST_F(SelecaoAlunosTest, AddAllTwiceDoesNothingTheSecondTime) {
  FSelecao->AdicionaTodos();
  EXPECT_EQ(FSelecao->Selecionados().Quantidade(), 5u);
  EXPECT_EQ(FSelecao->ContadorAlunosDaTurma(), "0 Aluno");
  const auto antes = RMs(FSelecao->Selecionados());
  FSelecao->AdicionaTodos();
  FSelecao->AdicionaImpares();
  EXPECT_EQ(RMs(FSelecao->Selecionados()), antes);
  EXPECT_TRUE(FAvisos.empty());
}

TEST_F(SelecaoAlunosTest, NamesAreOrderedAsAPortugueseReaderExpects) {
  FSelecao->AdicionaTodos();
  std::vector<std::string> nomes;
  for (const auto& aluno : FSelecao->Selecionados().Linhas()) nomes.push_back(aluno.Nome);
  // Accents and case do not move a name; the raw text breaks the tie.
  EXPECT_EQ(nomes, (std::vector<std::string>{"Alvaro Souza", "Álvaro Souza", "álvaro Souza",
                                             "Ana Lima", "Bruno Dias"}));
  const auto& primeiro = FSelecao->Selecionados().Linha(0);
  EXPECT_EQ(primeiro.turma, kDescricaoTurmaPequena);
  EXPECT_EQ(primeiro.disciplina, kNomeDisciplinaPequena);
  EXPECT_EQ(primeiro.num_linha, "5");
}

TEST_F(SelecaoAlunosTest, RemoveOneReappearsOnTheLeftAndRemoveAllReloads) {
  FSelecao->AdicionaTodos();
  FSelecao->RemoveUm(0);  // Alvaro Souza, 5005
  EXPECT_EQ(Esquerda(), std::vector<std::string>{"5005"});
  EXPECT_EQ(FSelecao->ContadorAlunosDaTurma(), "1 Aluno(s)");
  EXPECT_EQ(FSelecao->ContadorSelecionados(), "4 Aluno(s)");
  FSelecao->RemoveTodos();
  EXPECT_EQ(FSelecao->ContadorSelecionados(), "0 Aluno");
  EXPECT_EQ(Esquerda().size(), 5u);
}

TEST_F(SelecaoAlunosTest, AddOneAndAddMarked) {
  FSelecao->AlunosDaTurma().Locate("RM", "O'5003");
  FSelecao->AdicionaUm();
  EXPECT_EQ(RMs(FSelecao->Selecionados()), std::vector<std::string>{"O'5003"});
  FSelecao->AdicionaMarcados({"5004", "5001"});
  EXPECT_EQ(RMs(FSelecao->Selecionados()), (std::vector<std::string>{"5004", "O'5003", "5001"}));
  EXPECT_EQ(Esquerda(), (std::vector<std::string>{"5002", "5005"}));

  // Loading the list again (the subject chosen again) keeps the selected
  // students hidden: marking one of them adds nobody a second time.
  FSelecao->AtualizaQueryAlunosDaTurma();
  EXPECT_EQ(Esquerda(), (std::vector<std::string>{"5002", "5005"}));
  FSelecao->AdicionaMarcados({"5001"});
  EXPECT_EQ(FSelecao->Selecionados().Quantidade(), 3u);
}

// A row carries the class and subject the left list was loaded under, not
// texts set since (a class typed but not yet loaded); a list that no longer
// belongs to what is shown is emptied, and nobody can be added from it.
TEST_F(SelecaoAlunosTest, RowsCarryTheClassTheListWasLoadedFor) {
  FSelecao->SetTurma("910", "outra turma, ainda não carregada");
  FSelecao->AlunosDaTurma().Locate("RM", "5001");
  FSelecao->AdicionaUm();
  ASSERT_EQ(FSelecao->Selecionados().Quantidade(), 1u);
  EXPECT_EQ(FSelecao->Selecionados().Linha(0).turma, kDescricaoTurmaPequena);
  EXPECT_EQ(FSelecao->Selecionados().Linha(0).disciplina, kNomeDisciplinaPequena);
  FSelecao->LimpaAlunosDaTurma();
  EXPECT_TRUE(Esquerda().empty());
  FSelecao->AdicionaUm();
  FSelecao->AdicionaTodos();
  FSelecao->AdicionaMarcados({"5002"});
  EXPECT_EQ(FSelecao->Selecionados().Quantidade(), 1u);
}

// The class list road: rows from a file, in the file's order, labelled with
// the texts given; the pairs of a mixed selection, in the table's order
// (álvaro Souza first).
TEST_F(SelecaoAlunosTest, ALocalListAndTheClassesOfASelection) {
  FSelecao->AdicionaMarcados({"5001", "5002"});
  FSelecao->UsaListaLocal({{"7001", "Zélia Campos", "1"}, {"7002", "Artur Lima", ""}});
  FSelecao->SetTurma("CSV", "7º ano A");
  FSelecao->SetDisciplina("CSV", "Artes");
  FSelecao->AtualizaQueryAlunosDaTurma();
  EXPECT_EQ(Esquerda(), (std::vector<std::string>{"7001", "7002"}));
  FSelecao->AdicionaMarcados({"7002"});
  const auto pares = app::TurmasEDisciplinas(FSelecao->Selecionados());
  const std::vector<app::TTurmaEDisciplina> esperados = {
      {kDescricaoTurmaPequena, kNomeDisciplinaPequena, 2}, {"7º ano A", "Artes", 1}};
  EXPECT_EQ(pares, esperados);
  const std::string pergunta = app::TextoTurmasMisturadas(pares);
  EXPECT_NE(pergunta.find("- Turma: 7º ano A, Disciplina: Artes (1 Aluno(s))"), std::string::npos)
      << pergunta;
}

TEST_F(SelecaoAlunosTest, AClassWithoutStudentsWarns) {
  FSelecao->SetDisciplina("424242", "nenhuma");
  FSelecao->AtualizaQueryAlunosDaTurma();
  EXPECT_EQ(FAvisos, std::vector<std::string>{app::TSelecaoAlunos::kNenhumAluno});
  EXPECT_EQ(FSelecao->ContadorAlunosDaTurma(), "0 Aluno");
  FSelecao->AdicionaTodos();
  EXPECT_TRUE(FSelecao->Selecionados().Vazia());
}

// The selected table in reading order whatever the encoding of an accent,
// and in one order, whatever the order of insertion, for names with
// malformed bytes too.
TEST(OrdemAlfabeticaTest, TheTableOrdersEquivalentFormsTogetherAndBrokenNamesDeterministically) {
  const auto ordem = [](const std::vector<std::string>& nomes) {
    app::TTabelaSelecionados tabela;
    for (const std::string& nome : nomes) tabela.Insere({"1", nome, "", "", ""});
    std::vector<std::string> lidos;
    for (const auto& aluno : tabela.Linhas()) lidos.push_back(aluno.Nome);
    return lidos;
  };
  const std::string dias = "\xC3\x81lvaro Dias";       // Á precomposed
  const std::string duarte = "A\xCC\x81lvaro Duarte";  // A and a combining acute
  EXPECT_EQ(ordem({"Bruno", duarte, "Ana Lima", dias, "Alberto"}),
            (std::vector<std::string>{"Alberto", dias, duarte, "Ana Lima", "Bruno"}));

  const std::string precomposto = "\xC3\x81lvaro";
  const std::string combinado = "A\xCC\x81lvaro";
  const std::vector<std::string> nomes = {"Ana \xFF", "Bruno",   "Ana \xFE", precomposto,
                                          "\xC3",     combinado, "Ana"};
  std::vector<std::string> permutacao = nomes;
  std::sort(permutacao.begin(), permutacao.end());
  const std::vector<std::string> esperada = ordem(permutacao);
  do {
    ASSERT_EQ(ordem(permutacao), esperada);
  } while (std::next_permutation(permutacao.begin(), permutacao.end()));
  // The two spellings of Álvaro stand side by side, before Ana.
  const auto onde = [&](const std::string& nome) {
    return std::find(esperada.begin(), esperada.end(), nome) - esperada.begin();
  };
  EXPECT_EQ(std::abs(onde(precomposto) - onde(combinado)), 1);
  EXPECT_LT(onde(combinado), onde("Ana"));
  EXPECT_LT(onde(precomposto), onde("Ana"));
}

TEST(OrdemAlfabeticaTest, KeysAndCuts) {
  const std::pair<const char*, const char*> chaves[] = {{"Álvaro", "alvaro"},
                                                        {"JOÃO", "joao"},
                                                        {"Conceição", "conceicao"},
                                                        {"Łukasz", "lukasz"},
                                                        {"Ærø", "aero"},
                                                        {"日本", "日本"},
                                                        {"\xff", "\uFFFD"},
                                                        {"A\xCC\x81lvaro", "alvaro"}};
  for (const auto& [texto, chave] : chaves) EXPECT_EQ(app::ChaveAlfabetica(texto), chave) << texto;
  EXPECT_TRUE(app::VemAntesAlfabeticamente("Álvaro", "Bruno"));
  EXPECT_TRUE(app::VemAntesAlfabeticamente("Alvaro", "Álvaro"));
  EXPECT_EQ(app::CortaCaracteres("Conceição", 7), "Conceiç");
  app::TTabelaSelecionados tabela;
  tabela.Insere({std::string(15, '1'), "Nome", "", "", ""});
  EXPECT_EQ(tabela.Linha(0).RM, std::string(10, '1'));
}

}  // namespace
}  // namespace rotulix::test
