/*
 * Stamps one student's or the teacher's label on a copy that is a file of its own, and gives back
 * a record of what was drawn for the later check of the output.
 */
#include "app/job/EtiquetaCopia.h"

#include "app/job/LayoutDaEtiqueta.h"
#include "pdf/draw/DocumentDrawing.h"
#include "pdf/facade/PDFDocument.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::app {

std::vector<std::string> LinhasDoAluno(const TAlunoSelecionado& aluno) {
  // These words are printed as they stand, whereas QuemEAluno goes through translation because it
  // serves messages.
  return {"Aluno: " + aluno.RM + " - " + aluno.Nome, "Turma: " + aluno.turma,
          "Disciplina: " + aluno.disciplina};
}

std::string QuemEAluno(const TAlunoSelecionado& aluno) {
  return platform::FormatText(_("student {0} - {1}"), aluno.RM, aluno.Nome);
}

TCopiaGravada EtiquetaCopia(pdf::TgtPDFDocument& documento, const std::filesystem::path& copia,
                   const std::vector<std::string>& linhas, const std::string& logotipoJpeg,
                   TLayoutDaEtiqueta& layout, const std::string& quem, const std::string& senha) {
  documento.LoadFromFile(copia, senha);
  pdf::TgtDocumentDrawing desenho(*documento.GetPDDocument(), layout.Fontes());
  // Starts at page 1 because the file holds just this copy; the caller renumbers it for the merged
  // output. The logo's drawings are filled in by EtiquetaDocumento, the label's once it has drawn.
  TCopiaGravada gravada{1, desenho.PageCount(), quem, {}, linhas.size(), {}};
  layout.EtiquetaDocumento(desenho, linhas, logotipoJpeg, quem, &gravada.logotipo);
  gravada.etiqueta = desenho.OverlayData(1);
  // The next copy is loaded anyway: the stamped one is written in place
  // and read back with the merged output.
  documento.SaveChanges(false);
  return gravada;
}

}  // namespace rotulix::app
