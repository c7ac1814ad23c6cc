/*
 * Declares the labelling job's options, turns them into the job's input and runs the job with
 * terminal progress, warnings and cancelling. The run refuses bad option combinations and unusable
 * inputs before the job starts, and these leave as exceptions for the caller. Once the job is
 * running, its cancellation and failures are printed here and become exit codes. Standard input
 * and output are handled through temporary files, because the job itself works on paths.
 */
#ifdef ROTULIX_HAVE_APP
#include "cli/LabelJobRun.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>

#include "cli/InputFileFailure.h"
#include "cli/InterruptCancel.h"
#include "cli/JobText.h"
#include "cli/LabelProgress.h"
#include "cli/OutputTarget.h"
#include "cli/PdfPasswords.h"
#include "cli/StandardStreams.h"
#include "cli/UsageError.h"
#include "cli/VerbRegistry.h"
#include "pdf/bytes/PDExceptions.h"
#include "platform/text/TerminalText.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::cli {

// The options are bound by reference, so they must stay alive until the verb's arguments are
// parsed.
void DeclareJobOptions(CLI::App& verb, TJobOptions& options) {
  verb.add_option("--source", options.source, _("The exam to label (\"-\": standard input)"))
      ->required()
      ->type_name(N_("EXAM.pdf"));
  verb.add_option("--out", options.out,
                  _("Where to write the labelled copies, merged (\"-\": standard output)"))
      ->required()
      ->type_name(N_("OUT.pdf"));
  verb.add_flag("--teacher-copy", options.teacherCopy, _("Add the teacher's copy last"));
  verb.add_flag("--duplex", options.duplex, _("Start every copy on a front side"));
  // The callback runs when the option is given, so perStudent stays unset otherwise.
  verb.add_option_function<std::string>(
          "--per-student", [&options](const std::string& dir) { options.perStudent = dir; },
          _("Also write each student's copy into DIR"))
      ->type_name(N_("DIR"));
  verb.add_option_function<std::string>(
          "--source-password-file",
          [&options](const std::string& file) { options.sourcePasswordFile = file; },
          _("Read the password of a protected exam from FILE"))
      ->type_name(N_("FILE"));
  verb.add_flag("--open", options.open, _("Open the result with the desktop's viewer"));
  verb.add_flag("--no-compact", options.noCompact,
                _("Store every copy whole instead of sharing what the copies have in common"));
  options.margin.Declare(verb);
  DeclareQuiet(verb, options.quiet, _("Show no progress"));
}

// Copies the options as given: a source or output of "-" is replaced by a real path, and the
// password added, in RunLabellingJob. Without --per-student the folder is empty.
app::TEntradaEtiquetagem JobInput(const TJobOptions& options) {
  app::TEntradaEtiquetagem input;
  input.pdfOrigem = options.source;
  input.arquivoSaida = options.out;
  input.copiaDoProfessor = options.teacherCopy;
  input.frenteEVerso = options.duplex;
  input.compacto = !options.noCompact;
  input.pastaPorAluno = options.perStudent.value_or("");
  input.margemMm = options.margin.MarginMm();
  return input;
}

namespace {

// The line a failed job ends with: the cause as it is (the window's "close
// the application and call for help" text is not for a shell), after the
// exam's name when reading the exam failed, that is for an error of the
// PDF layers other than a file they could not write.
std::string JobFailureLine(const std::exception& error, const std::filesystem::path& source) {
  const bool writing = dynamic_cast<const pdf::ExFileCreateError*>(&error) != nullptr ||
                       dynamic_cast<const pdf::ExFileError*>(&error) != nullptr;
  // A reading error gives "rotulix-cli label: exam.pdf: reason". Others name no file, and their
  // text goes through ForTerminal, which handles the job's "\r" line breaks.
  if (dynamic_cast<const pdf::ExPDFError*>(&error) != nullptr && !writing) {
    return "rotulix-cli label: " + platform::EscapeForTerminal(source.string()) + ": " +
           platform::EscapeForTerminal(error.what());
  }
  return "rotulix-cli label: " + ForTerminal(error.what());
}

}  // namespace

