#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rotulix::pdf {

class TgtPDPage;
class TgtPDStream;

// What the content of a page leaves open at its end, and what it pops that
// it never pushed, so that drawing after it can be sealed off from it:
// nothing the content does (a "Q" too many, a turned and scaled matrix
// left set, an optional-content section that hides what follows, a text
// object left open) may reach what is drawn afterwards.
struct TgtContentBalance {
  int surplusRestores = 0;   // "Q" with no "q" of the content's own open
  int openSaves = 0;         // "q" still open at the end
  int openMarked = 0;        // "BDC"/"BMC" still open outside a text object
  int openMarkedInText = 0;  // opened inside the text object left open
  bool textOpen = false;     // "BT" without its "ET"
  bool pathOpen = false;     // a path built and never painted
  int problems = 0;          // malformed stretches the reader passed over

  // The operators to put before the content: one "q" for each surplus "Q"
  // and one more, that the suffix restores.
  std::string Prefix() const;
  // The operators to put after it: end the path, close the marked content
  // and the text object in the order they were opened, and restore every
  // state saved since the prefix.
  std::string Suffix() const;
};

// Follows the operators of a page's content streams, in painting order.
class TgtContentBalanceScan {
 public:
  // Adds the decoded data of the next content stream.
  void Add(std::string data);
  const TgtContentBalance& Result() const { return FBalance; }

 private:
  void Operator(std::string_view name);

  TgtContentBalance FBalance;
};

// The stream of each element of the page's "Contents" now, in painting
// order (nullptr where an element is no stream).
std::vector<const TgtPDStream*> ContentStreamsOf(TgtPDPage& page);

// The balance of everything the page's "Contents" holds now. A stream whose
// data would decode beyond kMaxContentBytes raises ExStreamTooLarge.
inline constexpr std::uint64_t kMaxContentBytes = 512ull << 20;
TgtContentBalance ContentBalanceOf(TgtPDPage& page);

}  // namespace rotulix::pdf
