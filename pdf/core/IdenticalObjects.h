#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace rotulix::pdf {

class TgtPDBaseObject;

// The bodies of the objects a save has written (what follows "N 0 obj"),
// so that an object whose bytes equal an earlier one's is written once and
// referred to by the earlier number. Bodies are found by hash and then
// compared byte for byte. Memory is bounded: once the remembered bodies
// reach the budget, new bodies are no longer remembered (they are still
// written, and still found when equal to one remembered before).
class TgtPDIdenticalObjects {
 public:
  static constexpr std::size_t kDefaultBudget = 64u << 20;

  explicit TgtPDIdenticalObjects(std::size_t budget = kDefaultBudget) : FBudget(budget) {}

  // The output number of an earlier object with exactly these bytes.
  std::optional<std::uint32_t> Find(std::string_view body) const;
  void Remember(std::string_view body, std::uint32_t number);

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>{}(text);
    }
  };
  std::unordered_map<std::string, std::uint32_t, Hash, std::equal_to<>> FBodies;
  std::size_t FBudget;
  std::size_t FHeld = 0;
};

// True for objects that stand for one thing of their own even when their
// bytes equal another's: the catalog, page tree nodes, pages, annotations,
// form fields and outline items. Two pages with equal bytes are still two
// pages; they are never written as one object.
bool KeepsItsIdentity(const TgtPDBaseObject& object);

}  // namespace rotulix::pdf
