#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rotulix::pdf {

// Something reading had to mend in a damaged file. The reader carries on
// with the mended form; the warning says what it changed and where.
struct TgtPDWarning {
  enum class Kind {
    kXRefRebuilt,            // the cross-reference data was rebuilt by a scan
    kStreamLengthCorrected,  // a stream's Length did not end at its data
    kPageTreeMended,         // the page tree was read other than written
    kObjectIgnored,          // an object the table lists could not be read
    kObjectMalformed,        // an object's body is not one value ended by endobj
    kPageContentUnusable,    // a page's Contents is neither a stream nor an array of them
  };
  Kind kind;
  std::uint32_t objNumber = 0;  // 0: no single object
  std::int64_t offset = -1;     // in the file; -1: no single place
  std::string text;
};

// A short stable name for the kind ("xref-rebuilt", ...), for output.
const char* WarningKindName(TgtPDWarning::Kind kind);

// One line for people: the text, then the kind and where, such as
// "stream Length 40 does not end the data; read 12 bytes
// [stream-length-corrected, object 4, offset 310]".
std::string DescribeWarning(const TgtPDWarning& warning);

// The warnings of one document, in the order they arose. The same warning
// (kind, object and offset) is kept once however often the object is read,
// and a hostile file cannot make the list grow without bound.
class TgtPDWarnings {
 public:
  void Add(TgtPDWarning warning);
  const std::vector<TgtPDWarning>& Items() const { return FItems; }
  bool Empty() const { return FItems.empty(); }
  bool Has(TgtPDWarning::Kind kind) const;
  // Warnings not kept once the list was full.
  std::size_t Dropped() const { return FDropped; }

  static constexpr std::size_t kMaxWarnings = 100;

 private:
  bool Holds(const TgtPDWarning& warning) const;

  std::vector<TgtPDWarning> FItems;
  std::size_t FDropped = 0;
};

}  // namespace rotulix::pdf
