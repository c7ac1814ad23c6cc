// rotulix-cli stamp IN OUT|--out OUT --aluno TEXT --turma TEXT --disciplina TEXT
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
#include "cli/PdfPasswords.h"
#include "cli/StandardStreams.h"
#include "cli/VerbRegistry.h"
#include "pdf/draw/DocumentDrawing.h"
#include "pdf/facade/FacadeExceptions.h"
#include "pdf/document/PDDocument.h"
#include "pdf/facade/PDFDocument.h"
#include "pdf/security/ProtectionFingerprint.h"
#include "pdf/text/FontChain.h"
#include "platform/AtomicFile.h"
#include "platform/JPEGImage.h"

namespace rotulix::cli {
namespace {

using namespace rotulix::pdf;
namespace fs = std::filesystem;

constexpr const char* kUsage =
    "stamp IN OUT|--out OUT --aluno TEXT --turma TEXT --disciplina TEXT --logo FILE.jpg "
    "[--teacher] [--password-file FILE] [--margin MM]";

struct StampOptions {
  std::vector<std::string> files;
  std::map<std::string, std::string> values;  // --aluno, --turma, --disciplina, --logo
  fs::path out;
  std::optional<std::string> passwordFile;
  bool teacher = false;
  double marginMm = 0;
};

// Raises UsageError for an unusable --margin.
std::optional<StampOptions> ParseStampOptions(std::vector<std::string> args) {
  static const char* const kValued[] = {"--aluno", "--turma", "--disciplina", "--logo"};
  RefuseCommandLinePasswords(args);
  StampOptions options;
  options.marginMm = TakeMarginOption(args);
  options.passwordFile = TakeFileOption(args, "--password-file");
  options.out = TakeOutOption(args);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--teacher") {
      options.teacher = true;
      continue;
    }
    if (arg.rfind("--", 0) != 0) {
      options.files.push_back(arg);
      continue;
    }
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    if (std::find(std::begin(kValued), std::end(kValued), name) == std::end(kValued)) {
      return std::nullopt;
    }
    if (equals != std::string::npos) {
      options.values[name] = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      options.values[name] = args[++i];
    } else {
      return std::nullopt;
    }
  }
  const auto has = [&](const char* name) { return options.values.count(name) != 0; };
  const bool labels = options.teacher || (has("--aluno") && has("--turma") && has("--disciplina"));
  if (options.files.size() + (options.out.empty() ? 0 : 1) != 2 || !has("--logo") || !labels) {
    return std::nullopt;
  }
  return options;
}

// The logo's bytes, checked to be a JPEG; a failure names the file.
std::string ReadLogo(const fs::path& path) {
  RefuseUnopenableInput(path, path);
  std::ifstream file(path, std::ios::binary);
  if (!file) throw InputFileFailure(path, "cannot read");
  std::ostringstream bytes;
  bytes << file.rdbuf();
  try {
    platform::CheckJpeg(bytes.str());
  } catch (const std::exception& error) {
    throw InputFileFailure(path, error.what());
  }
  return bytes.str();
}

int RunStamp(const std::vector<std::string>& args) {
  const std::optional<StampOptions> options = ParseStampOptions(args);
  if (!options) {
    std::cerr << "usage: rotulix-cli " << kUsage << "\n";
    return kExitUsage;
  }
  const fs::path input = options->files[0];
  const bool namedByOut = !options->out.empty();
  const fs::path output = namedByOut ? options->out : fs::path(options->files[1]);
  RefuseUnsafeOutput(output, {input}, namedByOut);
  const PdfPasswords passwords(options->passwordFile, {input});
  std::optional<StandardInputCopy> standardInput;
  if (IsStandardStream(input)) standardInput.emplace();
  const fs::path readable = standardInput ? standardInput->Path() : input;
  RefuseUnopenableInput(input, readable);

  const std::string logo = ReadLogo(options->values.at("--logo"));
  std::vector<std::string> lines;
  if (options->teacher) {
    lines = {app::kTextoCopiaProfessor};
  } else {
    lines = {"Aluno: " + options->values.at("--aluno"), "Turma: " + options->values.at("--turma"),
             "Disciplina: " + options->values.at("--disciplina")};
  }
  // The texts are printed as they are, in Calibri and the installed fonts
  // that have what it lacks; text no font shows is refused before
  // anything is written.
  pdf::TgtFontChain fonts(app::kFonteDaEtiqueta);
  app::TLayoutDaEtiqueta layout(fonts, options->marginMm);
  layout.OnAviso = [](const std::string& warning) { std::cerr << ForTerminal(warning) << "\n"; };
  const std::string who =
      options->teacher ? app::kQuemEProfessor : "o aluno " + options->values.at("--aluno");
  layout.VerificaFontes(lines, who);
  const std::string inputPassword = passwords.For(input, readable);

  WriteOutput(output, [&](const fs::path& copy) {
    fs::copy_file(readable, copy, fs::copy_options::overwrite_existing);
    TgtPDFDocument document;
    if (!document.LoadFromFile(copy, inputPassword)) {
      if (!HasPdfHeader(readable)) throw InputFileFailure(input, "not a PDF (no %PDF header)");
      throw InputFileFailure(input, "the document could not be opened");
    }
    app::RecusaPaginasDanificadas(*document.GetPDDocument(), input);
    const std::string protection =
        pdf::ProtectionFingerprint(*document.GetPDDocument()->GetBaseDoc());
    // The label is drawn over the page: what of the page's own content it
    // will hide is said before stamping, as the job says it.
    const std::vector<std::string> covered =
        app::ConteudoSobAEtiqueta(*document.GetPDDocument(), layout.MargemMm());
    if (!covered.empty()) std::cerr << ForTerminal(app::TextoConteudoCoberto(covered)) << "\n";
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

const VerbRegistration kStamp({"stamp", kUsage,
                               "Stamp one PDF as a labelled copy: label lines and rule on page 1, "
                               "the logo on every page",
                               RunStamp});

}  // namespace
}  // namespace rotulix::cli
