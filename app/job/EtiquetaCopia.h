#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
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
// senha opens a protected copy (empty: the empty user password). Given a
// seed, the stamps' resource names come from it, so copies stamped with one
// seed share their stamped objects byte for byte (compact output).
void EtiquetaCopia(pdf::TgtPDFDocument& documento, const std::filesystem::path& copia,
                   const std::vector<std::string>& linhas, const std::string& logotipoJpeg,
                   const std::string& senha = {},
                   std::optional<std::uint32_t> sementeDeNomes = std::nullopt);

}  // namespace rotulix::app
