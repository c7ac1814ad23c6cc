#ifdef ROTULIX_HAVE_APP
#include "cli/LabelJobRun.h"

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

namespace rotulix::cli {

std::set<std::string> TakeFlags(std::vector<std::string>& args,
                                const std::set<std::string>& known) {
  std::set<std::string> found;
  std::erase_if(args, [&](const std::string& arg) {
    if (!known.contains(arg)) return false;
    found.insert(arg);
    return true;
  });
  return found;
}

app::TEntradaEtiquetagem JobInput(
    const std::set<std::string>& flags,
    const std::function<std::optional<std::string>(const std::string&)>& option, double margemMm) {
  const auto required = [&option](const std::string& name) {
    if (auto value = option(name)) return *value;
    throw std::invalid_argument(name + " is required");
  };
  app::TEntradaEtiquetagem input;
  input.pdfOrigem = required("--source");
  input.arquivoSaida = required("--out");
  input.copiaDoProfessor = flags.contains("--teacher-copy");
  input.frenteEVerso = flags.contains("--duplex");
  input.compacto = !flags.contains("--no-compact");
  input.pastaPorAluno = option("--per-student").value_or("");
  input.margemMm = margemMm;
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
  const std::filesystem::path source = input.pdfOrigem;
  const std::filesystem::path output = input.arquivoSaida;
  const bool toStandardOutput = IsStandardStream(output);
  if (toStandardOutput && open) throw UsageError("--open cannot open standard output");
  // Said as the window says it, but as a usage error, before anything is read.
  try {
    RefuseUnsafeOutput(output, {source}, true);
  } catch (const UsageError&) {
    throw UsageError(ForTerminal(app::kTextoSaidaEhOrigem));
  }
  const PdfPasswords passwords(sourcePasswordFile, {source});
  std::optional<StandardInputCopy> standardInput;
  if (IsStandardStream(source)) standardInput.emplace();
  if (standardInput) input.pdfOrigem = standardInput->Path();
  RefuseUnopenableInput(source, input.pdfOrigem, kCannotOpen);
  if (!HasPdfHeader(input.pdfOrigem)) {
    throw InputFileFailure(source, "não é um PDF (sem o cabeçalho %PDF)");
  }
  input.senhaOrigem = passwords.For(source, input.pdfOrigem);
  std::optional<PrivateTemporaryFolder> finished;
  if (toStandardOutput) {
    finished.emplace();
    input.arquivoSaida = finished->Path() / "etiquetado.pdf";
  }
  LabelProgress progress(ProgressStyleFor(quiet));
  InterruptCancel interrupt(job);
  job.OnProgresso = [&](const app::TProgressoEtiquetagem& p) {
    // A signal that came before the job cleared its cancel flag still
    // counts: the first report comes before the first copy is made.
    if (interrupt.Interrupted()) job.Cancela();
    progress.Show(p);
  };
  job.AbreSaida = open;
  job.OnAviso = [&](const std::string& warning) {
    progress.Clear();
    std::cerr << ForTerminal(warning) << "\n";
    progress.Resume();
  };
  try {
    job.GerarPDFEtiquetado(students, input);
  } catch (const app::ECancelado& cancelled) {
    progress.Clear();
    std::cerr << cancelled.what() << "\n";
    return kExitInterrupted;
  } catch (const std::exception& error) {
    progress.Clear();
    std::cerr << JobFailureLine(error, source) << "\n";
    return kExitFailure;
  }
  progress.Clear();
  if (toStandardOutput) {
    CopyToStandardOutput(input.arquivoSaida);
    return kExitOk;
  }
  std::cout << SuccessForTerminal(input.arquivoSaida) << "\n";
  return kExitOk;
}

}  // namespace rotulix::cli
#endif
