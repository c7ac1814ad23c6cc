/*
 * Compares the class and subject texts kept in the selected rows with the service's present answer
 * for the same pair of identifiers. Rows are taken in table order and answers are kept in a map,
 * so rows of one class share a single call. The first difference ends the walk and becomes the
 * message returned; an empty result means that no row asked about differed.
 */
#include "app/selecao/ConferenciaDasTurmas.h"

#include <map>
#include <utility>

#include "app/escola/ServicoEscola.h"
#include "app/selecao/OrdemAlfabetica.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::app {

namespace {

using TPar = std::pair<std::string, std::string>;

std::string TextoDaLinha(const std::string& turma, const std::string& disciplina) {
  return "\"Turma: " + turma + "\", \"Disciplina: " + disciplina + "\"";
}

std::string MensagemDeTroca(const TAlunoSelecionado& aluno,
                            const std::optional<TDescricoesDaTurma>& noServidor) {
  // Both sides of the message go through TextoDaLinha, so the row's texts and the server's appear
  // in the same form and can be compared by eye.
  const std::string naLista = TextoDaLinha(aluno.turma, aluno.disciplina);
  const std::string texto =
      noServidor
          ? platform::FormatText(
                _("The class of {0} in the list of the selected is {1}, but on the "
                  "server the class {2} with the subject {3} is {4}."),
                aluno.Nome, naLista, aluno.idTurma, aluno.idDisciplina,
                TextoDaLinha(noServidor->turma, noServidor->disciplina))
          : platform::FormatText(_("The class of {0} in the list of the selected is {1}, but the "
                                   "server has no class {2} with the subject {3} for this user."),
                                 aluno.Nome, naLista, aluno.idTurma, aluno.idDisciplina);
  return texto +
         _("\r\rNothing was written. Remove the students of that class (\"<<\" removes them "
           "all), choose the class and the subject again and add them once more.");
}

}  // namespace

std::optional<std::string> TurmaTrocadaNosSelecionados(const TTabelaSelecionados& selecionados,
                                                       TServicoEscola& escola) {
  // Lives for one call only, so a later check asks the server again instead of trusting an old
  // answer.
  std::map<TPar, std::optional<TDescricoesDaTurma>> respostas;
  for (const TAlunoSelecionado& aluno : selecionados.Linhas()) {
    // One missing identifier is enough to skip the row, since the question needs both.
    if (aluno.idTurma.empty() || aluno.idDisciplina.empty()) continue;
    const TPar par{aluno.idTurma, aluno.idDisciplina};
    auto resposta = respostas.find(par);
    if (resposta == respostas.end()) {
      resposta = respostas.emplace(par, escola.DescricoesDe(par.first, par.second)).first;
    }
    // An empty answer counts as a mismatch and is tested first, so the texts are read only when
    // there are some.
    const std::optional<TDescricoesDaTurma>& noServidor = resposta->second;
    // A row holds its texts cut to the table's field sizes.
    if (!noServidor ||
        CortaCaracteres(noServidor->turma, TTabelaSelecionados::kTamanhoTurma) != aluno.turma ||
        CortaCaracteres(noServidor->disciplina, TTabelaSelecionados::kTamanhoDisciplina) !=
            aluno.disciplina) {
      return MensagemDeTroca(aluno, noServidor);
    }
  }
  return std::nullopt;
}

}  // namespace rotulix::app
