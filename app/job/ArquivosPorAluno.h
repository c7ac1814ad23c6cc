#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/selecao/TabelaSelecionados.h"

namespace rotulix::app {

class TSaidasPendentes;

// "<Linha> - <Nome>" (just the name when the row has no line number),
// made safe as a file name; without the extension.
std::string NomeDoArquivoDoAluno(const TAlunoSelecionado& aluno);

// Writes each student's copy to a temporary file beside
// "<pasta>/<Linha> - <Nome>.pdf", for saidas to rename into place: escreve(i,
// arquivo) writes the copy of alunos[i] to arquivo. Students whose names
// give the same file name get " (2)", " (3)", ... in the order of the rows,
// and so does a student whose name is that of one of the job's own files
// (the exam, the merged output) when they lie in the same folder. The
// folder is made when missing (and goes again with saidas when nothing was
// confirmed).
void PreparaArquivosPorAluno(
    TSaidasPendentes& saidas, const std::vector<TAlunoSelecionado>& alunos,
    const std::function<void(std::size_t, const std::filesystem::path&)>& escreve,
    const std::filesystem::path& pasta,
    const std::vector<std::filesystem::path>& arquivosDoJob = {});

}  // namespace rotulix::app
