#pragma once

#include <string>
#include <vector>

namespace rotulix::pdf {
class TgtPDDocument;
}

namespace rotulix::app {

// What reading the source PDF (loaded as documento) had to mend (a
// rebuilt cross-reference table, a corrected stream length, a mended page
// tree, an object that could not be read), one line each, after every
// object is read. A damaged exam is still labelled; the job tells of it
// once per run. Empty when the source reads clean.
std::vector<std::string> AvisosDaOrigem(pdf::TgtPDDocument& documento);

// The same repairs in the library's own words (what was mended, its kind,
// object and offset), for a "Detalhes" part: the window tells the user in
// Portuguese that the exam was repaired and keeps these under it.
std::vector<std::string> ReparosDaOrigem(pdf::TgtPDDocument& documento);

}  // namespace rotulix::app
