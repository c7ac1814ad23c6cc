#pragma once

#include <functional>
#include <string>

namespace rotulix::pdf {

// What the caller asks of a save. Only Incremental, Full and
// StoreIdenticalObjectsOnce change what is written; the others are carried
// along.
struct TgtPDSaveFlags {
  bool Incremental = false;
  bool Full = true;
  bool Copy = false;
  bool Linearize = false;
  bool UniDirectional = false;
  bool KeepModDate = false;
  bool UnCompressed = false;
  bool Compressed = false;
  // A full save without encryption writes objects with equal bytes once
  // (pages, annotations and the like keep their own objects).
  bool StoreIdenticalObjectsOnce = false;
  // A document without pages is written as it is (qpdf and mutool write
  // one); without this it is refused, since no copy or merge may be empty.
  bool AllowNoPages = false;
};

// Asked by the writer between the objects it writes (from the saving
// thread); true stops the save with ExSaveCancelled. It must be cheap: a
// large document asks it hundreds of thousands of times.
using TgtPDSaveCancelCheck = std::function<bool()>;

struct TgtPDSaveOptions {
  std::string Header = "%PDF-1.4\r\n";
  TgtPDSaveFlags Flags;
  // Empty: the save always runs to its end.
  TgtPDSaveCancelCheck CancelRequested;
};

}  // namespace rotulix::pdf
