/*
 * Moves students between a data set holding one class's list and a table of selected rows.
 * Operations change the table or the list first, then renew the filter and call Notifica, so a
 * listener sees both lists settled. The filter looks each RM up in FSelecionados, so it must be
 * applied again after that table changes. BuscaAlunos supplies the rows from FEscola or
 * FListaLocal, and added rows carry the class and subject stored when the list was loaded.
 */
#include "app/selecao/SelecaoAlunos.h"

#include "app/escola/ServicoEscola.h"
#include "remote/DataSets.h"

namespace rotulix::app {

TSelecaoAlunos::TSelecaoAlunos(TServicoEscola& escola)
    : FEscola(escola), FAlunosDaTurma(remote::datasets::cdsAlunosDaTurma, escola.Conexao()) {
  // The filter captures this, so it reads the live selection and not a copy. A row without an RM
  // field stays visible, since there is nothing to match it by.
  FAlunosDaTurma.SetOnFilterRecord([this](const remote::TRegistro& registro) {
    const auto rm = registro.FindField("RM");
    return !rm || !FSelecionados.ContemRM(rm->AsString());
  });
}

// Only stores the values; the list is loaded later by AtualizaQueryAlunosDaTurma, once class and
// subject are both set.
void TSelecaoAlunos::SetTurma(std::string idTurma, std::optional<std::string> descricao) {
  FIdTurma = std::move(idTurma);
  FDescricaoTurma = std::move(descricao);
}

void TSelecaoAlunos::SetDisciplina(std::string idDisciplina, std::optional<std::string> descricao) {
  FIdDisciplina = std::move(idDisciplina);
  FDescricaoDisciplina = std::move(descricao);
}

void TSelecaoAlunos::UsaListaLocal(const std::vector<TAlunoDaLista>& alunos) {
  constexpr auto kTexto = remote::TTipoDado::tdWideString;
  // The columns have the names AdicionaAtual reads, so rows from a file go through the same code
  // as the server's.
  remote::TResultadoBusca registros{{{"RM", kTexto}, {"ALUNO", kTexto}, {"NUM_LINHA", kTexto}}, {}};
  registros.Linhas.reserve(alunos.size());
  for (const TAlunoDaLista& aluno : alunos) {
    registros.Linhas.push_back({aluno.RM, aluno.Nome, aluno.Linha});
  }
  FListaLocal = std::move(registros);
}

remote::TResultadoBusca TSelecaoAlunos::BuscaAlunos(const std::string& idTurma,
                                                    const std::string& idDisciplina) {
  // The local list is copied, because CarregaLista consumes what it receives and later loads need
  // the rows again. Both identifiers are ignored in that case.
  return FListaLocal ? *FListaLocal : FEscola.Alunos(idTurma, idDisciplina);
}

// Replaces the left list by rows the server has already given.
void TSelecaoAlunos::CarregaLista(remote::TResultadoBusca registros) {
  FAlunosDaTurma.Close();
  FAlunosDaTurma.AbreComRegistros(std::move(registros));
  FAlunosDaTurma.SetFiltered(!FSelecionados.Vazia());
}

void TSelecaoAlunos::AtualizaQueryAlunosDaTurma() {
  if (FIdTurma.empty() || FIdDisciplina.empty() || !FDescricaoTurma || !FDescricaoDisciplina) {
    LimpaAlunosDaTurma();
    return;
  }
  remote::TResultadoBusca registros = BuscaAlunos(FIdTurma, FIdDisciplina);
  // Read now, because the next line moves the rows away.
  const bool semAlunos = registros.Linhas.empty();
  CarregaLista(std::move(registros));
  // A file's rows name no class of the server.
  FIdTurmaDaLista = FListaLocal ? std::string() : FIdTurma;
  FIdDisciplinaDaLista = FListaLocal ? std::string() : FIdDisciplina;
  FTurmaDaLista = *FDescricaoTurma;
  FDisciplinaDaLista = *FDescricaoDisciplina;
  Notifica();
  if (semAlunos && OnAviso) OnAviso(kNenhumAluno);
}

void TSelecaoAlunos::LimpaAlunosDaTurma() {
  // A list already closed returns early, so repeated calls do not raise OnMudanca again.
  if (!FAlunosDaTurma.Active()) return;
  FAlunosDaTurma.Close();
  Notifica();
}

void TSelecaoAlunos::AtualizaGradeAlunosDaTurma() {
  if (FAlunosDaTurma.Active()) {
    // The flag passes through false so that a filter already on is set anew against the changed
    // selection.
    FAlunosDaTurma.SetFiltered(false);
    FAlunosDaTurma.SetFiltered(!FSelecionados.Vazia());
  }
  Notifica();
}

void TSelecaoAlunos::AtualizaGradeSelecionados() {
  FSelecionados.Esvazia();
  AtualizaGradeAlunosDaTurma();
}

bool TSelecaoAlunos::MostraAlgumaLinha() const {
  return FAlunosDaTurma.Active() && !FAlunosDaTurma.IsEmpty();
}

void TSelecaoAlunos::AdicionaAtual() {
  // Needs the data set to stand on a row. Callers check the RM first, because Insere does not look
  // for duplicates.
  FSelecionados.Insere({FAlunosDaTurma.FieldByName("RM").AsString(),
                        FAlunosDaTurma.FieldByName("ALUNO").AsString(), FTurmaDaLista,
                        FDisciplinaDaLista, FAlunosDaTurma.FieldByName("NUM_LINHA").AsString(),
                        FIdTurmaDaLista, FIdDisciplinaDaLista});
}

void TSelecaoAlunos::AdicionaSe(const std::function<bool(int recNo)>& teste) {
  if (!MostraAlgumaLinha()) return;
  // The server answers before anything changes.
  CarregaLista(BuscaAlunos(FIdTurmaDaLista, FIdDisciplinaDaLista));
  // Positions are those of the server's order, selected students included.
  FAlunosDaTurma.SetFiltered(false);
  // With the filter off, rows added during the walk do not drop out of it and shift the positions.
  // For A, B, C, D with B already selected, AdicionaImpares tests positions 1 and 3 and adds A and
  // C; if B were hidden, it would add A and D.
  for (FAlunosDaTurma.First(); !FAlunosDaTurma.Eof(); FAlunosDaTurma.Next()) {
    const std::string rm = FAlunosDaTurma.FieldByName("RM").AsString();
    if (!FSelecionados.ContemRM(rm) && teste(FAlunosDaTurma.RecNo())) AdicionaAtual();
  }
  AtualizaGradeAlunosDaTurma();
}

void TSelecaoAlunos::AdicionaTodos() {
  AdicionaSe([](int) { return true; });
}

void TSelecaoAlunos::AdicionaImpares() {
  AdicionaSe([](int recNo) { return recNo % 2 == 1; });
}

void TSelecaoAlunos::AdicionaPares() {
  AdicionaSe([](int recNo) { return recNo % 2 == 0; });
}

void TSelecaoAlunos::AdicionaUm() {
  if (!MostraAlgumaLinha() || FAlunosDaTurma.Eof()) return;
  if (!FSelecionados.ContemRM(FAlunosDaTurma.FieldByName("RM").AsString())) AdicionaAtual();
  AtualizaGradeAlunosDaTurma();
}

void TSelecaoAlunos::AdicionaMarcados(const std::vector<std::string>& rms) {
  if (!MostraAlgumaLinha()) return;
  for (const std::string& rm : rms) {
    // Locate moves the current row to the match, which is the row AdicionaAtual then reads. An RM
    // already selected or not found is passed over.
    if (!FSelecionados.ContemRM(rm) && FAlunosDaTurma.Locate("RM", rm)) AdicionaAtual();
  }
  AtualizaGradeAlunosDaTurma();
}

void TSelecaoAlunos::RemoveUm(std::size_t linha) {
  // A position outside the table is ignored, without a notification.
  if (FSelecionados.Vazia() || linha >= FSelecionados.Quantidade()) return;
  FSelecionados.Remove(linha);
  AtualizaGradeAlunosDaTurma();
}

void TSelecaoAlunos::RemoveTodos() {
  AtualizaGradeSelecionados();
}

std::string TSelecaoAlunos::ContadorAlunosDaTurma() const {
  return TextoContador(FAlunosDaTurma.Active() ? FAlunosDaTurma.RecordCount() : 0);
}

std::string TSelecaoAlunos::ContadorSelecionados() const {
  return TextoContador(FSelecionados.Quantidade());
}

void TSelecaoAlunos::Notifica() {
  // The callback is optional, and calling an empty std::function would throw.
  if (OnMudanca) OnMudanca();
}

}  // namespace rotulix::app
