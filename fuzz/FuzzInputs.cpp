/*
 * Drives the PDF code with arbitrary bytes on three roads: single objects, one filter chain, and
 * whole documents. Results are thrown away, since the point is that reading, decoding and writing
 * finish. Only the document road catches ExPDFError; an exception on the other two leaves the
 * function. Decoded output and object and page walks are capped so that one input cannot run on
 * for long.
 */
#include "fuzz/FuzzInputs.h"

#include <algorithm>
#include <vector>

#include "pdf/bytes/MemoryStream.h"
#include "pdf/bytes/PDExceptions.h"
#include "pdf/core/PDArray.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDFilterManager.h"
#include "pdf/core/PDInteger.h"
#include "pdf/core/PDName.h"
#include "pdf/core/PDParser.h"
#include "pdf/core/PDStream.h"
#include "pdf/document/PDDocument.h"
#include "pdf/document/PDDocumentFonts.h"
#include "pdf/page/PDPage.h"

namespace rotulix::fuzz {

using namespace rotulix::pdf;

namespace {

constexpr std::size_t kMaxDecoded = 8 * 1024 * 1024;
constexpr int kMaxObjects = 100000;

// Reads by blocks first, then rewinds and reads up to 64 bytes singly, so that both ways of
// reading and Reset are exercised. The cap is tested before a block is read, so the total can pass
// kMaxDecoded by less than one block.
void Drain(TgtStream& stream) {
  std::vector<std::uint8_t> block(64 * 1024);
  std::size_t total = 0;
  while (total < kMaxDecoded) {
    const std::size_t got = stream.Read(block.data(), block.size());
    if (got == 0) break;
    total += got;
  }
  stream.Reset();
  for (int i = 0; i < 64 && stream.GetChar() >= 0; ++i) stream.LookChar();
}

std::unique_ptr<TgtPDBaseObject> Integer(int value) {
  return std::make_unique<TgtPDInteger>(value);
}

}  // namespace

void ParseAllObjects(const std::string& data) {
  auto lexer = std::make_unique<TgtPDLexer>(std::make_shared<TgtMemoryStream>(data));
  TgtPDParser parser(nullptr, nullptr, true, std::move(lexer));
  // The object cap also ends the loop if the parser never reaches the end of the data.
  for (int i = 0; i < kMaxObjects && !parser.Current().IsEOF(); ++i) {
    auto object = parser.GetObject();
    if (auto* stream = As<TgtPDStream>(object.get())) Drain(*stream->GetStream());
    TgtMemoryStream out;
    object->SaveToStream(out, false, nullptr);
  }
}

void DecodeThroughFilterChain(const std::uint8_t* data, std::size_t size) {
  // Two bytes choose the chain and its parameters, and at least one must be left to decode.
  if (size < 3) return;
  static const char* const kFilters[] = {
      "FlateDecode",     "LZWDecode", "ASCIIHexDecode", "ASCII85Decode",
      "RunLengthDecode", "DCTDecode", "Unknown",        "Fl"};
  static const int kPredictors[] = {1, 2, 10, 11, 12, 13, 14, 15};
  const std::uint8_t selector = data[0];
  const std::uint8_t params = data[1];
  auto dict = std::make_shared<TgtPDDictionary>();
  auto filters = std::make_unique<TgtPDArray>();
  filters->Add(std::make_unique<TgtPDName>(kFilters[selector & 7]));
  // Bit 7 of selector adds a second filter, named by bits 3 to 5. For example, 0x88 gives
  // FlateDecode followed by LZWDecode.
  if (selector & 0x80) filters->Add(std::make_unique<TgtPDName>(kFilters[(selector >> 3) & 7]));
  auto parms = std::make_unique<TgtPDDictionary>();
  parms->Add("Predictor", Integer(kPredictors[params & 7]));
  // The parameter fields share bits, so they do not vary independently. With params 0x2B the
  // predictor is 11, Columns is 1 + 5 * 3 = 16 and Colors is 1; BitsPerComponent is 4 if bit 6 of
  // selector is set, else 8.
  parms->Add("Columns", Integer(1 + ((params >> 3) & 31) * 3));
  parms->Add("Colors", Integer(1 + ((params >> 6) & 3)));
  parms->Add("BitsPerComponent", Integer((selector & 0x40) ? 1 << ((params >> 4) & 3) : 8));
  parms->Add("EarlyChange", Integer((selector >> 5) & 1));
  auto parmsArray = std::make_unique<TgtPDArray>();
  // The array has a single entry, which belongs to the first filter; a second filter runs without
  // parameters.
  parmsArray->Add(std::move(parms));
  dict->Add("Filter", std::move(filters));
  dict->Add("DecodeParms", std::move(parmsArray));
  auto raw = std::make_shared<TgtMemoryStream>(
      std::string(reinterpret_cast<const char*>(data) + 2, size - 2));
  auto stream = TgtPDFilterManager::GetFilter(dict, raw);
  if (stream) Drain(*stream->GetStream());
}

void LoadAndSaveDocument(const std::string& data) {
  // The try block is inside the loop, so a refusal in the full save does not keep the incremental
  // one from running. Each round loads the data afresh.
  for (const bool incremental : {false, true}) {
    try {
      TgtPDDocument doc;
      // Object and cross-reference streams beyond this are refused, as any
      // reader refuses them beyond its (larger) default.
      doc.SetMaxDecodedStreamSize(kMaxDecoded);
      doc.LoadDocument(std::make_shared<TgtMemoryStream>(data));
      const int pages = doc.GetPageCount();
      // Pages are numbered from 1.
      for (int i = 1; i <= pages && i <= 64; ++i) doc.GetPage(i);
      if (!incremental) {
        // Fonts of every page: simple and composite font dictionaries, their
        // descriptors and embedded font files.
        TgtPDDocumentFonts fonts(doc);
        for (const auto& font : fonts.GetFontList()) font->GetEmbeddedFontStream();
      }
      // An empty document has no page 1 to import.
      if (!incremental && pages > 0) {
        // Page import: a new document receives copies of the first pages.
        TgtPDDocument target;
        target.NewDocument(TgtPDRect(0, 0, 612, 792));
        target.AppendPages(doc, 1, std::min(pages, 4));
        TgtMemoryStream copies;
        target.SaveDocument(copies, TgtPDSaveFlags{});
      }
      TgtMemoryStream out;
      TgtPDSaveFlags flags;
      flags.Incremental = incremental;
      doc.SaveDocument(out, flags);
    } catch (const ExPDFError&) {
      // Refused with a clear message: an acceptable end for damaged input.
    }
  }
}

}  // namespace rotulix::fuzz
