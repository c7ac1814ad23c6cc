/*
 * Checks the client's data set over rows fetched from a running server: moving through records,
 * finding fields, locating a value and filtering. The fixture signs in, selects a class, opens the
 * data set and keeps the registration numbers in their order, and the tests compare against that
 * list. Record numbers start at 1 and the list at 0, so record n is FRms[n - 1].
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "remote/ClientDataSet.h"
#include "remote/DataSets.h"
#include "remote/RemoteErrors.h"
#include "remote/SMRotulixClient.h"
#include "tests/remote/support/Cliente.h"
#include "tests/remote/support/PorBackend.h"

namespace rotulix::test {
namespace {

using remote::TClientDataSet;
namespace ds = remote::datasets;

// The students of class 1, subject 2 (40 rows, one RM with an apostrophe),
// through a real fetch.
class ClientDataSetTest : public TPorBackend {
 protected:
  void SetUp() override {
    FDataModulo = Entra(FServidor, kAna);
    FAlunos = std::make_unique<TClientDataSet>(ds::cdsAlunosDaTurma, FDataModulo->SQLConexaoDataSnapQueltDrevik);
    // This call selects the class on the connection and Reabre then fetches its rows, so it has to
    // come first and use the same connection as the data set.
    remote::TSMRotulixClient(FDataModulo->SQLConexaoDataSnapQueltDrevik).AlunosDaTurma(1, 2);
    FRms = Reabre(*FAlunos, "RM");
    // The tests index the list up to FRms[39], so a shorter one must stop here, before a test body
    // runs.
    ASSERT_EQ(FRms.size(), 40u);
  }

  // The order of these members matters: they are destroyed from last to first, so the data set
  // goes before the connection it was built on, and the connection before the server.
  TServidorDeTeste FServidor{Opcoes()};
  std::unique_ptr<remote::TDataModulo> FDataModulo;
  std::unique_ptr<TClientDataSet> FAlunos;
  std::vector<std::string> FRms;
};

TEST_P(ClientDataSetTest, NavigationAndRecordNumbers) {
  auto& alunos = *FAlunos;
  alunos.First();
  EXPECT_TRUE(alunos.Bof());
  EXPECT_FALSE(alunos.Eof());
  EXPECT_EQ(alunos.RecNo(), 1);
  alunos.Next();
  alunos.Next();
  EXPECT_EQ(alunos.RecNo(), 3);
  EXPECT_EQ(alunos.FieldByName("RM").AsString(), FRms[2]);
  alunos.Prior();
  EXPECT_EQ(alunos.RecNo(), 2);
  alunos.Last();
  EXPECT_EQ(alunos.RecNo(), 40);
  // Moving past the last record only turns Eof on; the record number stays at 40.
  alunos.Next();
  EXPECT_TRUE(alunos.Eof());
  EXPECT_EQ(alunos.RecNo(), 40);
  alunos.SetRecNo(17);
  EXPECT_EQ(alunos.FieldByName("rm").AsString(), FRms[16]);
  EXPECT_EQ(alunos.FieldByName("Num_Linha").AsInteger(), 17);

  // A closed data set counts as empty, with record number 0 and Eof true. FindField then answers
  // with nothing, while FieldByName throws.
  alunos.Close();
  EXPECT_FALSE(alunos.Active());
  EXPECT_EQ(alunos.RecordCount(), 0);
  EXPECT_EQ(alunos.RecNo(), 0);
  EXPECT_TRUE(alunos.Eof());
  EXPECT_FALSE(alunos.FindField("RM").has_value());
  EXPECT_THROW(alunos.FieldByName("RM"), remote::EDatabaseError);
}

TEST_P(ClientDataSetTest, FieldsAreFoundWithoutRegardToCaseAndMissingOnesGiveNothing) {
  for (const char* nome : {"RM", "rm", "Rm", "ALUNO", "aluno", "NUM_LINHA", "num_linha"}) {
    EXPECT_TRUE(FAlunos->FindField(nome).has_value()) << nome;
  }
  EXPECT_FALSE(FAlunos->FindField("NOME").has_value());
  EXPECT_THROW(FAlunos->FieldByName("NOME"), remote::EDatabaseError);
  // Text that is not a whole number cannot be read as an integer.
  EXPECT_THROW(FAlunos->FieldByName("ALUNO").AsInteger(), remote::EDatabaseError);
}

TEST_P(ClientDataSetTest, TheRegistrationNumberWithAnApostropheIsFoundAndFiltered) {
  const std::string comAspas = "2024'0107";
  ASSERT_EQ(std::ranges::count(FRms, comAspas), 1);
  ASSERT_TRUE(FAlunos->Locate("RM", comAspas));
  const int posicao = FAlunos->RecNo();
  EXPECT_EQ(FRms[posicao - 1], comAspas);
  // The value is compared as plain text, so an apostrophe doubled as in SQL matches nothing.
  EXPECT_FALSE(FAlunos->Locate("RM", "2024''0107"));

  // The selection lists hide the selected students with the filter hook.
  const std::set<std::string> selecionados{comAspas, FRms[0], FRms[39]};
  FAlunos->SetOnFilterRecord([&selecionados](const remote::TRegistro& registro) {
    return !selecionados.contains(registro.FieldByName("RM").AsString());
  });
  FAlunos->SetFiltered(true);
  EXPECT_EQ(FAlunos->RecordCount(), 37);
  const auto visiveis = Coluna(*FAlunos, "RM");
  std::vector<std::string> esperados;
  std::ranges::copy_if(FRms, std::back_inserter(esperados),
                       [&selecionados](const std::string& rm) { return !selecionados.contains(rm); });
  EXPECT_EQ(visiveis, esperados);
  // Locate searches only the visible records.
  EXPECT_FALSE(FAlunos->Locate("RM", comAspas));
  // The grids read visible records by number without moving the current one.
  FAlunos->SetRecNo(5);
  // Numbers count visible records here, so 37 is the last, and 0 and 38 below are out of range.
  for (int recNo : {1, 20, 37}) {
    EXPECT_EQ(FAlunos->Registro(recNo).FieldByName("RM").AsString(), esperados[recNo - 1]);
  }
  EXPECT_EQ(FAlunos->RecNo(), 5);
  EXPECT_THROW(FAlunos->Registro(0), remote::EDatabaseError);
  EXPECT_THROW(FAlunos->Registro(38), remote::EDatabaseError);

  FAlunos->SetFiltered(false);
  EXPECT_EQ(FAlunos->RecordCount(), 40);
  // Reopening keeps the filter switch; the caller turns it off as the lists do.
  FAlunos->SetFiltered(true);
  EXPECT_EQ(Reabre(*FAlunos, "RM").size(), 37u);
}

TEST_P(ClientDataSetTest, FilteringKeepsTheCurrentRecordWhenItStaysVisible) {
  FAlunos->SetRecNo(10);
  const auto atual = FAlunos->FieldByName("RM").AsString();
  const auto escondido = FRms[0];
  FAlunos->SetOnFilterRecord(
      [&escondido](const remote::TRegistro& registro) { return registro.FieldByName("RM").AsString() != escondido; });
  FAlunos->SetFiltered(true);
  EXPECT_EQ(FAlunos->FieldByName("RM").AsString(), atual);
  // The hidden student was record 1, before the current one, so the same student moves from number
  // 10 to 9.
  EXPECT_EQ(FAlunos->RecNo(), 9);
}

ROTULIX_EM_CADA_BACKEND(ClientDataSetTest);

}  // namespace
}  // namespace rotulix::test
