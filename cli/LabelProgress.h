#pragma once

#include <string>

#include "app/job/Etiquetagem.h"

namespace rotulix::cli {

// How `label` shows the job's progress on standard error.
enum class ProgressStyle {
  // One line redrawn in place (a terminal), cleared when the job ends.
  UpdatingLine,
  // One line per finished phase with its final count (a pipe or a file).
  LinePerPhase,
  // Nothing (--quiet).
  Silent,
};

// UpdatingLine when standard error is a terminal, LinePerPhase otherwise;
// Silent when quiet.
ProgressStyle ProgressStyleFor(bool quiet);

// The CLI's name of one of the job's phases: what the phase does, in a
// word (the compact road's first phase copies the pages of an exam read
// once, so it is "Copiando", not the window's "Importando").
std::string PhaseName(const std::string& jobPhaseText);

// Turns the job's reports (each phase starts at its first row, moves to
// its last, and an empty text ends the run) into what ProgressStyle says;
// each phase is shown once, with the count it really reached.
class LabelProgress {
 public:
  explicit LabelProgress(ProgressStyle style) : FStyle(style) {}
  ~LabelProgress() { Clear(); }
  LabelProgress(const LabelProgress&) = delete;
  LabelProgress& operator=(const LabelProgress&) = delete;

  void Show(const app::TProgressoEtiquetagem& report);
  // Takes the redrawn line off the terminal, so that a warning or an
  // error starts on a clean line; Resume draws it again.
  void Clear();
  void Resume();

 private:
  void EndPhase();
  void Draw();

  ProgressStyle FStyle;
  std::string FPhase;  // the job's text of the phase under way
  int FPosition = 0;
  int FTotal = 0;
  std::size_t FDrawnWidth = 0;  // columns of the line on the terminal
};

}  // namespace rotulix::cli
