#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>

namespace rotulix::test {

// Runs work in a forked child whose address space may grow by at most
// budgetBytes beyond what it already uses (setrlimit), and returns the
// child's exit code: work's result, 90 when it threw (std::bad_alloc when
// the budget ran out), or -1 when the child died of a signal. Cost tests
// judge memory this way, never time.
inline int RunWithMemoryBudget(std::uint64_t budgetBytes, const std::function<int()>& work) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    std::uint64_t pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
      if (std::fscanf(statm, "%lu", reinterpret_cast<unsigned long*>(&pages)) != 1) pages = 0;
      std::fclose(statm);
    }
    const std::uint64_t used = pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = used + budgetBytes;
    ::setrlimit(RLIMIT_AS, &limit);
    int code = 90;
    try {
      code = work();
    } catch (const std::exception&) {
      code = 90;
    }
    std::fflush(nullptr);
    ::_exit(code);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace rotulix::test
