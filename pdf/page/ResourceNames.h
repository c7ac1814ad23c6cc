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
// last candidate is returned).
std::string NewResourceName(std::string_view prefix,
                            const std::function<bool(const std::string&)>& isTaken = {});

}  // namespace rotulix::pdf
