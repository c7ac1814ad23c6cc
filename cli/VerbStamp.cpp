// rotulix-cli stamp IN OUT|--out OUT --student TEXT --class TEXT --subject TEXT
//                  --logo FILE.jpg [--teacher] [--password-file FILE] [--margin MM]
// ("-" as IN reads standard input, as OUT writes standard output, once the
// stamped file has been checked; a positional OUT that exists is refused,
// --out OUT replaces it)
// The labelling job's stamps on one file: the three label lines (or the
// teacher's line) and the rule on page 1, the logo at the top right of
// every page, inside the printable margin, with a warning when page 1's
// own content lies where the label goes. The stamped document is written
// whole, as a labelled copy is, into a temporary file beside OUT, read back
// and checked as the job checks its copies, then renamed into place; IN is
// never modified.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>

#include "app/job/ConteudoSobAEtiqueta.h"
#include "app/job/EtiquetaCopia.h"
#include "app/job/Etiquetagem.h"
#include "app/job/LayoutDaEtiqueta.h"
#include "app/job/PaginasDanificadas.h"
#include "app/job/VerificacaoDaSaida.h"
#include "cli/InputFileFailure.h"
#include "cli/JobText.h"
#include "cli/MarginOption.h"
#include "cli/OutputTarget.h"
#include "cli/PdfOptions.h"
#include "cli/PdfPasswords.h"
#include "cli/StandardStreams.h"
#include "cli/UsageError.h"
#include "cli/VerbRegistry.h"
#include "pdf/draw/DocumentDrawing.h"
#include "pdf/facade/FacadeExceptions.h"
#include "pdf/document/PDDocument.h"
#include "pdf/facade/PDFDocument.h"
#include "pdf/security/ProtectionFingerprint.h"
#include "pdf/text/FontChain.h"
#include "platform/AtomicFile.h"
#include "platform/JPEGImage.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::cli {
namespace {

using namespace rotulix::pdf;
namespace fs = std::filesystem;

std::string Usage() {
  return _("stamp IN OUT|--out OUT --student TEXT --class TEXT --subject TEXT --logo FILE.jpg "
           "[--teacher] [--password-file FILE] [--margin MM] [-q|--quiet]");
}

struct StampOptions {
  PdfOptions pdf;
  std::string student, turma, subject;
  std::string logo;
  bool teacher = false;
  MarginOption margin;
};

// The three label lines, unless --teacher stamps the teacher's line.
void CheckLabels(const StampOptions& options) {
  if (options.teacher) return;
  for (const auto& [value, name] : {std::pair{&options.student, "--student"},
                                    std::pair{&options.turma, "--class"},
                                    std::pair{&options.subject, "--subject"}}) {
    if (value->empty()) {
      throw UsageError(
          platform::FormatText(_("{0} is required (or --teacher for the teacher's copy)"), name));
    }
  }
}

// The logo's bytes, checked to be a JPEG; a failure names the file.
std::string ReadLogo(const fs::path& path) {
  RefuseUnopenableInput(path, path);
  std::ifstream file(path, std::ios::binary);
  if (!file) throw InputFileFailure(path, _("cannot read"));
  std::ostringstream bytes;
  bytes << file.rdbuf();
  try {
    platform::CheckJpeg(bytes.str());
  } catch (const std::exception& error) {
    throw InputFileFailure(path, error.what());
  }
  return bytes.str();
}

int RunStamp(const StampOptions* options) {
  CheckLabels(*options);
  const double marginMm = options->margin.MarginMm();
  const fs::path input = options->pdf.input;
  bool namedByOut = false;
  const fs::path output = OutputOf(options->pdf, namedByOut);
  RefuseUnsafeOutput(output, {input}, namedByOut);
  const PdfPasswords passwords(options->pdf.passwordFile, {input});
  std::optional<StandardInputCopy> standardInput;
  if (IsStandardStream(input)) standardInput.emplace();
  const fs::path readable = standardInput ? standardInput->Path() : input;
  RefuseUnopenableInput(input, readable);

  const std::string logo = ReadLogo(options->logo);
  std::vector<std::string> lines;
  if (options->teacher) {
    lines = {app::kTextoCopiaProfessor};
  } else {
    lines = {"Aluno: " + options->student, "Turma: " + options->turma,
             "Disciplina: " + options->subject};
  }
  // The texts are printed as they are, in Calibri and the installed fonts
  // that have what it lacks; text no font shows is refused before
  // anything is written.
  pdf::TgtFontChain fonts(app::kFonteDaEtiqueta);
  app::TLayoutDaEtiqueta layout(fonts, marginMm);
  const bool quiet = options->pdf.quiet;
  layout.OnAviso = [quiet](const std::string& warning) {
    if (!quiet) std::cerr << ForTerminal(warning) << "\n";
  };
  const std::string who = options->teacher
                              ? std::string(_(app::kQuemEProfessor))
                              : platform::FormatText(_("the student {0}"), options->student);
  layout.VerificaFontes(lines, who);
  const std::string inputPassword = passwords.For(input, readable);

  WriteOutput(output, [&](const fs::path& copy) {
    fs::copy_file(readable, copy, fs::copy_options::overwrite_existing);
    TgtPDFDocument document;
    if (!document.LoadFromFile(copy, inputPassword)) {
      if (!HasPdfHeader(readable)) throw InputFileFailure(input, _("not a PDF (no %PDF header)"));
      throw InputFileFailure(input, _("the document could not be opened"));
    }
    app::RecusaPaginasDanificadas(*document.GetPDDocument(), input);
    const std::string protection =
        pdf::ProtectionFingerprint(*document.GetPDDocument()->GetBaseDoc());
    // The label is drawn over the page: what of the page's own content it
    // will hide is said before stamping, as the job says it.
    const std::vector<std::string> covered =
        app::ConteudoSobAEtiqueta(*document.GetPDDocument(), layout.MargemMm());
    if (!covered.empty() && !quiet) std::cerr << ForTerminal(app::TextoConteudoCoberto(covered)) << "\n";
    TgtDocumentDrawing drawing(*document.GetPDDocument(), fonts);
    app::TCopiaGravada stamped{1, drawing.PageCount(), who, {}, lines.size(), {}};
    layout.EtiquetaDocumento(drawing, lines, logo, who, &stamped.logotipo);
    stamped.etiqueta = drawing.OverlayData(1);
    // The whole document is written again over the copy, as a labelled
    // copy is saved, and read back before it takes OUT's name.
    document.SaveChanges(false);
    document.Reset();
    app::VerificaSaida(copy, inputPassword, protection, {stamped}, layout.MargemMm());
  });
  return kExitOk;
}

VerbRun DeclareStamp(CLI::App& verb) {
  auto options = std::make_shared<StampOptions>();
  verb.add_option(N_("IN"), options->pdf.input, _("The PDF file to stamp (\"-\": standard input)"))
      ->required()
      ->type_name(N_("FILE"));
  verb.add_option(N_("OUT"), options->pdf.outArgument,
                  _("Where to write the stamped copy, a file that does not exist yet (\"-\": "
                    "standard output)"))
      ->type_name(N_("FILE"));
  DeclareOutOption(verb, options->pdf.out,
                   _("Where to write the stamped copy, replacing the file (\"-\": standard "
                     "output)"));
  verb.add_option("--student,--aluno", options->student,
                  _("The student's line (after \"Aluno: \")"))
      ->type_name(N_("TEXT"));
  verb.add_option("--class,--turma", options->turma, _("The class line (after \"Turma: \")"))
      ->type_name(N_("TEXT"));
  verb.add_option("--subject,--disciplina", options->subject,
                  _("The subject line (after \"Disciplina: \")"))
      ->type_name(N_("TEXT"));
  verb.add_option("--logo", options->logo, _("The school's logo, a JPEG file"))
      ->required()
      ->type_name(N_("FILE.jpg"));
  verb.add_flag("--teacher", options->teacher, _("Stamp the teacher's line instead of the three"));
  DeclarePasswordFileOption(verb, options->pdf.passwordFile);
  options->margin.Declare(verb);
  DeclareQuiet(verb, options->pdf.quiet);
  return [options] { return RunStamp(options.get()); };
}

const VerbRegistration kStamp({"stamp", Usage,
                               N_("Stamp one PDF as a labelled copy: label lines and rule on page "
                                  "1, the logo on every page"),
                               DeclareStamp, RefuseCommandLinePasswords});

}  // namespace
}  // namespace rotulix::cli
