#include "cli/InterruptCancel.h"

#include <unistd.h>

#include <atomic>
#include <string>

#include "app/job/Etiquetagem.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::cli {

namespace {

// A signal handler may only touch lock-free atomics and call
// async-signal-safe functions (write); TGeradorPdfEtiquetado::Cancela is a
// store to a lock-free atomic flag.
static_assert(std::atomic<bool>::is_always_lock_free);
static_assert(std::atomic<app::TGeradorPdfEtiquetado*>::is_always_lock_free);
std::atomic<bool> gInterrupted{false};
std::atomic<app::TGeradorPdfEtiquetado*> gJob{nullptr};

// What the handler writes, translated before it is installed: a handler
// may not look texts up.
std::string gNotice;
std::atomic<const std::string*> gNoticeReady{nullptr};

extern "C" void CancelJob(int) {
  gInterrupted.store(true);
  if (app::TGeradorPdfEtiquetado* job = gJob.load()) job->Cancela();
  if (const std::string* notice = gNoticeReady.load()) {
    [[maybe_unused]] const auto ignored = ::write(STDERR_FILENO, notice->data(), notice->size());
  }
}

}  // namespace

InterruptCancel::InterruptCancel(app::TGeradorPdfEtiquetado& job) {
  gInterrupted.store(false);
  gNoticeReady.store(nullptr);
  gNotice = std::string("\n") + _("Cancelling... (Ctrl-C again ends without cleaning up)") + "\n";
  gNoticeReady.store(&gNotice);
  gJob.store(&job);
  struct sigaction action {};
  action.sa_handler = CancelJob;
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
