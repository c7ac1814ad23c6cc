/*
 * Turns the glyphs drawn with one face into the PDF objects of an embedded font. Code records each
 * new pair of glyph and text in parallel vectors indexed by code; Finish sends them through
 * SubsetProgram, which renumbers the glyphs, then through FillDescendant and ToUnicodeMap, and
 * hangs the results on the dictionary the constructor made. A code stays fixed once handed out,
 * because drawn text already holds it. Only the glyph number behind it changes from subset to
 * subset, and the CID-to-glyph map absorbs that.
 */
#include "pdf/text/EmbeddedFont.h"

#include <hb-subset.h>
#include <hb.h>

#include <cmath>

#include "pdf/bytes/HexDigits.h"
#include "pdf/bytes/MemoryStream.h"
#include "pdf/bytes/PDExceptions.h"
#include "pdf/core/NumberFormat.h"
#include "pdf/core/PDArray.h"
#include "pdf/core/PDBaseDoc.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDIndirectRef.h"
#include "pdf/core/PDInteger.h"
#include "pdf/core/PDName.h"
#include "pdf/core/PDReal.h"
#include "pdf/core/PDStream.h"
#include "pdf/core/PDString.h"
#include "pdf/core/TextCodec.h"
#include "pdf/text/FontFace.h"

