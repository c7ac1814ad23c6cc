#include "pdf/draw/GlyphTexts.h"

#include <algorithm>
#include <cstddef>

#include "pdf/text/FontChain.h"
#include "pdf/text/ShapedLine.h"

namespace rotulix::pdf {

namespace {

// The glyphs of one cluster: adjacent, of one face, run and cluster.
struct TgtGlyphRange {
  std::size_t first = 0;
  std::size_t end = 0;
};

bool SameCluster(const TgtShapedGlyph& a, const TgtShapedGlyph& b) {
  return a.face == b.face && a.cluster == b.cluster && a.rightToLeft == b.rightToLeft;
}

std::vector<TgtGlyphRange> Clusters(const std::vector<TgtShapedGlyph>& glyphs) {
  std::vector<TgtGlyphRange> clusters;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    if (!clusters.empty() && SameCluster(glyphs[clusters.back().first], glyphs[i])) {
      clusters.back().end = i + 1;
    } else {
      clusters.push_back({i, i + 1});
    }
  }
  return clusters;
}

// The characters in stored order, cut into the smallest pieces a glyph may
// carry: one character with the format characters before it (those at the
// end join the last piece).
std::vector<std::u32string> Pieces(const std::u32string& stored) {
  std::vector<std::u32string> pieces;
  std::u32string pending;
  for (const char32_t c : stored) {
    pending.push_back(c);
    if (!IsDefaultIgnorable(c)) {
      pieces.push_back(std::move(pending));
      pending.clear();
    }
  }
  if (!pending.empty()) {
    if (pieces.empty()) {
      pieces.push_back(std::move(pending));
    } else {
      pieces.back() += pending;
    }
  }
  return pieces;
}

// Which glyphs of the cluster carry characters when there are fewer pieces
// than glyphs: the surplus are taken from the zero-width glyphs, last
// first, then from the others, last first.
std::vector<bool> Carriers(const std::vector<TgtShapedGlyph>& glyphs, TgtGlyphRange range,
                           std::size_t pieces) {
  const std::size_t count = range.end - range.first;
  std::vector<bool> carries(count, true);
  std::size_t surplus = count > pieces ? count - pieces : 0;
  for (const bool zeroWidthPass : {true, false}) {
    for (std::size_t k = count; k-- > 0 && surplus > 0;) {
      const bool zeroWidth = glyphs[range.first + k].advance == 0;
      if (carries[k] && zeroWidth == zeroWidthPass) {
        carries[k] = false;
        --surplus;
      }
    }
  }
  return carries;
}

void ShareCluster(const std::vector<TgtShapedGlyph>& glyphs, TgtGlyphRange range,
                  std::vector<std::u32string>& texts) {
  std::u32string text;
  for (std::size_t i = range.first; i < range.end; ++i) text += glyphs[i].text;
  if (glyphs[range.first].rightToLeft) std::reverse(text.begin(), text.end());
  if (range.end - range.first == 1) {
    texts[range.first] = std::move(text);
    return;
  }
  const std::vector<std::u32string> pieces = Pieces(text);
  const std::vector<bool> carries = Carriers(glyphs, range, pieces.size());
  const auto carriers = static_cast<std::size_t>(std::count(carries.begin(), carries.end(), true));
  // Each carrier takes one piece; the last takes what remains.
  std::size_t next = 0;
  std::size_t seen = 0;
  for (std::size_t k = 0; k < carries.size(); ++k) {
    if (!carries[k] || next >= pieces.size()) continue;
    std::u32string& share = texts[range.first + k];
    const std::size_t take = ++seen == carriers ? pieces.size() - next : 1;
    for (std::size_t p = 0; p < take; ++p) share += pieces[next++];
  }
}

}  // namespace

std::vector<std::u32string> GlyphTexts(const TgtShapedLine& line) {
  std::vector<std::u32string> texts(line.glyphs.size());
  for (const TgtGlyphRange range : Clusters(line.glyphs)) ShareCluster(line.glyphs, range, texts);
  return texts;
}

}  // namespace rotulix::pdf
