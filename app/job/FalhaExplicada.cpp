/*
 * Turns the error text of a failed run into a message and its details. A cause that the text or
 * the caller's flag already settles is used as it is; otherwise the source and the output are
 * checked again, so the answer reflects the files as they are now, not as they were when the run
 * failed. Whatever the cause, the job's own error opens the details.
 */
#include "app/job/FalhaExplicada.h"

#include "app/job/ErroExplicado.h"
#include "app/job/Etiquetagem.h"
#include "app/job/VerificacaoDaOrigem.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::app {

namespace fs = std::filesystem;

namespace {

// An empty texto with filled detalhes means a check failed without words fit for the user:
// ExplicaFalha then shows its general advice but keeps the technical reason.
struct TCausa {
  std::string texto;
  std::string detalhes;
};

// What checking the run's files again tells; empty when they are fine.
TCausa CausaNosArquivos(const fs::path& pdfOrigem, const std::string& senhaOrigem,
                        const fs::path& arquivoSaida) {
  try {
    const TOrigemVerificada origem = VerificaOrigem(pdfOrigem, senhaOrigem);
    // A source that cannot be opened with this password comes back as a state, not as an
    // exception, so it needs its own test.
    if (origem.estado != TEstadoDaOrigem::Pronta) {
      return {platform::FormatText(_("The PDF \"{0}\" now asks for another password. Choose the "
                                     "PDF again."),
                                   pdfOrigem.filename().string()),
              ""};
    }
    VerificaSaidaGravavel(arquivoSaida);
  } catch (const EErroExplicado& erro) {
    return {erro.what(), erro.Detalhes()};
  } catch (const std::exception& erro) {
    return {"", erro.what()};
  }
  return {};
}

}  // namespace

TFalhaExplicada ExplicaFalha(const fs::path& pdfOrigem, const std::string& senhaOrigem,
                             const fs::path& arquivoSaida, const std::string& erroDoJob,
                             bool doServidor) {
  TCausa causa;
  // Compares translated texts, so this matches only while the language is the one the job raised
  // its error in.
  if (erroDoJob == _(kTextoSaidaEhOrigem)) {
    causa.texto =
        _("The output PDF cannot be the exam's own PDF. Choose another name for the "
          "labelled PDF.");
  } else if (doServidor) {
    causa.texto =
        _("The connection to the server was lost while making the PDF. Make the PDF "
          "again: Rotulix will ask for the password if it needs it.");
  } else {
    causa = CausaNosArquivos(pdfOrigem, senhaOrigem, arquivoSaida);
  }
  if (causa.texto.empty()) {
    causa.texto =
        _("Make the PDF again; if the error goes on, tell Quelt's QDR with the text "
          "of \"Details\".");
  }
  std::string detalhes = TextoErro(erroDoJob);
  if (!causa.detalhes.empty()) detalhes += "\r\r" + causa.detalhes;
  return {platform::FormatText(_("Could not make the labelled PDF \"{0}\"; nothing was "
                                 "written.\r\r{1}"),
                               arquivoSaida.filename().string(), causa.texto),
          detalhes};
}

}  // namespace rotulix::app
