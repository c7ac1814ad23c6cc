/*
 * Turns the first SIGINT or SIGTERM into a cancel request for one job. The constructor publishes
 * the job through file-wide atomics before installing the handler that reads them. The destructor
 * works the other way round, restoring the old handlers before it clears the job pointer.
 */
#include "cli/InterruptCancel.h"

#include <unistd.h>

#include <atomic>

#include "app/job/Etiquetagem.h"

namespace rotulix::cli {

namespace {

// A signal handler may only touch lock-free atomics and call
// async-signal-safe functions (write); TGeradorPdfEtiquetado::Cancela is a
// store to a lock-free atomic flag.
static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<app::TGeradorPdfEtiquetado*>::is_always_lock_free);
std::atomic<bool> gInterrupted{false};
std::atomic<app::TGeradorPdfEtiquetado*> gJob{nullptr};

extern "C" void CancelJob(int) {
  gInterrupted.store(true);
  if (app::TGeradorPdfEtiquetado* job = gJob.load()) job->Cancela();
  constexpr char kNotice[] = "\nCancelando... (Ctrl-C de novo encerra sem limpar)\n";
  [[maybe_unused]] const auto ignored = ::write(STDERR_FILENO, kNotice, sizeof kNotice - 1);
}

}  // namespace

InterruptCancel::InterruptCancel(app::TGeradorPdfEtiquetado& job) {
  gInterrupted.store(false);
  gJob.store(&job);
  struct sigaction action {};
  action.sa_handler = CancelJob;
  // SA_RESETHAND works per signal, so after a SIGINT the SIGTERM handler is still in place.
  // SA_RESTART lets interrupted system calls resume where the system supports it.
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &FPreviousInt);
  sigaction(SIGTERM, &action, &FPreviousTerm);
}

InterruptCancel::~InterruptCancel() {
  sigaction(SIGINT, &FPreviousInt, nullptr);
  sigaction(SIGTERM, &FPreviousTerm, nullptr);
  gJob.store(nullptr);
}

bool InterruptCancel::Interrupted() const {
  return gInterrupted.load();
}

}  // namespace rotulix::cli
