/*
 * Turns each labelling service into a remote command: it obtains the command for the server
 * method, sets the inputs by ordinal, runs it and, where there is a result, reads it from an
 * output. Inputs must be set before ExecuteUpdate and outputs read after it. The selecting methods
 * return nothing, as their rows arrive through a data set.
 */
#include "remote/SMRotulixClient.h"

#include "remote/ValorLeitura.h"

namespace rotulix::remote {
namespace {

constexpr auto kTexto = TTipoDado::tdWideString;
constexpr auto kInteiro = TTipoDado::tdInt32;

}  // namespace

// All five filters travel as text, the teacher's identifier included, which lets "%" stand in any
// of them.
void TSMRotulixClient::ListaTurmas(const std::string& Curso, const std::string& Turno,
                                   const std::string& Serie, const std::string& Grupo,
                                   const std::string& IdProfessor) {
  auto& comando = Comando(FListaTurmasCommand, "TSMRotulix.ListaTurmas");
  comando.SetEntrada(0, kTexto, Curso);
  comando.SetEntrada(1, kTexto, Turno);
  comando.SetEntrada(2, kTexto, Serie);
  comando.SetEntrada(3, kTexto, Grupo);
  comando.SetEntrada(4, kTexto, IdProfessor);
  comando.ExecuteUpdate();
}

void TSMRotulixClient::SelecionaTurma(std::int32_t IdTurma, const std::string& IdProfessor) {
  auto& comando = Comando(FSelecionaTurmaCommand, "TSMRotulix.SelecionaTurma");
  comando.SetEntrada(0, kInteiro, IdTurma);
  comando.SetEntrada(1, kTexto, IdProfessor);
  comando.ExecuteUpdate();
}

// Both inputs are integers, so exchanging their ordinals would pass the type checks and select the
// wrong rows.
void TSMRotulixClient::AlunosDaTurma(std::int32_t IdTurma, std::int32_t IdDisciplina) {
  auto& comando = Comando(FAlunosDaTurmaCommand, "TSMRotulix.AlunosDaTurma");
  comando.SetEntrada(0, kInteiro, IdTurma);
  comando.SetEntrada(1, kInteiro, IdDisciplina);
  comando.ExecuteUpdate();
}

std::string TSMRotulixClient::BuscaProfessor(const std::string& Usuario, const std::string& Senha) {
  auto& comando = Comando(FBuscaProfessorCommand, "TSMRotulix.BuscaProfessor");
  comando.SetEntrada(0, kTexto, Usuario);
  comando.SetEntrada(1, kTexto, Senha);
  comando.ExecuteUpdate();
  // The result's ordinal follows the inputs, here 0 and 1. A null output reads as an empty name.
  return ValorComoTexto(comando.Saida(2));
}

std::int32_t TSMRotulixClient::RetornaID_PROFESSOR(const std::string& Usuario) {
  auto& comando = Comando(FRetornaID_PROFESSORCommand, "TSMRotulix.RetornaID_PROFESSOR");
  comando.SetEntrada(0, kTexto, Usuario);
  comando.ExecuteUpdate();
  // A null output gives 0, and a text that is not a whole number raises EDatabaseError.
  return ValorComoInteiro(comando.Saida(1));
}

// Sends the same inputs as AlunosDaTurma; only the method name tells the two calls apart.
void TSMRotulixClient::SelecionaDisciplinaTurma(std::int32_t IdTurma, std::int32_t IdDisciplina) {
  auto& comando = Comando(FSelecionaDisciplinaTurmaCommand, "TSMRotulix.SelecionaDisciplinaTurma");
  comando.SetEntrada(0, kInteiro, IdTurma);
  comando.SetEntrada(1, kInteiro, IdDisciplina);
  comando.ExecuteUpdate();
}

void TSMRotulixClient::ListaDisciplinasTurmas(std::int32_t IdTurma, const std::string& Descricao) {
  auto& comando = Comando(FListaDisciplinasTurmasCommand, "TSMRotulix.ListaDisciplinasTurmas");
  comando.SetEntrada(0, kInteiro, IdTurma);
  comando.SetEntrada(1, kTexto, Descricao);
  comando.ExecuteUpdate();
}

}  // namespace rotulix::remote
