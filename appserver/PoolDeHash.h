#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace rotulix::appserver {

// A few threads for the slow password checks, apart from the threads that
// serve the network, so that a flood of sign-ins cannot hold up the other
// requests. Jobs come in two queues: the urgent ones (sign-ins from
// addresses without failures) are taken first, so honest sign-ins do not
// wait behind a guessing flood. Each queue is bounded: when it is full a
// job is refused at once and the caller answers "busy" instead of letting
// the wait grow.
class TPoolDeHash {
 public:
  TPoolDeHash(int threads, std::size_t capacidadeFila);
  // Discards the jobs still queued and waits for the running ones.
  ~TPoolDeHash();
  TPoolDeHash(const TPoolDeHash&) = delete;
  TPoolDeHash& operator=(const TPoolDeHash&) = delete;

  // Queues a job; false (and the job is dropped) when its queue is full.
  bool Submete(std::function<void()> tarefa, bool urgente = false);

 private:
  void Trabalha(std::stop_token parar);

  std::size_t FCapacidade;
  std::mutex FTrava;
  std::condition_variable_any FSinal;
  std::deque<std::function<void()>> FUrgentes;
  std::deque<std::function<void()>> FFila;
  std::vector<std::jthread> FThreads;
};

}  // namespace rotulix::appserver
