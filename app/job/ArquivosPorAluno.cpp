/*
 * Gives each student's copy a distinct file name in one folder and has the caller write it to the
 * path that saidas prepared for that name. Names of the job's own files are reserved first, so
 * students' names yield to them.
 */
#include "app/job/ArquivosPorAluno.h"

#include "app/job/NomeDeArquivoSeguro.h"
#include "app/job/SaidasPendentes.h"

namespace rotulix::app {

namespace fs = std::filesystem;

namespace {

// The name a student's file would need to collide with name: the names
// handed out get ".pdf", whose case a file system may ignore.
std::string SemExtensaoPdf(const std::string& nome) {
  if (nome.size() < 4) return nome;
  std::string extensao = nome.substr(nome.size() - 4);
  for (char& c : extensao) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return extensao == ".pdf" ? nome.substr(0, nome.size() - 4) : nome;
}

}  // namespace

std::string NomeDoArquivoDoAluno(const TAlunoSelecionado& aluno) {
  return NomeDeArquivoSeguro(aluno.num_linha.empty() ? aluno.Nome
                                                     : aluno.num_linha + " - " + aluno.Nome);
}

void PreparaArquivosPorAluno(TSaidasPendentes& saidas, const std::vector<TAlunoSelecionado>& alunos,
                             const std::function<void(std::size_t, const fs::path&)>& escreve,
                             const fs::path& pasta, const std::vector<fs::path>& arquivosDoJob) {
  saidas.CriaPasta(pasta);
  TNomesUnicos nomes;
  // Both sides are compared in canonical form, so a relative path or a link still matches. The
  // output need not exist yet, which weakly_canonical allows.
  const fs::path pastaCanonica = fs::weakly_canonical(pasta);
  for (const fs::path& arquivo : arquivosDoJob) {
    if (fs::weakly_canonical(arquivo).parent_path() == pastaCanonica) {
      // For "Prova.PDF" only "Prova" is reserved, because ".pdf" is added after the name is made
      // unique.
      nomes.Reserva(SemExtensaoPdf(arquivo.filename().string()));
    }
  }
  for (std::size_t i = 0; i < alunos.size(); ++i) {
    const fs::path destino = pasta / (nomes.Unico(NomeDoArquivoDoAluno(alunos[i])) + ".pdf");
    escreve(i, saidas.Prepara(destino));
  }
}

}  // namespace rotulix::app
