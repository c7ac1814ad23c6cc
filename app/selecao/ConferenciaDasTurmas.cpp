#include "app/selecao/ConferenciaDasTurmas.h"

#include <map>
#include <utility>

#include "app/escola/ServicoEscola.h"
#include "app/selecao/OrdemAlfabetica.h"

namespace rotulix::app {

namespace {

using TPar = std::pair<std::string, std::string>;

std::string TextoDaLinha(const std::string& turma, const std::string& disciplina) {
  return "\"Turma: " + turma + "\", \"Disciplina: " + disciplina + "\"";
}

std::string MensagemDeTroca(const TAlunoSelecionado& aluno,
                            const std::optional<TDescricoesDaTurma>& noServidor) {
  std::string texto = "A turma de " + aluno.Nome + " na lista dos selecionados é " +
                      TextoDaLinha(aluno.turma, aluno.disciplina) + ", mas ";
  if (noServidor) {
    texto += "no servidor a turma " + aluno.idTurma + " com a disciplina " + aluno.idDisciplina +
             " é " + TextoDaLinha(noServidor->turma, noServidor->disciplina) + ".";
  } else {
    texto += "o servidor não tem a turma " + aluno.idTurma + " com a disciplina " +
             aluno.idDisciplina + " para este usuário.";
  }
  return texto +
         "\r\rNada foi gravado. Remova os alunos dessa turma (\"<<\" remove todos), escolha a "
         "turma e a disciplina de novo e adicione-os outra vez.";
}

}  // namespace

std::optional<std::string> TurmaTrocadaNosSelecionados(const TTabelaSelecionados& selecionados,
                                                       TServicoEscola& escola) {
  std::map<TPar, std::optional<TDescricoesDaTurma>> respostas;
  for (const TAlunoSelecionado& aluno : selecionados.Linhas()) {
    if (aluno.idTurma.empty() || aluno.idDisciplina.empty()) continue;
    const TPar par{aluno.idTurma, aluno.idDisciplina};
    auto resposta = respostas.find(par);
    if (resposta == respostas.end()) {
      resposta = respostas.emplace(par, escola.DescricoesDe(par.first, par.second)).first;
    }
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
