#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/job/Etiquetagem.h"

namespace rotulix::cli {

// The options of the labelling job itself, which both roads of `label`
// (server and roster file) take: flags without a value, and options with
// one.
inline const std::set<std::string> kJobFlags = {"--teacher-copy", "--open", "--duplex",
                                                "--no-compact", "--quiet", "-q"};
// --source and --out take "-" for standard input and output.
inline const std::set<std::string> kJobOptions = {"--source", "--out", "--source-password-file",
                                                  "--per-student"};
inline constexpr const char* kJobUsage =
    "--source EXAM.pdf --out OUT.pdf [--teacher-copy] [--duplex] [--per-student DIR]"
    " [--source-password-file FILE] [--open] [--no-compact] [--margin MM] [-q|--quiet]";

// How label says that a file it was given cannot be opened.
inline constexpr const char* kCannotOpen = "não foi possível abrir";

// Exit code of a job stopped by Ctrl-C (128 + SIGINT, as shells report it).
inline constexpr int kExitInterrupted = 130;

// Removes the flags among `known` from args and returns those found.
std::set<std::string> TakeFlags(std::vector<std::string>& args, const std::set<std::string>& known);

// Whether the flags found ask for no progress (-q, --quiet).
inline bool QuietAsked(const std::set<std::string>& flags) {
  return flags.contains("--quiet") || flags.contains("-q");
}

// The job's input from the flags found, an option lookup and the margin
// (TakeMarginOption); --source and --out are required
// (std::invalid_argument).
app::TEntradaEtiquetagem JobInput(
    const std::set<std::string>& flags,
    const std::function<std::optional<std::string>(const std::string&)>& option, double margemMm);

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
