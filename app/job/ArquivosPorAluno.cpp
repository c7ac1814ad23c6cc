#include "app/job/ArquivosPorAluno.h"

#include "app/job/NomeDeArquivoSeguro.h"
#include "app/job/SaidasPendentes.h"

namespace rotulix::app {

namespace fs = std::filesystem;

std::string NomeDoArquivoDoAluno(const TAlunoSelecionado& aluno) {
  return NomeDeArquivoSeguro(aluno.num_linha.empty() ? aluno.Nome
                                                     : aluno.num_linha + " - " + aluno.Nome);
}

void PreparaArquivosPorAluno(TSaidasPendentes& saidas, const std::vector<TAlunoSelecionado>& alunos,
                             const std::vector<fs::path>& copias, const fs::path& pasta) {
  fs::create_directories(pasta);
  TNomesUnicos nomes;
  for (std::size_t i = 0; i < alunos.size() && i < copias.size(); ++i) {
    const fs::path destino = pasta / (nomes.Unico(NomeDoArquivoDoAluno(alunos[i])) + ".pdf");
    fs::copy_file(copias[i], saidas.Prepara(destino));
  }
}

}  // namespace rotulix::app
