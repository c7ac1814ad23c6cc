#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "remote/ClientDataSet.h"
#include "remote/ResultadoBusca.h"

namespace rotulix::remote {
class TConexaoServidor;
class TDataModulo;
}  // namespace rotulix::remote

namespace rotulix::app {

// The descriptions the server gives for a class and one of its subjects.
struct TDescricoesDaTurma {
  std::string turma;
  std::string disciplina;
};

// What the window and the command line ask the school's server about a
// class, its subject, their students and the institution's logo, on the
// data module's connection. A selecting call makes the server remember the
// class or subject for this connection, then fetches what it selected.
// Identifiers are taken as typed: their leading digits are sent. The
// connection's errors (a lost session among them) reach the caller as they
// come, so that the caller decides whether to sign in again.
// Whether a class or subject code, as typed, is a code at all: digits only
// (no sign, no spaces), so that "1º A" is not taken for class 1.
bool CodigoNumerico(std::string_view texto);

class TServicoEscola {
 public:
  explicit TServicoEscola(remote::TDataModulo& dataModulo);
  TServicoEscola(const TServicoEscola&) = delete;
  TServicoEscola& operator=(const TServicoEscola&) = delete;

  // Selects the class for the signed-in user; its description, empty when
  // the server has no such class for them.
  std::string SelecionaTurma(const std::string& idTurma);
  // Selects the class's subject; its name, empty when the class has no such
  // subject.
  std::string SelecionaDisciplina(const std::string& idTurma, const std::string& idDisciplina);
  // Whether the last class selection found the class: false before any, and
  // after EsqueceTurma.
  bool TurmaEncontrada() const { return !cdsTurma.IsEmpty(); }
  bool DisciplinaEncontrada() const { return !cdsDisciplinasTurmas.IsEmpty(); }
  // The descriptions the last selections fetched (empty when none).
  std::string DescricaoDaTurma() const;
  std::string NomeDaDisciplina() const;
  void EsqueceTurma() { cdsTurma.Close(); }

  // For a caller that cannot go on without them: selects the class, or the
  // class and the subject, and raises std::runtime_error naming the one the
  // server does not know.
  std::string ExigeTurma(const std::string& idTurma);
  TDescricoesDaTurma ExigeTurmaEDisciplina(const std::string& idTurma,
                                           const std::string& idDisciplina);

  // What the server says a class and one of its subjects are, for the
  // signed-in user: nothing when it does not know the class (or not for
  // this user) or the class has no such subject. Leaves the class and
  // subject the service has selected as they were.
  std::optional<TDescricoesDaTurma> DescricoesDe(const std::string& idTurma,
                                                 const std::string& idDisciplina);

  // The class's students in the subject, in the server's order, with the
  // fields "RM", "ALUNO" and "NUM_LINHA".
  remote::TResultadoBusca Alunos(const std::string& idTurma, const std::string& idDisciplina);
  // The institution's logo (JPEG bytes); empty when the server has none.
  // Uses no state of the service besides the connection, so the labelling
  // job may call it from its own thread while the window waits.
  std::string Logotipo();
  // The signed-in teacher's name as the server keeps it.
  std::string NomeDoProfessor(const std::string& usuario);

  remote::TConexaoServidor& Conexao();

 private:
  remote::TDataModulo& FDataModulo;
  remote::TClientDataSet cdsTurma;
  remote::TClientDataSet cdsDisciplinasTurmas;
};

}  // namespace rotulix::app
