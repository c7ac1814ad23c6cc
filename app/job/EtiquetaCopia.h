#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/job/VerificacaoDaSaida.h"
#include "app/selecao/TabelaSelecionados.h"
#include "platform/text/Translation.h"

namespace rotulix::pdf {
class TgtPDFDocument;
}

namespace rotulix::app {

class TLayoutDaEtiqueta;

// "Aluno: RM - Nome", "Turma: ..." and "Disciplina: ..." for one student.
std::vector<std::string> LinhasDoAluno(const TAlunoSelecionado& aluno);
// How warnings and errors name the student: "aluno RM - Nome".
std::string QuemEAluno(const TAlunoSelecionado& aluno);
inline constexpr const char* kQuemEProfessor = N_("the teacher's copy");

// Loads copia into documento, draws the label (lines, rule and logo, JPEG
// bytes) as layout places it, then saves the copy in place. senha opens a
// protected copy (empty: the empty user password); quem names the copy in
// warnings. Returns the copy as it was written.
TCopiaGravada EtiquetaCopia(pdf::TgtPDFDocument& documento, const std::filesystem::path& copia,
                   const std::vector<std::string>& linhas, const std::string& logotipoJpeg,
                   TLayoutDaEtiqueta& layout, const std::string& quem,
                   const std::string& senha = {});

}  // namespace rotulix::app
