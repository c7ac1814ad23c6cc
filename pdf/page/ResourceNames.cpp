/*
 * Builds names from a prefix and a random number, using one generator that all threads share
 * behind a mutex.
 */
#include "pdf/page/ResourceNames.h"

#include <mutex>
#include <random>

namespace rotulix::pdf {

namespace {

std::mutex& GeneratorLock() {
  static std::mutex lock;
  return lock;
}

std::mt19937& Generator() {
  static std::mt19937 generator = [] {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device()};
    return std::mt19937(seed);
  }();
  return generator;
}

}  // namespace

std::uint32_t DrawResourceNameSuffix() {
  // Each draw changes the generator's state, so the lock covers the whole draw. It is released
  // before isTaken runs, so that callback may draw suffixes itself.
  std::lock_guard guard(GeneratorLock());
  std::uniform_int_distribution<std::uint32_t> draw(0, kMaxResourceNameSuffix);
  return draw(Generator());
}

std::string NewResourceName(std::string_view prefix,
                            const std::function<bool(const std::string&)>& isTaken) {
  std::string name;
  for (int attempt = 0; attempt < 64; ++attempt) {
    name = std::string(prefix) + std::to_string(DrawResourceNameSuffix());
    // Without a callback the first candidate is accepted.
    if (!isTaken || !isTaken(name)) break;
  }
  return name;
}

}  // namespace rotulix::pdf
