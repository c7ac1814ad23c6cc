#include "pdf/font/InstalledFontCache.h"

#include <map>
#include <tuple>

#include "pdf/font/FontProcessor.h"

namespace rotulix::pdf {

namespace {

using TgtFontKey = std::tuple<std::string, int, bool, bool>;

// More than a job stamps with; a program that measures many faces starts
// afresh when the map is full instead of keeping every font file.
constexpr std::size_t kMaxRemembered = 8;

}  // namespace

std::shared_ptr<TgtFontProcessor> InstalledFontProcessor(const std::string& familyName,
                                                         int pointSize, bool bold, bool italic,
                                                         std::uint8_t& errorCode) {
  thread_local std::map<TgtFontKey, std::shared_ptr<TgtFontProcessor>> remembered;
  TgtFontKey key{familyName, pointSize, bold, italic};
  if (const auto found = remembered.find(key); found != remembered.end()) {
    errorCode = Success;
    return found->second;
  }
  auto processor = std::make_shared<TgtFontProcessor>(familyName, pointSize, bold, italic,
                                                      errorCode);
  if (errorCode == Success) {
    if (remembered.size() >= kMaxRemembered) remembered.clear();
    remembered.emplace(std::move(key), processor);
  }
  return processor;
}

}  // namespace rotulix::pdf
