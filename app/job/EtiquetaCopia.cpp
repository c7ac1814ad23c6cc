#include "app/job/EtiquetaCopia.h"

#include "pdf/facade/LabelStamps.h"
#include "pdf/facade/PDFDocument.h"
#include "platform/JPEGImage.h"

namespace rotulix::app {

std::vector<std::string> LinhasDoAluno(const TAlunoSelecionado& aluno) {
  return {"Aluno: " + aluno.RM + " - " + aluno.Nome, "Turma: " + aluno.turma,
          "Disciplina: " + aluno.disciplina};
}

void EtiquetaCopia(pdf::TgtPDFDocument& documento, const std::filesystem::path& copia,
                   const std::vector<std::string>& linhas, const std::string& logotipoJpeg,
                   const std::string& senha) {
  documento.LoadFromFile(copia, senha);
  // The logo is decoded before anything is stamped: a logo that is not a
  // JPEG picture ends the job with the decoder's reason.
  const platform::TBitmap logotipo = platform::DecodeJpeg(logotipoJpeg);
  pdf::StampLabelledCopy(documento, linhas, logotipo);
  // The next copy is loaded anyway: the stamped one is written in place
  // without being read back.
  documento.SaveChanges(false);
}

}  // namespace rotulix::app
