/*
 * Labels a PDF for the students of a roster file, with no server involved. The options are checked
 * first, then the roster is read into rows, the rows fill a table, and that table's lines go to
 * RunLabellingJob, whose exit code is returned. A bad encoding name or logo raises an exception,
 * while an unusable roster or an unmet requirement prints its message here and returns
 * kExitFailure.
 */
#ifdef ROTULIX_HAVE_APP
#include "cli/LabelRoster.h"

#include <iostream>
#include <optional>
#include <stdexcept>

#include "app/job/LogotipoDeArquivo.h"
#include "app/selecao/ListaDeAlunosCsv.h"
#include "app/selecao/TabelaSelecionados.h"
#include "cli/InputFileFailure.h"
#include "cli/LabelJobRun.h"
#include "cli/UsageError.h"
#include "cli/VerbRegistry.h"
#include "platform/text/SpreadsheetText.h"
#include "platform/text/TerminalText.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::cli {

int RunLabelFromRoster(const TLabelRoster& options, const TJobOptions& job) {
  const std::string& roster = options.roster;
  const std::string& turma = options.turma;
  const std::string& disciplina = options.disciplina;
  const std::string& logoPath = options.logo;
  // Comes before the roster is read, so an unusable --margin is reported ahead of anything wrong
  // in the files.
  const app::TEntradaEtiquetagem input = JobInput(job);
  platform::EncodingChoice encoding;
  try {
    encoding = platform::EncodingChoiceOption(options.encoding);
  } catch (const std::invalid_argument& error) {
    throw UsageError(error.what());
  }

  RefuseUnopenableInput(roster, roster, _(kCannotOpen));
  // Checked before the roster is parsed, so a wrong logo path shows up early although the logo is
  // loaded last.
  RefuseUnopenableInput(logoPath, logoPath, _(kCannotOpen));
  std::vector<app::TAlunoDaLista> rows;
  try {
    app::TListaDeAlunos list = app::LeArquivoListaDeAlunos(roster, encoding);
    if (list.codificacao != platform::TextEncoding::Utf8) {
      std::cerr << "rotulix-cli label: "
                << platform::FormatText(_("roster read as {0}"),
                                        platform::EncodingName(list.codificacao))
                << "\n";
    }
    rows = std::move(list.alunos);
  } catch (const app::EListaDeAlunos& error) {
    std::cerr << "rotulix-cli label: " << platform::EscapeForTerminal(roster) << ": "
              << _("the roster cannot be used:") << "\n";
    // One run lists all the messages the exception carries; they are escaped because they may
    // quote the file's own text.
    for (const std::string& message : error.Mensagens()) {
      std::cerr << "  " << platform::EscapeForTerminal(message) << "\n";
    }
    return kExitFailure;
  }
  app::TTabelaSelecionados table;
  for (const app::TAlunoDaLista& row : rows) {
    table.Insere({row.RM, row.Nome, turma, disciplina, row.Linha});
  }
  if (!app::PodeContinuar(input.pdfOrigem.string(), turma, disciplina, table.Quantidade())) {
    std::cerr << _(app::kTextoRequisitos) << "\n";
    return kExitFailure;
  }

  app::TGeradorPdfEtiquetado generator;
  std::string logo;
  try {
    logo = app::LeLogotipoJpeg(logoPath);
  } catch (const std::exception& error) {
    throw InputFileFailure(logoPath, error.what());
  }
  // The callback holds a reference to the local logo, so the generator must not call it after this
  // function returns.
  generator.Logotipo = [&logo] { return logo; };
  return RunLabellingJob(generator, table.Linhas(), input, job.open, job.sourcePasswordFile,
                         job.quiet);
}

}  // namespace rotulix::cli
#endif
