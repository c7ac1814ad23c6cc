#ifdef ROTULIX_HAVE_APP
#include "cli/LabelProgress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <iostream>

#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::cli {
namespace {

// Columns of the terminal on standard error (80 when it does not say).
std::size_t TerminalColumns() {
  winsize size{};
  if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

// Characters of UTF-8 text (each takes a column in the texts drawn here).
std::size_t Columns(const std::string& text) {
  std::size_t columns = 0;
  for (unsigned char c : text) columns += (c & 0xC0) != 0x80 ? 1 : 0;
  return columns;
}

// The first `columns` characters of UTF-8 text.
std::string FirstColumns(const std::string& text, std::size_t columns) {
  std::size_t end = 0;
  for (std::size_t seen = 0; end < text.size(); ++end) {
    if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80 && seen++ == columns) break;
  }
  return text.substr(0, end);
}

std::string Counted(const std::string& phase, int position, int total) {
  // {0}: what the phase does, {1} of {2} the rows it reached.
  return platform::FormatText(_("{0} {1} of {2}"), PhaseName(phase), position, total);
}

}  // namespace

ProgressStyle ProgressStyleFor(bool quiet) {
  if (quiet) return ProgressStyle::Silent;
  return ::isatty(STDERR_FILENO) == 1 ? ProgressStyle::UpdatingLine : ProgressStyle::LinePerPhase;
}

std::string PhaseName(const std::string& jobPhaseText) {
  if (jobPhaseText == _(app::kTextoFaseCopia)) return _("Copying");
  if (jobPhaseText == _(app::kTextoFaseEtiqueta)) return _("Labelling");
  if (jobPhaseText == _(app::kTextoFaseSaida)) return _("Writing");
  return jobPhaseText;
}

void LabelProgress::Show(const app::TProgressoEtiquetagem& report) {
  // A report at row 0 resets the bar between phases: it counts nothing.
  if (report.texto != FPhase) {
    if (report.posicao == 0 && !report.texto.empty()) return;
    EndPhase();
    FPhase = report.texto;
    FPosition = 0;
  }
  if (FPhase.empty()) return Clear();
  if (report.posicao <= FPosition && report.maximo == FTotal) return;
  FPosition = std::max(FPosition, report.posicao);
  FTotal = report.maximo;
  if (FStyle == ProgressStyle::UpdatingLine) Draw();
}

void LabelProgress::EndPhase() {
  if (FPhase.empty()) return;
  if (FStyle == ProgressStyle::LinePerPhase) {
    std::cerr << Counted(FPhase, FPosition, FTotal) << "\n" << std::flush;
  }
  FPhase.clear();
}

void LabelProgress::Resume() {
  if (FStyle == ProgressStyle::UpdatingLine && !FPhase.empty()) Draw();
}

void LabelProgress::Draw() {
  // The last column stays free: a line that fills it wraps on some
  // terminals, and \r then redraws only the wrapped part.
  const std::size_t width = TerminalColumns() - 1;
  const std::string line = FirstColumns(Counted(FPhase, FPosition, FTotal), width);
  const std::size_t drawn = Columns(line);
  // Blanks over what a longer line before it left (within today's width).
  const std::size_t covered = std::max(drawn, std::min(FDrawnWidth, width));
  std::cerr << "\r" << line << std::string(covered - drawn, ' ') << std::flush;
  FDrawnWidth = covered;
}

void LabelProgress::Clear() {
  if (FDrawnWidth == 0) return;
  std::cerr << "\r" << std::string(FDrawnWidth, ' ') << "\r" << std::flush;
  FDrawnWidth = 0;
}

}  // namespace rotulix::cli
#endif
