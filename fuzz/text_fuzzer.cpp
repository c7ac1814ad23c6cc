// The label's text road alone: any bytes as a UTF-8 name go through font
// choice, bidirectional ordering, shaping and subsetting into a fresh
// document.
//
// Promises checked: a name no installed font shows is named as such (the
// job refuses it); every other name comes back whole from its glyphs —
// each character is carried by exactly one glyph's text, clusters in
// logical order — and its fonts embed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>

#include "fuzz/FuzzPromises.h"
#include "pdf/bytes/MemoryStream.h"
#include "pdf/bytes/PDExceptions.h"
#include "pdf/core/PDRect.h"
#include "pdf/core/PDSaveFlags.h"
#include "pdf/core/TextCodec.h"
#include "pdf/document/PDDocument.h"
#include "pdf/draw/DocumentDrawing.h"
#include "pdf/text/FontChain.h"
#include "pdf/text/ShapedLine.h"

namespace {

using namespace rotulix;

constexpr std::size_t kMaxName = 4096;

std::u32string WithoutIgnorables(const std::u32string& text) {
  std::u32string kept;
  for (const char32_t c : text) {
    if (!pdf::IsDefaultIgnorable(c)) kept.push_back(c);
  }
  return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string name(reinterpret_cast<const char*>(data), std::min(size, kMaxName));
  const std::u32string text = pdf::Utf8ToUtf32(name);
  if (!fuzz::LabelFonts().Missing(text).empty()) return 0;  // the job refuses this name
  const pdf::TgtShapedLine line = pdf::ShapeLine(fuzz::LabelFonts(), text);

  // Every character once, in logical order, across the glyphs' texts.
  std::map<std::size_t, std::u32string> clusters;
  for (const pdf::TgtShapedGlyph& glyph : line.glyphs) {
    if (glyph.text.empty()) continue;
    if (!clusters.emplace(glyph.cluster, glyph.text).second) fuzz::Broken("a cluster has one text");
  }
  std::u32string back;
  for (const auto& [start, characters] : clusters) back += characters;
  if (WithoutIgnorables(back) != WithoutIgnorables(text)) fuzz::Broken("the name comes back whole");

  try {
    pdf::TgtPDDocument document;
    document.NewDocument(pdf::TgtPDRect(0, 0, 595, 842));
    pdf::TgtDocumentDrawing drawing(document, fuzz::LabelFonts());
    drawing.DrawText(1, pdf::TgtLayer::Under, line, {7.5, 800}, 12);
    drawing.Finish();
    pdf::TgtMemoryStream out;
    document.SaveDocument(out, pdf::TgtPDSaveFlags{});
    pdf::TgtPDDocument again;
    again.LoadDocument(std::make_shared<pdf::TgtMemoryStream>(out.Data()));
    if (again.GetPageCount() != 1) fuzz::Broken("the page comes back");
  } catch (const pdf::ExPDFError& error) {
    std::cerr << error.what() << "\n";
    fuzz::Broken("a name every font shows is drawn and embedded");
  }
  return 0;
}
