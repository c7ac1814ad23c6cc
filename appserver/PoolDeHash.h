#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "appserver/ControleDeEntradas.h"

namespace rotulix::appserver {

// A few threads for the slow password checks, apart from the threads that
// serve the network, so that a flood of sign-ins cannot hold up the other
// requests. Jobs come in three queues: sign-ins from address groups where
// someone signed in lately, then those from groups without failures, both
// on threads of normal priority; those from failing groups on threads of
// their own at a lower priority. Honest sign-ins thus never wait behind a
// guess, nor share a slowed thread with one. Each queue is bounded: when it is full a
// job is refused at once and the caller answers "busy" instead of letting
// the wait grow.
class TPoolDeHash {
 public:
  // threads for each queue.
  TPoolDeHash(int threads, std::size_t capacidadeFila);
  // Discards the jobs still queued and waits for the running ones.
  ~TPoolDeHash();
  TPoolDeHash(const TPoolDeHash&) = delete;
  TPoolDeHash& operator=(const TPoolDeHash&) = delete;

  // Queues a job; false (and the job is dropped) when its queue is full.
  bool Submete(std::function<void()> tarefa,
               TPrioridadeEntrada prioridade = TPrioridadeEntrada::Falhando);

 private:
  void Trabalha(std::stop_token parar, bool falhando);
  std::deque<std::function<void()>>& Fila(TPrioridadeEntrada prioridade);

  std::size_t FCapacidade;
  std::mutex FTrava;
  std::condition_variable_any FSinal;
  std::deque<std::function<void()>> FConhecidos;
  std::deque<std::function<void()>> FLimpos;
  std::deque<std::function<void()>> FFalhando;
  std::vector<std::jthread> FThreads;
};

}  // namespace rotulix::appserver
