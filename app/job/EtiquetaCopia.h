#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/selecao/TabelaSelecionados.h"

namespace rotulix::pdf {
class TgtPDFDocument;
}

namespace rotulix::app {

// "Aluno: RM - Nome", "Turma: ..." and "Disciplina: ..." for one student.
std::vector<std::string> LinhasDoAluno(const TAlunoSelecionado& aluno);

// Loads copia into documento, writes the lines (UTF-8) at the top left of
// page 1, one under the other, the rule under them, and the logo (JPEG
// bytes) at the top right of every page, then saves the copy in place.
// senha opens a protected copy (empty: the empty user password).
void EtiquetaCopia(pdf::TgtPDFDocument& documento, const std::filesystem::path& copia,
                   const std::vector<std::string>& linhas, const std::string& logotipoJpeg,
                   const std::string& senha = {});

}  // namespace rotulix::app