namespace rotulix::pdf {

namespace {

// Codes are two bytes wide, 0x0000 to 0xFFFF.
constexpr std::size_t kMaxCodes = 0x10000;

// Code numbers that are invisible format characters (Unicode category Cf),
// lowest first: pdf.js reads a code without a ToUnicode entry as the
// character of its number and drops these.
constexpr std::pair<std::uint16_t, std::uint16_t> kSilentCodes[] = {
    {0x00AD, 0x00AD}, {0x0600, 0x0605}, {0x061C, 0x061C}, {0x06DD, 0x06DD},
    {0x070F, 0x070F}, {0x180E, 0x180E}, {0x200B, 0x200F}, {0x2060, 0x2064},
    {0x2066, 0x206F}, {0xFEFF, 0xFEFF}, {0xFFF9, 0xFFFB}};

bool IsSilentCode(std::size_t code) {
  for (const auto& [first, last] : kSilentCodes) {
    if (code >= first && code <= last) return true;
  }
  return false;
}

std::unique_ptr<TgtPDName> Name(std::string_view value) {
  return std::make_unique<TgtPDName>(value);
}
std::unique_ptr<TgtPDInteger> Integer(std::int64_t value) {
  return std::make_unique<TgtPDInteger>(value);
}
// Keeps three decimals: 556.15234 becomes 556.152.
std::unique_ptr<TgtPDReal> Real(double value) {
  return std::make_unique<TgtPDReal>(std::round(value * 1000) / 1000);
}
std::unique_ptr<TgtPDIndirectRef> RefTo(const TgtPDBaseObject& object) {
  return std::make_unique<TgtPDIndirectRef>(object.ObjNumber(), object.GenNumber());
}

// Ownership moves into the document's collection, so the returned pointer is borrowed and must not
// be deleted.
TgtPDDictionary* NewIndirectDict(TgtPDBaseDoc& document) {
  auto dict = std::make_unique<TgtPDDictionary>(&document, document.NewObjectNumber(), 0);
  dict->SetIsChanged(true);
  dict->SetIsWritten(false);
  return As<TgtPDDictionary>(document.AddToCollection(std::move(dict)));
}

// A new indirect stream holding data as it is to be encoded (the writer
// compresses it).
TgtPDStream* NewIndirectStream(TgtPDBaseDoc& document, std::string data,
                               std::unique_ptr<TgtPDDictionary> dict) {
  // Read before data is moved into the stream, after which its size can no longer be relied on.
  const auto length = static_cast<std::int64_t>(data.size());
  dict->SetKeyValue("Length", Integer(length));
  auto stream = std::make_unique<TgtPDStream>(std::make_shared<TgtMemoryStream>(std::move(data)),
                                              document.NewObjectNumber(), 0,
                                              std::shared_ptr<TgtPDDictionary>(std::move(dict)));
  stream->SetParentDoc(&document);
  stream->SetIsChanged(true);
  return As<TgtPDStream>(document.AddToCollection(std::move(stream)));
}

std::string Hex4(unsigned value) {
  std::string out;
  AppendHex16(out, value);
  return out;
}

// A character beyond U+FFFF becomes a surrogate pair, so U+1F600 yields the units D83D and DE00,
// eight digits in all.
std::string Utf16Hex(const std::u32string& text) {
  std::string hex;
  for (const char16_t unit : Utf8ToUtf16(Utf32ToUtf8(text))) hex += Hex4(unit);
  return hex;
}

// Font descriptor flags: fixed pitch 1, serif 2, symbolic 4 (a CID font's
// glyphs are not the standard Latin set), italic 64.
int DescriptorFlags(const TgtFaceMetrics& metrics) {
  // A serif italic face gives 2 + 4 + 64 = 70, a plain sans serif one just 4.
  return (metrics.fixedPitch ? 1 : 0) | (metrics.serif ? 2 : 0) | 4 |
         (metrics.italicAngle != 0 ? 64 : 0);
}

}  // namespace

// The dictionary is incomplete until Finish replaces this untagged BaseFont and adds
// DescendantFonts and ToUnicode. Document and face are held by reference and must outlive this
// object.
TgtPDEmbeddedFont::TgtPDEmbeddedFont(TgtPDBaseDoc& document, const TgtFontFace& face)
    : FDocument(document), FFace(face), FFontDict(NewIndirectDict(document)) {
  FFontDict->Add("Type", Name("Font"));
  FFontDict->Add("Subtype", Name("Type0"));
  FFontDict->Add("BaseFont", Name(face.PostScriptName()));
  FFontDict->Add("Encoding", Name("Identity-H"));
}

// The next free code: a silent one for a glyph that stands for nothing
// while they last, else the lowest code never handed out that is not kept
// silent.
std::uint16_t TgtPDEmbeddedFont::NewCode(bool standsForNothing) {
  // A code past the end of FUsed was never handed out and counts as free. In a new font the first
  // glyph without text gets 0x00AD (173), and Code then grows its vectors to 174 entries.
  // FNextCode stays put, as the search below steps over silent codes anyway.
  if (standsForNothing) {
    for (const auto& [first, last] : kSilentCodes) {
      for (std::size_t code = first; code <= last; ++code) {
        if (code >= FUsed.size() || !FUsed[code]) return static_cast<std::uint16_t>(code);
      }
    }
  }
  // Glyphs without text also land here once the silent codes are used up. After 0x00AC the next
  // code is 0x00AE.
  std::size_t code = FNextCode;
  while (IsSilentCode(code) || (code < FUsed.size() && FUsed[code])) ++code;
  if (code >= kMaxCodes) throw ExFontEmbedding("more than 65535 glyphs of " + FFace.Origin());
  FNextCode = code + 1;
  return static_cast<std::uint16_t>(code);
}

std::uint16_t TgtPDEmbeddedFont::Code(std::uint32_t glyph, const std::u32string& text) {
  // The text is part of the key because a code can have only one ToUnicode entry: a hyphen glyph
  // drawn for U+002D and again for U+2010 takes two codes.
  const auto key = std::make_pair(glyph, text);
  if (const auto found = FCodes.find(key); found != FCodes.end()) return found->second;
  const std::uint16_t code = NewCode(text.empty());
  // The four vectors share one index and must grow together. A jump to a silent code leaves a gap
  // that later codes fill, so only FUsed tells whether an entry is real.
  if (code >= FGlyphs.size()) {
    FGlyphs.resize(code + 1u, 0);
    FTexts.resize(code + 1u);
    FWidths.resize(code + 1u, 0);
    FUsed.resize(code + 1u, false);
  }
  FGlyphs[code] = glyph;
  FTexts[code] = text;
  // An advance of 1139 at 2048 units per em gives round(556152.34) / 1000 = 556.152. This is the
  // rounding Real applies, so Width agrees with the widths array.
  FWidths[code] = std::round(FFace.Advance(glyph) * 1000000.0 / FFace.UnitsPerEm()) / 1000;
  FUsed[code] = true;
  ++FCodeCount;
  FCodes.emplace(key, code);
  return code;
}

// Six capital letters drawn from the glyphs the subset holds, so that two
// different subsets of one face get different names.
std::string TgtPDEmbeddedFont::SubsetTag() const {
  // The hash runs over the glyphs in code order, gaps included as 0, so the same sequence of codes
  // gives the same tag on every run.
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const std::uint32_t glyph : FGlyphs) {
    hash ^= glyph;
    hash *= 0x100000001b3ULL;
  }
  std::string tag;
  // Takes base-26 digits, lowest first: a hash of 27 would give "BBAAAA".
  for (int i = 0; i < 6; ++i, hash /= 26) tag.push_back(static_cast<char>('A' + hash % 26));
  return tag;
}

