/*
 * Asks the school's server about classes, subjects, students and the teacher over the data
 * module's one connection. Selecting takes two steps: a short-lived proxy tells the server which
 * class or subject is meant, then a data set is opened to fetch what that selection yields, so the
 * steps cannot change places. The last class and subject fetched stay in cdsTurma and
 * cdsDisciplinasTurmas, which the description getters and the found checks read. The Exige methods
 * turn an empty answer into an exception, while DescricoesDe works on data sets of its own.
 */
#include "app/escola/ServicoEscola.h"

#include <algorithm>
#include <stdexcept>

#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"
#include "remote/DataModulo.h"
#include "remote/DataSets.h"
#include "remote/DigitosIniciais.h"
#include "remote/LogotipoDoServidor.h"
#include "remote/SMRotulixClient.h"

namespace rotulix::app {

namespace {

// A field the data set lacks and a null value both come out as an empty text, so an empty result
// alone does not prove that no row was found.
std::string TextoDoCampo(const remote::TClientDataSet& dataSet, const char* campo) {
  const auto valor = dataSet.FindField(campo);
  return valor && !valor->IsNull() ? valor->AsString() : std::string();
}

// Closing drops the rows of the earlier selection; Open then fetches for the one the server has
// just been told of.
void Reabre(remote::TClientDataSet& dataSet) {
  dataSet.Close();
  dataSet.Open();
}

}  // namespace

bool CodigoNumerico(std::string_view texto) {
  // At most nine digits pass: 999999999 fits a 32-bit int, while ten digits may not (2147483648 is
  // already one too many).
  constexpr std::size_t kMaisDigitosQueUmInteiro = 10;
  return !texto.empty() && texto.size() < kMaisDigitosQueUmInteiro &&
         std::all_of(texto.begin(), texto.end(), [](char c) { return c >= '0' && c <= '9'; });
}

TServicoEscola::TServicoEscola(remote::TDataModulo& dataModulo)
    : FDataModulo(dataModulo),
      cdsTurma(remote::datasets::cdsTurma, dataModulo.SQLConexaoDataSnapQueltDrevik),
      cdsDisciplinasTurmas(remote::datasets::cdsDisciplinasTurmas,
                           dataModulo.SQLConexaoDataSnapQueltDrevik) {}

remote::TConexaoServidor& TServicoEscola::Conexao() {
  return FDataModulo.SQLConexaoDataSnapQueltDrevik;
}

// Leaves cdsDisciplinasTurmas as it is, so NomeDaDisciplina goes on answering for the subject
// selected before until SelecionaDisciplina runs again.
std::string TServicoEscola::SelecionaTurma(const std::string& idTurma) {
  Conexao().SetConnected(true);
  {
    remote::TSMRotulixClient proxy(Conexao());
    proxy.SelecionaTurma(remote::InteiroDosDigitosIniciais(idTurma),
                         FDataModulo.IdProfessorComoTexto());
  }
  Reabre(cdsTurma);
  return DescricaoDaTurma();
}

std::string TServicoEscola::SelecionaDisciplina(const std::string& idTurma,
                                                const std::string& idDisciplina) {
  Conexao().SetConnected(true);
  {
    remote::TSMRotulixClient proxy(Conexao());
    proxy.SelecionaDisciplinaTurma(remote::InteiroDosDigitosIniciais(idTurma),
                                   remote::InteiroDosDigitosIniciais(idDisciplina));
  }
  Reabre(cdsDisciplinasTurmas);
  return NomeDaDisciplina();
}

std::string TServicoEscola::DescricaoDaTurma() const {
  return TextoDoCampo(cdsTurma, "descricao2");
}

std::string TServicoEscola::NomeDaDisciplina() const {
  return TextoDoCampo(cdsDisciplinasTurmas, "disciplina");
}

std::string TServicoEscola::ExigeTurma(const std::string& idTurma) {
  std::string descricao = SelecionaTurma(idTurma);
  if (!TurmaEncontrada())
    throw std::runtime_error(platform::FormatText(_("class {0} not found"), idTurma));
  return descricao;
}

TDescricoesDaTurma TServicoEscola::ExigeTurmaEDisciplina(const std::string& idTurma,
                                                         const std::string& idDisciplina) {
  // Braces evaluate their items from left to right, so the class is selected before the subject.
  // Both selections are made before either check, and when both are unknown the error names the
  // class.
  TDescricoesDaTurma descricoes{SelecionaTurma(idTurma),
                                SelecionaDisciplina(idTurma, idDisciplina)};
  if (!TurmaEncontrada())
    throw std::runtime_error(platform::FormatText(_("class {0} not found"), idTurma));
  if (!DisciplinaEncontrada()) {
    throw std::runtime_error(
        platform::FormatText(_("subject {0} not found in the class"), idDisciplina));
  }
  return descricoes;
}

std::optional<TDescricoesDaTurma> TServicoEscola::DescricoesDe(const std::string& idTurma,
                                                               const std::string& idDisciplina) {
  // Local data sets keep the rows of cdsTurma and cdsDisciplinasTurmas untouched, so
  // TurmaEncontrada and the description getters answer as before the call.
  remote::TClientDataSet turma(remote::datasets::cdsTurma, Conexao());
  remote::TClientDataSet disciplina(remote::datasets::cdsDisciplinasTurmas, Conexao());
  Conexao().SetConnected(true);
  {
    remote::TSMRotulixClient proxy(Conexao());
    proxy.SelecionaTurma(remote::InteiroDosDigitosIniciais(idTurma),
                         FDataModulo.IdProfessorComoTexto());
    proxy.SelecionaDisciplinaTurma(remote::InteiroDosDigitosIniciais(idTurma),
                                   remote::InteiroDosDigitosIniciais(idDisciplina));
  }
  // Opened only after both selections, because each fetches what the server holds selected for
  // this connection.
  turma.Open();
  disciplina.Open();
  // Having no row is what counts as unknown: a row whose description is null still gives a result,
  // with an empty text in it.
  if (turma.IsEmpty() || disciplina.IsEmpty()) return std::nullopt;
  return TDescricoesDaTurma{TextoDoCampo(turma, "descricao2"),
                            TextoDoCampo(disciplina, "disciplina")};
}

// Sends both identifiers itself, so it needs no earlier SelecionaTurma or SelecionaDisciplina, and
// changes neither of the service's data sets.
remote::TResultadoBusca TServicoEscola::Alunos(const std::string& idTurma,
                                               const std::string& idDisciplina) {
  Conexao().SetConnected(true);
  {
    remote::TSMRotulixClient proxy(Conexao());
    proxy.AlunosDaTurma(remote::InteiroDosDigitosIniciais(idTurma),
                        remote::InteiroDosDigitosIniciais(idDisciplina));
  }
  const auto& alunos = remote::datasets::cdsAlunosDaTurma;
  return Conexao().BuscaProvider(alunos.ServerClassName, alunos.ProviderName);
}

std::string TServicoEscola::Logotipo() {
  return remote::LogotipoDoServidor(Conexao());
}

std::string TServicoEscola::NomeDoProfessor(const std::string& usuario) {
  remote::TClientDataSet cdsProfessor(remote::datasets::cdsProfessor, Conexao());
  {
    remote::TSMRotulixClient proxy(Conexao());
    proxy.RetornaID_PROFESSOR(usuario);
  }
  cdsProfessor.Open();
  return TextoDoCampo(cdsProfessor, "NOME");
}

}  // namespace rotulix::app
