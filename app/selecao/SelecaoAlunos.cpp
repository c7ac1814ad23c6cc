#include "app/selecao/SelecaoAlunos.h"

#include <set>

#include "app/escola/ServicoEscola.h"
#include "remote/DataSets.h"

namespace rotulix::app {

TSelecaoAlunos::TSelecaoAlunos(TServicoEscola& escola)
    : FEscola(escola), FAlunosDaTurma(remote::datasets::cdsAlunosDaTurma, escola.Conexao()) {
  FAlunosDaTurma.SetOnFilterRecord([this](const remote::TRegistro& registro) {
    const auto rm = registro.FindField("RM");
    return !rm || !FSelecionados.ContemRM(rm->AsString());
  });
}

void TSelecaoAlunos::SetTurma(std::string idTurma, std::string descricao) {
  FIdTurma = std::move(idTurma);
  FDescricaoTurma = std::move(descricao);
}

void TSelecaoAlunos::SetDisciplina(std::string idDisciplina, std::string descricao) {
  FIdDisciplina = std::move(idDisciplina);
  FDescricaoDisciplina = std::move(descricao);
}

void TSelecaoAlunos::UsaListaLocal(const std::vector<TAlunoDaLista>& alunos) {
  constexpr auto kTexto = remote::TTipoDado::tdWideString;
  remote::TResultadoBusca registros{{{"RM", kTexto}, {"ALUNO", kTexto}, {"NUM_LINHA", kTexto}}, {}};
  registros.Linhas.reserve(alunos.size());
  for (const TAlunoDaLista& aluno : alunos) {
    registros.Linhas.push_back({aluno.RM, aluno.Nome, aluno.Linha});
  }
  FListaLocal = std::move(registros);
}

void TSelecaoAlunos::AtualizaQueryAlunosDaTurma() {
  if (!FIdTurma.empty() && !FIdDisciplina.empty()) {
    FAlunosDaTurma.Close();
    FAlunosDaTurma.AbreComRegistros(FListaLocal ? *FListaLocal
                                                : FEscola.Alunos(FIdTurma, FIdDisciplina));
    FTurmaDaLista = FDescricaoTurma;
    FDisciplinaDaLista = FDescricaoDisciplina;
    FAlunosDaTurma.SetFiltered(false);
    const bool semAlunos = FAlunosDaTurma.IsEmpty();
    FAlunosDaTurma.SetFiltered(!FSelecionados.Vazia());
    if (semAlunos && OnAviso) OnAviso(kNenhumAluno);
  }
  Notifica();
}

void TSelecaoAlunos::LimpaAlunosDaTurma() {
  if (!FAlunosDaTurma.Active()) return;
  FAlunosDaTurma.Close();
  Notifica();
}

void TSelecaoAlunos::AtualizaGradeAlunosDaTurma() {
  if (!FSelecionados.Vazia()) {
    FAlunosDaTurma.SetFiltered(false);
    FAlunosDaTurma.SetFiltered(true);
    Notifica();
  } else {
    AtualizaQueryAlunosDaTurma();
  }
}

void TSelecaoAlunos::AtualizaGradeSelecionados() {
  FSelecionados.Esvazia();
  Notifica();
}

bool TSelecaoAlunos::MostraAlgumaLinha() const {
  return FAlunosDaTurma.Active() && !FAlunosDaTurma.IsEmpty();
}

void TSelecaoAlunos::AdicionaAtual() {
  FSelecionados.Insere({FAlunosDaTurma.FieldByName("RM").AsString(),
                        FAlunosDaTurma.FieldByName("ALUNO").AsString(), FTurmaDaLista,
                        FDisciplinaDaLista, FAlunosDaTurma.FieldByName("NUM_LINHA").AsString()});
}

void TSelecaoAlunos::AdicionaSe(const std::function<bool(int recNo)>& teste) {
  if (!MostraAlgumaLinha()) return;
  FSelecionados.Esvazia();
  AtualizaQueryAlunosDaTurma();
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
    if (FAlunosDaTurma.Locate("RM", rm)) AdicionaAtual();
  }
  AtualizaGradeAlunosDaTurma();
}

void TSelecaoAlunos::RemoveUm(std::size_t linha) {
  if (FSelecionados.Vazia() || linha >= FSelecionados.Quantidade()) return;
  FSelecionados.Remove(linha);
  AtualizaGradeAlunosDaTurma();
}

void TSelecaoAlunos::RemoveTodos() {
  FSelecionados.Esvazia();
  AtualizaGradeSelecionados();
  AtualizaQueryAlunosDaTurma();
}

std::string TSelecaoAlunos::ContadorAlunosDaTurma() const {
  return TextoContador(FAlunosDaTurma.Active() ? FAlunosDaTurma.RecordCount() : 0);
}

std::string TSelecaoAlunos::ContadorSelecionados() const {
  return TextoContador(FSelecionados.Quantidade());
}

void TSelecaoAlunos::Notifica() {
  if (OnMudanca) OnMudanca();
}

}  // namespace rotulix::app
