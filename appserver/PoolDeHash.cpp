#include "appserver/PoolDeHash.h"

namespace rotulix::appserver {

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
}

bool TPoolDeHash::Submete(std::function<void()> tarefa) {
  {
    std::lock_guard trava(FTrava);
    if (FFila.size() >= FCapacidade) return false;
    FFila.push_back(std::move(tarefa));
  }
  FSinal.notify_one();
  return true;
}

void TPoolDeHash::Trabalha(std::stop_token parar) {
  for (;;) {
    std::function<void()> tarefa;
    {
      std::unique_lock trava(FTrava);
      if (!FSinal.wait(trava, parar, [this] { return !FFila.empty(); })) return;
      tarefa = std::move(FFila.front());
      FFila.pop_front();
    }
    tarefa();
  }
}

}  // namespace rotulix::appserver