// The TrueType program holding the glyphs of the codes (and the missing
// glyph), without hinting or layout tables; newGlyphs receives each code's
// glyph in the subset.
std::string TgtPDEmbeddedFont::SubsetProgram(std::vector<std::uint32_t>& newGlyphs) const {
  hb_subset_input_t* input = hb_subset_input_create_or_fail();
  if (!input) throw std::bad_alloc();
  hb_set_t* glyphs = hb_subset_input_glyph_set(input);
  // Unused codes hold glyph 0, which merely adds the missing glyph again, as a set ignores
  // duplicates.
  for (const std::uint32_t glyph : FGlyphs) hb_set_add(glyphs, glyph);
  hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_NO_HINTING | HB_SUBSET_FLAGS_NOTDEF_OUTLINE);
  // Text is stored as codes for glyphs already chosen and placed, so a viewer has no use for the
  // layout tables, nor for bitmap or colour glyphs beside the TrueType outlines.
  hb_set_t* dropped = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
  for (const char* table :
       {"GSUB", "GPOS", "GDEF", "BASE", "JSTF", "MATH", "kern", "morx", "mort",
        "kerx", "feat", "gasp", "hdmx", "LTSH", "VDMX", "vhea", "vmtx", "VORG",
        "DSIG", "COLR", "CPAL", "SVG ", "sbix", "CBDT", "CBLC", "EBDT", "EBLC"}) {
    // Tags are four characters long, hence the trailing space in "SVG ".
    hb_set_add(dropped, hb_tag_from_string(table, 4));
  }
  // Planning is kept apart from execution because the plan is what exposes the glyph renumbering.
  // The input can go as soon as the plan exists.
  hb_subset_plan_t* plan = hb_subset_plan_create_or_fail(FFace.HbFace(), input);
  hb_subset_input_destroy(input);
  if (!plan) throw ExFontEmbedding(FFace.Origin() + " could not be subset");
  // The map belongs to the plan, so it must be read before the plan is destroyed.
  const hb_map_t* oldToNew = hb_subset_plan_old_to_new_glyph_mapping(plan);
  newGlyphs.clear();
  for (const std::uint32_t glyph : FGlyphs) {
    const hb_codepoint_t mapped = hb_map_get(oldToNew, glyph);
    // One entry is pushed per code, which keeps newGlyphs in step with FGlyphs. If the subset
    // holds just glyphs 0, 36 and 72, they become 0, 1 and 2, and a code for glyph 72 now maps to
    // 2.
    newGlyphs.push_back(mapped == HB_MAP_VALUE_INVALID ? 0 : mapped);
  }
  hb_face_t* subset = hb_subset_plan_execute_or_fail(plan);
  hb_subset_plan_destroy(plan);
  if (!subset) throw ExFontEmbedding(FFace.Origin() + " could not be subset");
  hb_blob_t* blob = hb_face_reference_blob(subset);
  unsigned length = 0;
  const char* data = hb_blob_get_data(blob, &length);
  // Copied because the bytes belong to the blob released next. A null pointer becomes an empty
  // program, which is refused below.
  std::string program(data ? data : "", data ? length : 0);
  hb_blob_destroy(blob);
  hb_face_destroy(subset);
  if (program.empty()) throw ExFontEmbedding(FFace.Origin() + " could not be subset");
  return program;
}

