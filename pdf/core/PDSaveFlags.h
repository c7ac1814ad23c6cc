#pragma once

#include <string>

namespace rotulix::pdf {

// What the caller asks of a save. Only Incremental and Full change what is
// written; the others are carried along.
struct TgtPDSaveFlags {
  bool Incremental = false;
  bool Full = true;
  bool Copy = false;
  bool Linearize = false;
  bool UniDirectional = false;
  bool KeepModDate = false;
  bool UnCompressed = false;
  bool Compressed = false;
};

struct TgtPDSaveOptions {
  std::string Header = "%PDF-1.4\r\n";
  TgtPDSaveFlags Flags;
};

}  // namespace rotulix::pdf
