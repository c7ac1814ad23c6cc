#pragma once

#include <csignal>

namespace rotulix::app {
class TGeradorPdfEtiquetado;
}

namespace rotulix::cli {

// While alive, SIGINT (Ctrl-C) and SIGTERM ask the labelling job to stop
// before its next step instead of ending the process, so that the job
// cleans up after itself. The handler only sets atomic flags and writes a
// fixed notice to standard error. It is reset after one signal: a second
// Ctrl-C ends the process at once. One at a time; the previous handlers
// come back on destruction.
class InterruptCancel {
 public:
  explicit InterruptCancel(app::TGeradorPdfEtiquetado& job);
  ~InterruptCancel();
  InterruptCancel(const InterruptCancel&) = delete;
  InterruptCancel& operator=(const InterruptCancel&) = delete;

  // Whether a signal came while this was alive.
  bool Interrupted() const;

 private:
  struct sigaction FPreviousInt {};
  struct sigaction FPreviousTerm {};
};

}  // namespace rotulix::cli