void TgtPDEmbeddedFont::FillDescendant(TgtPDDictionary& descendant, const std::string& baseFont,
                                       const std::vector<std::uint32_t>& newGlyphs,
                                       const std::string& program) {
  const TgtFaceMetrics metrics = FFace.Metrics();
  auto fileDict = std::make_unique<TgtPDDictionary>(&FDocument);
  // Length1 is the size of the font program before any compression, so it stays right when the
  // writer compresses the stream.
  fileDict->Add("Length1", Integer(static_cast<std::int64_t>(program.size())));
  TgtPDStream* file = NewIndirectStream(FDocument, program, std::move(fileDict));

  TgtPDDictionary* descriptor = NewIndirectDict(FDocument);
  descriptor->Add("Type", Name("FontDescriptor"));
  descriptor->Add("FontName", Name(baseFont));
  descriptor->Add("Flags", Integer(DescriptorFlags(metrics)));
  auto bbox = std::make_unique<TgtPDArray>(&FDocument);
  for (const double value : metrics.bbox) bbox->Add(Real(value));
  descriptor->Add("FontBBox", std::move(bbox));
  descriptor->Add("ItalicAngle", Real(metrics.italicAngle));
  descriptor->Add("Ascent", Real(metrics.ascent));
  descriptor->Add("Descent", Real(metrics.descent));
  descriptor->Add("CapHeight", Real(metrics.capHeight));
  descriptor->Add("StemV", Integer(80));
  descriptor->Add("FontFile2", RefTo(*file));

  std::string map;
  // Each code takes two bytes, high byte first, at offset twice the code: glyph 300 (0x012C) for
  // code 5 puts 01 and 2C at offsets 10 and 11.
  for (const std::uint32_t glyph : newGlyphs) {
    map.push_back(static_cast<char>(glyph >> 8));
    map.push_back(static_cast<char>(glyph & 0xFF));
  }
  TgtPDStream* cidToGid =
      NewIndirectStream(FDocument, std::move(map), std::make_unique<TgtPDDictionary>(&FDocument));

  descendant.Add("Type", Name("Font"));
  descendant.Add("Subtype", Name("CIDFontType2"));
  descendant.Add("BaseFont", Name(baseFont));
  auto info = std::make_unique<TgtPDDictionary>(&FDocument);
  info->Add("Registry", std::make_unique<TgtPDString>("Adobe", false));
  info->Add("Ordering", std::make_unique<TgtPDString>("Identity", false));
  info->Add("Supplement", Integer(0));
  descendant.Add("CIDSystemInfo", std::move(info));
  descendant.Add("FontDescriptor", RefTo(*descriptor));
  // Widths as "first [w1 w2 ...]" for each stretch of codes in use.
  auto widths = std::make_unique<TgtPDArray>(&FDocument);
  // Starts at 1 because Code never hands out 0. The inner loop advances the same counter, so the
  // outer one has no step of its own. Codes 1, 2 and 173 in use give "1 [w1 w2] 173 [w173]".
  for (std::size_t code = 1; code < FWidths.size();) {
    if (!FUsed[code]) {
      ++code;
      continue;
    }
    widths->Add(Integer(static_cast<std::int64_t>(code)));
    auto list = std::make_unique<TgtPDArray>(&FDocument);
    for (; code < FWidths.size() && FUsed[code]; ++code) list->Add(Real(FWidths[code]));
    widths->Add(std::move(list));
  }
  descendant.Add("W", std::move(widths));
  descendant.Add("CIDToGIDMap", RefTo(*cidToGid));
}

std::string TgtPDEmbeddedFont::ToUnicodeMap() const {
  // Gathered first because each block opens with its own count, and skipped codes make the total
  // unknown until the end. Code 5 standing for "fi" becomes "<0005> <00660069>"; 250 entries make
  // blocks of 100, 100 and 50.
  std::vector<std::string> entries;
  for (std::size_t code = 1; code < FTexts.size(); ++code) {
    if (!FUsed[code] || FTexts[code].empty()) continue;
    entries.push_back("<" + Hex4(static_cast<unsigned>(code)) + "> <" + Utf16Hex(FTexts[code]) +
                      ">\n");
  }
  std::string map =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  // At most 100 entries per block.
  for (std::size_t first = 0; first < entries.size(); first += 100) {
    const std::size_t count = std::min<std::size_t>(100, entries.size() - first);
    map += FormatUnsigned(count) + " beginbfchar\n";
    for (std::size_t i = first; i < first + count; ++i) map += entries[i];
    map += "endbfchar\n";
  }
  return map + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

void TgtPDEmbeddedFont::Finish() {
  // The counts start at 0 and 1, so the first call builds the objects even when no code was handed
  // out. A repeat without new codes does nothing.
  if (FFinishedCodes == FCodeCount) return;
  std::vector<std::uint32_t> newGlyphs;
  // Must run before FillDescendant, which writes the glyph numbers this call fills in.
  const std::string program = SubsetProgram(newGlyphs);
  const std::string baseFont = SubsetTag() + "+" + FFace.PostScriptName();
  auto descendants = std::make_unique<TgtPDArray>(&FDocument);
  TgtPDDictionary* descendant = NewIndirectDict(FDocument);
  FillDescendant(*descendant, baseFont, newGlyphs, program);
  descendants->Add(RefTo(*descendant));
  TgtPDStream* toUnicode =
      NewIndirectStream(FDocument, ToUnicodeMap(), std::make_unique<TgtPDDictionary>(&FDocument));
  // A later run builds fresh objects and redirects these entries to them, while pages go on
  // referring to the same font dictionary.
  FFontDict->SetKeyValue("BaseFont", Name(baseFont));
  FFontDict->SetKeyValue("DescendantFonts", std::move(descendants));
  FFontDict->SetKeyValue("ToUnicode", RefTo(*toUnicode));
  FFontDict->SetIsChanged(true);
  // Set last, so that an exception on the way leaves the font unfinished and the next call builds
  // it again.
  FFinishedCodes = FCodeCount;
}

}  // namespace rotulix::pdf
