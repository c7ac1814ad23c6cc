#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "remote/DSAdminClient.h"

namespace rotulix::remote {

// Proxy of the server class TSMRotulix (the labelling services). Each
// selecting method makes the server remember its parameters for this
// connection; the matching client data set then fetches the rows.
class TSMRotulixClient : public TDSAdminClient {
 public:
  using TDSAdminClient::TDSAdminClient;

  // Feeds cdsListaTurma. "%" stands for any value.
  void ListaTurmas(const std::string& Curso, const std::string& Turno, const std::string& Serie,
                   const std::string& Grupo, const std::string& IdProfessor);
  // Feeds cdsTurma.
  void SelecionaTurma(std::int32_t IdTurma, const std::string& IdProfessor);
  // Feeds cdsAlunosDaTurma.
  void AlunosDaTurma(std::int32_t IdTurma, std::int32_t IdDisciplina);
  // The user's display name, empty when the credentials are refused.
  std::string BuscaProfessor(const std::string& Usuario, const std::string& Senha);
  // The signed-in user's teacher identifier; feeds cdsProfessor.
  std::int32_t RetornaID_PROFESSOR(const std::string& Usuario);
  // Feeds cdsDisciplinasTurmas.
  void SelecionaDisciplinaTurma(std::int32_t IdTurma, std::int32_t IdDisciplina);
  // Feeds cdsListaDisciplinaTurma.
  void ListaDisciplinasTurmas(std::int32_t IdTurma, const std::string& Descricao);

 private:
  std::unique_ptr<TComandoMetodo> FListaTurmasCommand;
  std::unique_ptr<TComandoMetodo> FSelecionaTurmaCommand;
  std::unique_ptr<TComandoMetodo> FAlunosDaTurmaCommand;
  std::unique_ptr<TComandoMetodo> FBuscaProfessorCommand;
  std::unique_ptr<TComandoMetodo> FRetornaID_PROFESSORCommand;
  std::unique_ptr<TComandoMetodo> FSelecionaDisciplinaTurmaCommand;
  std::unique_ptr<TComandoMetodo> FListaDisciplinasTurmasCommand;
};

}  // namespace rotulix::remote
