#pragma once

// What the label fuzzers share: the label's fonts, made once per process,
// and the way a broken promise ends the run.

#include <cstdlib>
#include <iostream>

#include "pdf/text/FontChain.h"

namespace rotulix::fuzz {

inline pdf::TgtFontChain& LabelFonts() {
  static pdf::TgtFontChain fonts("Calibri");
  return fonts;
}

[[noreturn]] inline void Broken(const char* promise) {
  std::cerr << "promise broken: " << promise << "\n";
  std::abort();
}

}  // namespace rotulix::fuzz