int RunLabellingJob(app::TGeradorPdfEtiquetado& job,
                    const std::vector<app::TAlunoSelecionado>& students,
                    app::TEntradaEtiquetagem input, bool open,
                    const std::optional<std::string>& sourcePasswordFile, bool quiet) {
  // Keep the names the user typed, since input's own paths may be replaced by temporary ones
  // below; messages and the password lookup use these.
  const std::filesystem::path source = input.pdfOrigem;
  const std::filesystem::path output = input.arquivoSaida;
  const bool toStandardOutput = IsStandardStream(output);
  if (toStandardOutput && open) throw UsageError(_("--open cannot open standard output"));
  // Said as the window says it, but as a usage error, before anything is read.
  try {
    // Whatever usage error this raises is replaced by the one text about the output being the
    // exam.
    RefuseUnsafeOutput(output, {source}, true);
  } catch (const UsageError&) {
    throw UsageError(ForTerminal(_(app::kTextoSaidaEhOrigem)));
  }
  const PdfPasswords passwords(sourcePasswordFile, {source});
  // Declared at function level, so the copy of standard input exists for as long as the job reads
  // it.
  std::optional<StandardInputCopy> standardInput;
  if (IsStandardStream(source)) standardInput.emplace();
  if (standardInput) input.pdfOrigem = standardInput->Path();
  RefuseUnopenableInput(source, input.pdfOrigem, _(kCannotOpen));
  // Checked before the password is looked up, so a file that is no PDF is reported as such first.
  if (!HasPdfHeader(input.pdfOrigem)) {
    throw InputFileFailure(source, _("not a PDF (no %PDF header)"));
  }
  input.senhaOrigem = passwords.For(source, input.pdfOrigem);
  // The job writes into this folder and the result is copied out after it succeeds, so a failed or
  // cancelled run sends no part of a PDF to standard output. The folder has to last until that
  // copy is done.
  std::optional<PrivateTemporaryFolder> finished;
  if (toStandardOutput) {
    finished.emplace();
    input.arquivoSaida = finished->Path() / "etiquetado.pdf";
  }
  LabelProgress progress(ProgressStyleFor(quiet));
  // From here to the return, Ctrl-C asks the job to cancel; being declared after progress, this is
  // destroyed first and puts the previous handlers back.
  InterruptCancel interrupt(job);
  // Both callbacks capture locals by reference, so they are valid only until this function
  // returns.
  job.OnProgresso = [&](const app::TProgressoEtiquetagem& p) {
    // A signal that came before the job cleared its cancel flag still
    // counts: the first report comes before the first copy is made.
    if (interrupt.Interrupted()) job.Cancela();
    progress.Show(p);
  };
  job.AbreSaida = open;
  job.OnAviso = [&](const std::string& warning) {
    // The progress display is taken away first and resumed afterwards, so that the warning does
    // not run into it.
    progress.Clear();
    std::cerr << ForTerminal(warning) << "\n";
    progress.Resume();
  };
  try {
    job.GerarPDFEtiquetado(students, input);
  } catch (const app::ECancelado& cancelled) {
    // Cancelling has its own exit code, which lets a script tell it from a failure.
    progress.Clear();
    std::cerr << _("Operation cancelled") << "\n";
    return kExitInterrupted;
  } catch (const std::exception& error) {
    progress.Clear();
    std::cerr << JobFailureLine(error, source) << "\n";
    return kExitFailure;
  }
  progress.Clear();
  // Standard output carries the PDF itself here, so the success text is left out; printed there,
  // it would end up in the file.
  if (toStandardOutput) {
    CopyToStandardOutput(input.arquivoSaida);
    return kExitOk;
  }
  std::cout << SuccessForTerminal(input.arquivoSaida) << "\n";
  return kExitOk;
}

}  // namespace rotulix::cli
#endif
