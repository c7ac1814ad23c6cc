#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace rotulix::pdf {

// The largest suffix of a generated resource name.
inline constexpr std::uint32_t kMaxResourceNameSuffix = 2147483646;

// A uniform draw from 0 to kMaxResourceNameSuffix from one process-wide
// generator, seeded once from the system's random source.
std::uint32_t DrawResourceNameSuffix();

// prefix followed by the decimal form of a fresh suffix, drawn again while
// isTaken answers true for the candidate (bounded: after many collisions the
// last candidate is returned). While a TgtRepeatableResourceNames lives on
// the calling thread, the suffixes come from its seed instead (see there).
std::string NewResourceName(std::string_view prefix,
                            const std::function<bool(const std::string&)>& isTaken = {});

// While it lives, the n-th candidate for a prefix on this thread is a
// function of the seed, the prefix and n alone: pages stamped the same way
// get the same resource names, on every page of a document and in every
// document stamped under the same seed, so the stamped objects have equal
// bytes and a save can store them once. Collisions with names a page
// already has still move on to the next candidate. Instances do not nest.
class TgtRepeatableResourceNames {
 public:
  explicit TgtRepeatableResourceNames(std::uint32_t seed);
  ~TgtRepeatableResourceNames();
  TgtRepeatableResourceNames(const TgtRepeatableResourceNames&) = delete;
  TgtRepeatableResourceNames& operator=(const TgtRepeatableResourceNames&) = delete;

  std::uint32_t Suffix(std::string_view prefix, int attempt) const;

 private:
  std::uint32_t FSeed;
};

}  // namespace rotulix::pdf
