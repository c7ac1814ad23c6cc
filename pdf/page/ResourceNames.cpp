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

thread_local const TgtRepeatableResourceNames* RepeatableNames = nullptr;

}  // namespace

std::uint32_t DrawResourceNameSuffix() {
  std::lock_guard guard(GeneratorLock());
  std::uniform_int_distribution<std::uint32_t> draw(0, kMaxResourceNameSuffix);
  return draw(Generator());
}

TgtRepeatableResourceNames::TgtRepeatableResourceNames(std::uint32_t seed) : FSeed(seed) {
  RepeatableNames = this;
}

TgtRepeatableResourceNames::~TgtRepeatableResourceNames() {
  RepeatableNames = nullptr;
}

std::uint32_t TgtRepeatableResourceNames::Suffix(std::string_view prefix, int attempt) const {
  // FNV-1a over the seed, the prefix and the attempt: the same in every run
  // and on every machine.
  std::uint64_t hash = 14695981039346656037ull;
  const auto mix = [&hash](unsigned char byte) {
    hash ^= byte;
    hash *= 1099511628211ull;
  };
  for (int shift = 0; shift < 32; shift += 8) mix(static_cast<unsigned char>(FSeed >> shift));
  for (const char c : prefix) mix(static_cast<unsigned char>(c));
  for (int shift = 0; shift < 32; shift += 8) mix(static_cast<unsigned char>(attempt >> shift));
  return static_cast<std::uint32_t>(hash %
                                    (static_cast<std::uint64_t>(kMaxResourceNameSuffix) + 1));
}

std::string NewResourceName(std::string_view prefix,
                            const std::function<bool(const std::string&)>& isTaken) {
  std::string name;
  for (int attempt = 0; attempt < 64; ++attempt) {
    const std::uint32_t suffix =
        RepeatableNames ? RepeatableNames->Suffix(prefix, attempt) : DrawResourceNameSuffix();
    name = std::string(prefix) + std::to_string(suffix);
    if (!isTaken || !isTaken(name)) break;
  }
  return name;
}

}  // namespace rotulix::pdf
