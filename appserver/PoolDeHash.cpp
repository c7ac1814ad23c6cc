#include "appserver/PoolDeHash.h"

#include <sys/resource.h>
#include <unistd.h>

namespace rotulix::appserver {
namespace {

constexpr int kPrioridadeMenor = 10;

}  // namespace

TPoolDeHash::TPoolDeHash(int threads, std::size_t capacidadeFila) : FCapacidade(capacidadeFila) {
  for (int i = 0; i < std::max(1, threads); ++i) {
    FThreads.emplace_back([this](std::stop_token parar) { Trabalha(parar, true); });
    FThreads.emplace_back([this](std::stop_token parar) { Trabalha(parar, false); });
  }
}

TPoolDeHash::~TPoolDeHash() {
  for (auto& thread : FThreads) thread.request_stop();
  FSinal.notify_all();
  FThreads.clear();
  FConhecidos.clear();
  FLimpos.clear();
  FFalhando.clear();
}

std::deque<std::function<void()>>& TPoolDeHash::Fila(TPrioridadeEntrada prioridade) {
  switch (prioridade) {
    case TPrioridadeEntrada::Conhecido:
      return FConhecidos;
    case TPrioridadeEntrada::Limpo:
      return FLimpos;
    case TPrioridadeEntrada::Falhando:
      break;
  }
  return FFalhando;
}

bool TPoolDeHash::Submete(std::function<void()> tarefa, TPrioridadeEntrada prioridade) {
  {
    std::lock_guard trava(FTrava);
    auto& fila = Fila(prioridade);
    if (fila.size() >= FCapacidade) return false;
    fila.push_back(std::move(tarefa));
  }
  FSinal.notify_all();  // the threads of the other queue cannot take this job
  return true;
}

void TPoolDeHash::Trabalha(std::stop_token parar, bool falhando) {
  // Checks of failing addresses yield the processor to the threads that
  // serve requests: a flood of guesses then slows the guesses, not the
  // teachers. (Linux gives each thread its own nice value; failing to set
  // it changes nothing else. A thread cannot take it back, so the two
  // kinds of job have their own threads.)
  if (falhando) setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kPrioridadeMenor);
  // The queues this thread takes from, in order.
  const std::vector<std::deque<std::function<void()>>*> filas =
      falhando ? std::vector{&FFalhando} : std::vector{&FConhecidos, &FLimpos};
  const auto proxima = [&filas]() -> std::deque<std::function<void()>>* {
    for (auto* fila : filas) {
      if (!fila->empty()) return fila;
    }
    return nullptr;
  };
  for (;;) {
    std::function<void()> tarefa;
    {
      std::unique_lock trava(FTrava);
      if (!FSinal.wait(trava, parar, [&proxima] { return proxima() != nullptr; })) return;
      auto* fila = proxima();
      tarefa = std::move(fila->front());
      fila->pop_front();
    }
    tarefa();
  }
}

}  // namespace rotulix::appserver
