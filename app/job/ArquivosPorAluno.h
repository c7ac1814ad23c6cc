#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/selecao/TabelaSelecionados.h"

namespace rotulix::app {

class TSaidasPendentes;

// "<Linha> - <Nome>" (just the name when the row has no line number),
// made safe as a file name; without the extension.
std::string NomeDoArquivoDoAluno(const TAlunoSelecionado& aluno);

// Copies each student's stamped copy (copias[i] belongs to alunos[i]) to a
// temporary file beside "<pasta>/<Linha> - <Nome>.pdf", for saidas to
// rename into place. Students whose names give the same file name get
// " (2)", " (3)", ... in the order of the rows. The folder is made when
// missing.
void PreparaArquivosPorAluno(TSaidasPendentes& saidas, const std::vector<TAlunoSelecionado>& alunos,
                             const std::vector<std::filesystem::path>& copias,
                             const std::filesystem::path& pasta);

}  // namespace rotulix::app
