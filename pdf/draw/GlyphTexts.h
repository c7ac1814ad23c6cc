#pragma once

#include <string>
#include <vector>

namespace rotulix::pdf {

struct TgtShapedLine;

// The characters each glyph's code stands for in the font's ToUnicode map,
// chosen so that readers give the line's text back exactly.
//
// Readers (poppler, pdf.js, PDFium) take a line's glyphs in the order they
// are stored, which is visual, join what each glyph's code maps to, and
// reverse the right-to-left stretches character by character. None of
// them keeps a glyph's characters together through that reversal, and
// pdf.js ignores /ActualText spans. So every glyph of a cluster carries a
// share of the cluster's characters, in stored order: for a left-to-right
// cluster the text itself, for a right-to-left one the text reversed, so
// that the readers' reversal puts it back (a lam-alef ligature maps to
// alef, lam). A cluster with more glyphs than characters (Thai sara am,
// drawn as nikhahit and sara aa) leaves its surplus glyphs, the
// zero-width ones first, with no characters: the empty text.
//
// A share never ends with a format character (ZWJ, ZWNJ): pdf.js drops a
// glyph whose characters end with one, so it goes with the character after it.
std::vector<std::u32string> GlyphTexts(const TgtShapedLine& line);

}  // namespace rotulix::pdf
