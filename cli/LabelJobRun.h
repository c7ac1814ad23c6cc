#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/job/Etiquetagem.h"
#include "cli/MarginOption.h"
#include "platform/text/Translation.h"

namespace CLI {
class App;
}  // namespace CLI

namespace rotulix::cli {

// The options of the labelling job itself, which both roads of `label`
// (server and roster file) take. --source and --out take "-" for standard
// input and output.
struct TJobOptions {
  std::string source;
  std::string out;
  bool teacherCopy = false;
  bool open = false;
  bool duplex = false;
  bool noCompact = false;
  bool quiet = false;
  std::optional<std::string> perStudent;
  std::optional<std::string> sourcePasswordFile;
  MarginOption margin;
};

// Declares the job's options on label's subcommand of the table.
void DeclareJobOptions(CLI::App& verb, TJobOptions& options);

// The job's part of label's usage lines (a message id).
inline constexpr const char* kJobUsage =
    N_("--source EXAM.pdf --out OUT.pdf [--teacher-copy] [--duplex] [--per-student DIR]"
       " [--source-password-file FILE] [--open] [--no-compact] [--margin MM] [-q|--quiet]");

// How label says that a file it was given cannot be opened (a message id).
inline constexpr const char* kCannotOpen = N_("could not open");

// Exit code of a job stopped by Ctrl-C (128 + SIGINT, as shells report it).
inline constexpr int kExitInterrupted = 130;

// The job's input from its options; raises UsageError for an unusable
// --margin.
app::TEntradaEtiquetagem JobInput(const TJobOptions& options);

// Runs the job for the students with its progress on standard error (see
// LabelProgress: an updating line on a terminal, a line per phase
// otherwise, nothing when quiet) and Ctrl-C cancelling cleanly; prints the
// success text, or the error text, and returns the exit code. The source's
// password comes from sourcePasswordFile (PdfPasswords). A source "-" is
// read from standard input first; an output "-" is written to standard
// output once the job has finished and checked it, every message then
// going to standard error.
int RunLabellingJob(app::TGeradorPdfEtiquetado& job,
                    const std::vector<app::TAlunoSelecionado>& students,
                    app::TEntradaEtiquetagem input, bool open,
                    const std::optional<std::string>& sourcePasswordFile, bool quiet);

}  // namespace rotulix::cli
