#include "appserver/PoolDeHash.h"

#include <sys/resource.h>
#include <unistd.h>

namespace rotulix::appserver {
namespace {

constexpr int kPrioridadeMenor = 10;

}  // namespace

TPoolDeHash::TPoolDeHash(int threads, std::size_t capacidadeFila) : FCapacidade(capacidadeFila) {
  for (int i = 0; i < std::max(1, threads); ++i) {
    FThreads.emplace_back([this](std::stop_token parar) { Trabalha(parar); });
  }
}

TPoolDeHash::~TPoolDeHash() {
  for (auto& thread : FThreads) thread.request_stop();
  FSinal.notify_all();
  FThreads.clear();
  FFila.clear();
  FUrgentes.clear();
}

bool TPoolDeHash::Submete(std::function<void()> tarefa, bool urgente) {
  {
    std::lock_guard trava(FTrava);
    auto& fila = urgente ? FUrgentes : FFila;
    if (fila.size() >= FCapacidade) return false;
    fila.push_back(std::move(tarefa));
  }
  FSinal.notify_one();
  return true;
}

void TPoolDeHash::Trabalha(std::stop_token parar) {
  // Checks yield the processor to the threads that serve requests: a flood
  // of guesses then slows the guesses, not the teachers. (Linux gives each
  // thread its own nice value; failing to set it changes nothing else.)
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kPrioridadeMenor);
  for (;;) {
    std::function<void()> tarefa;
    {
      std::unique_lock trava(FTrava);
      if (!FSinal.wait(trava, parar, [this] { return !FUrgentes.empty() || !FFila.empty(); })) {
        return;
      }
      auto& fila = FUrgentes.empty() ? FFila : FUrgentes;
      tarefa = std::move(fila.front());
      fila.pop_front();
    }
    tarefa();
  }
}

}  // namespace rotulix::appserver
