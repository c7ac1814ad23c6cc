/*
 * Builds simple 8-bit PDF fonts along two roads and measures text with them. The road from a
 * TgtFont takes its numbers from the built-in standard metrics or from a TgtFontProcessor and puts
 * them in FCharWidths (1/1000 em); CreateFontDict later writes them out as a descriptor and a font
 * dictionary. The road from an existing dictionary reads the descriptor, then the encoding, then
 * the widths, and fills FWidths in text-space units. That order matters: the encoding step looks
 * at descriptor data, and the width step may look widths up by the glyph names the encoding step
 * left in FEncoding. The two width tables differ in scale by a factor of 1000 and are not
 * interchangeable.
 */
#include "pdf/font/PD8bitFont.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "pdf/bytes/MemoryStream.h"
#include "pdf/core/PDArray.h"
#include "pdf/core/PDBaseDoc.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDIndirectRef.h"
#include "pdf/core/PDInteger.h"
#include "pdf/core/PDName.h"
#include "pdf/core/PDReal.h"
#include "pdf/core/PDStream.h"
#include "pdf/core/TextCodec.h"
#include "pdf/font/Font.h"
#include "pdf/font/FontProcessor.h"
#include "pdf/font/InstalledFontCache.h"
#include "pdf/font/PDBuiltInFontMap.h"
#include "pdf/font/PDEncoding.h"

namespace rotulix::pdf {

namespace {

// Font files larger than this are not read into memory for embedding.
constexpr std::uintmax_t kMaxFontFileBytes = 64u << 20;

// The mask drops the top bit before the choice, so 0x81 selects the same name as 1. A value
// outside the five cases gives an empty string.
const char* FontEncodingName(TgtFontEncoding encoding) {
  switch (static_cast<int>(encoding) & 0x7F) {
    case 0:
      return "WinAnsiEncoding";
    case 1:
      return "MacRomanEncoding";
    case 2:
      return "MacExpertEncoding";
    case 3:
      return "StandardEncoding";
    case 4:
      return "PDFDocEncoding";
  }
  return "";
}

// Raises ExFontNotAvailable with the path when the size cannot be read, the file is over the limit
// or it cannot be opened. The size is checked first, so an oversized file is refused before any of
// it is loaded.
std::string ReadFontFile(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error || size > kMaxFontFileBytes) throw ExFontNotAvailable(path);
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  if (!file) throw ExFontNotAvailable(path);
  return bytes.str();
}

// A null table empties all 256 names, so nothing of an earlier encoding stays behind.
void CopyTable(std::array<std::string, 256>& target, const TgtEncodingArray* table) {
  for (std::size_t i = 0; i < 256; ++i) target[i] = table ? (*table)[i] : "";
}

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  // Text of nothing but blanks must leave here: the substr below needs a valid first position.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

void EraseAll(std::string& text, char c) {
  std::erase(text, c);
}

// Removes the first occurrence only; text without it stays as it was.
void EraseFirst(std::string& text, std::string_view what) {
  if (const auto at = text.find(what); at != std::string::npos) text.erase(at, what.size());
}

// The standard face a font without widths is measured with: by pitch and
// serifs, then by weight and slant.
std::string StandardFaceFor(bool fixed, bool serif, bool bold, bool italic) {
  // Fixed pitch wins over serifs. The results must be spelled exactly like the standard names,
  // because they are passed to MakeBuiltInFont; that is why upright Times needs "Roman" while
  // Courier and Helvetica take no suffix.
  if (fixed) {
    return std::string("Courier") + (bold && italic ? "-BoldOblique"
                                     : bold         ? "-Bold"
                                     : italic       ? "-Oblique"
                                                    : "");
  }
  if (serif) {
    return std::string("Times-") + (bold && italic ? "BoldItalic"
                                    : bold         ? "Bold"
                                    : italic       ? "Italic"
                                                   : "Roman");
  }
  return std::string("Helvetica") + (bold && italic ? "-BoldOblique"
                                     : bold         ? "-Bold"
                                     : italic       ? "-Oblique"
                                                    : "");
}

}  // namespace

// ---- Fonts made from a TgtFont ----------------------------------------------

TgtPD8bitFont::TgtPD8bitFont(TgtPDBaseDoc* parentDoc, const TgtFont& font, TgtPDElement* parent)
    : TgtPDFont(parentDoc, parent) {
  FFontType = TgtPDFontType::TrueType;
  FOrginalName = font.GetName();
  // A file name takes precedence over a stream. The bytes must be in place before the choice of
  // metrics below, which tests FEmbeddedFontStream.
  if (!font.GetFileName().empty()) {
    SetEmbeddedFontStream(ReadFontFile(font.GetFileName()));
  } else if (TgtMemoryStream* stream = font.GetStream()) {
    SetEmbeddedFontStream(stream->ReadAll());
  }
  FFontEncoding = FontEncodingName(font.GetEncoding());

  // A standard name returns without a processor, so FFontProcObj stays null and the measuring
  // methods use the built-in widths instead.
  if (const int index = BuiltInFontIndex(font.GetName()); index >= 0) {
    InitFromStandardFont(index);
    return;
  }
  const bool bold = font.GetStyle() & fsBold;
  const bool italic = font.GetStyle() & fsItalic;
  if (FEmbeddedFontStream) {
    // The file the font carries is what a reader will draw: measure that.
    FFontProcObj = std::make_unique<TgtFontProcessor>(FEmbeddedFontStream->Data(), 0,
                                                      font.GetSize(), FErrorCode);
  } else {
    FFontProcObj = InstalledFontProcessor(font.GetName(), font.GetSize(), bold, italic, FErrorCode);
  }
  // After this check a font made here has either standard metrics or a working processor; a
  // half-made one never reaches the caller.
  if (FErrorCode != Success) throw ExFontNotAvailable(font.GetName());
  InitFromProcessor();
}

// The index must come from BuiltInFontIndex and be 0 or more, since the metrics pointer is used
// without a test. Values stay in 1/1000 em here, unlike the constructor for read fonts, which
// scales the same metrics by 0.001.
void TgtPD8bitFont::InitFromStandardFont(int builtInIndex) {
  const auto metrics = TgtBuiltInFont::MakeBuiltInFont(BuiltInFonts[builtInIndex]);
  FIsStandardFont = true;
  FName = metrics->FName;
  FFlags = GetFontFlag(FName);
  // Widths follow the glyph names of the encoding the dictionary declares;
  // Symbol and ZapfDingbats (and encodings without a table) keep the
  // font's own.
  const TgtEncodingArray* declared = EncodingTableByName(FFontEncoding);
  const bool latin = metrics->FDefaultBaseEnc == &StandardEncoding;
  CopyTable(FEncoding, latin && declared ? declared : metrics->FDefaultBaseEnc);
  FFontBox = TgtPDRect(metrics->FBBox[0], metrics->FBBox[1], metrics->FBBox[2], metrics->FBBox[3]);
  FAscent = metrics->FAscent;
  FDescent = metrics->FDescent;
  FFirstCharCode = 32;
  FLastCharCode = 255;
  // GetWidth gives -1 for an empty or unknown glyph name and that -1 is stored, so whoever sums or
  // writes FCharWidths has to raise it to 0 first.
  for (int code = 0; code < 256; ++code) FCharWidths[code] = metrics->GetWidth(FEncoding[code]);
}

// Copies the processor's results into the fields CreateFontDict writes. Needs a processor that
// opened its font successfully.
void TgtPD8bitFont::InitFromProcessor() {
  const TgtFontProcessor& processor = *FFontProcObj;
  FName = processor.get_PostscriptName();
  // The name becomes both BaseFont and FontName, so a font without one cannot be written.
  if (FName.empty()) throw ExFontNotAvailable(FOrginalName);
  FFlags = static_cast<std::uint32_t>(processor.FFlag);
  const TgtPDRect& box = processor.get_GlobalBBox();
  FFontBox = TgtPDRect(box.Left(), box.Top(), box.Right(), box.Bottom());
  FItalicAngle = processor.FItalicAngle;
  FAscent = processor.get_Ascent();
  FDescent = processor.get_Descent();
  FStemV = processor.FStemV;
  FUnderscorePosition = processor.get_UnderscorePosition();
  FUnderscoreSize = processor.get_UnderscoreSize();
  FFirstCharCode = processor.FFirstCharCode;
  FLastCharCode = processor.FLastCharCode;
  FMissingWidth = processor.FMaxWidth;
  // Codes below 32 keep width 0, and the size test guards against a width table shorter than 256.
  for (std::size_t code = 32; code < 256 && code < processor.FGlyphWidths.size(); ++code) {
    FCharWidths[code] = processor.FGlyphWidths[code];
  }
}

TgtPD8bitFont::~TgtPD8bitFont() = default;

// Gives 0 for a name that is not one of the standard fourteen.
std::uint32_t TgtPD8bitFont::GetFontFlag(const std::string& standardName) {
  const int index = BuiltInFontIndex(standardName);
  return index < 0 ? 0 : static_cast<std::uint32_t>(BuiltInFontMetrics[index].FFlags);
}

// ---- Measuring --------------------------------------------------------------

double TgtPD8bitFont::StandardTextWidth(std::string_view text, int size) const {
  // The cast to unsigned char keeps codes from 128 up from becoming negative indexes where char is
  // signed. Widths of 500 and 250 at size 12 give 750 * 12 / 1000 = 9 points.
  double sum = 0;
  for (const char c : text) sum += std::max(0.0, FCharWidths[static_cast<unsigned char>(c)]);
  return sum * size / 1000.0;
}

// The processor measures at the point size it was made with; the size of font counts only for
// standard metrics. A font read from a dictionary has neither source and raises
// ExFontNotAvailable.
double TgtPD8bitFont::GetWidth(std::string_view text, const TgtFont& font) {
  if (FFontProcObj && FErrorCode == Success) {
    return FFontProcObj->GetTextWidth(Windows1252ToUtf16(text));
  }
  if (FIsStandardFont) return StandardTextWidth(text, font.GetSize());
  throw ExFontNotAvailable(FName.empty() ? font.GetName() : FName);
}

double TgtPD8bitFont::GetHeight(std::string_view text, const TgtFont& font) {
  if (FFontProcObj && FErrorCode == Success) return FFontProcObj->GetTextHeight(text);
  // Descent is negative below the baseline, so subtracting it adds its depth: 700 and -200 at size
  // 10 give 9 points.
  if (FIsStandardFont) return (FAscent - FDescent) * font.GetSize() / 1000.0;
  throw ExFontNotAvailable(FName.empty() ? font.GetName() : FName);
}

// Spreads the gap between the measured width and the sum of the PDF widths evenly over the bytes.
// With 31 points measured, widths adding up to 2500 and size 12, the PDF width is 30 points, so
// four characters get 0.25 each. The result is negative when the measured text is narrower. The
// size of font should match the processor's, or the two widths are not comparable.
double TgtPD8bitFont::GetPDFCharSpacing(std::string_view text, const TgtFont& font) {
  if (text.empty()) return 0;
  // The widths as written: a glyph the standard metrics lack counts 0.
  double sum = 0;
  for (const char c : text) sum += std::max(0.0, FCharWidths[static_cast<unsigned char>(c)]);
  const double rest = GetWidth(text, font) - sum * font.GetSize() / 1000.0;
  // Differences this small are floating-point noise and would only add needless spacing.
  if (std::abs(rest) < 0.0001) return 0;
  return rest / static_cast<double>(text.size());
}

// Reads FWidths, which only ReadWidths fills; for a font made from a TgtFont use GetCharWidths.
double TgtPD8bitFont::GetWidth(int code) const {
  return (code >= 0 && code < 256) ? FWidths[code] : 0;
}

const std::string& TgtPD8bitFont::GetEncoding(int index) const {
  // Static, so that the reference returned for an index out of range stays valid after the call.
  static const std::string none;
  return (index >= 0 && index < 256) ? FEncoding[index] : none;
}

// ---- Writing ----------------------------------------------------------------

void TgtPD8bitFont::CreateFontDict() {
  // FBaseObject is set at the end of this method and by the constructor for read fonts, so a
  // second call, or a call on a font read from a dictionary, adds no duplicate objects.
  if (FBaseObject || !FParentDoc) return;
  TgtPDBaseDoc& doc = *FParentDoc;

  // The descriptor is made and added first because the font dictionary refers to it by object
  // number.
  auto descriptor = std::make_unique<TgtPDDictionary>(&doc, doc.NewObjectNumber(), 0);
  descriptor->Add("Type", std::make_unique<TgtPDName>("FontDescriptor"));
  descriptor->Add("FontName", std::make_unique<TgtPDName>(FName));
  descriptor->Add("Flags", std::make_unique<TgtPDInteger>(static_cast<std::int32_t>(FFlags)));
  auto box = std::make_unique<TgtPDArray>(&doc);
  for (const double v : {FFontBox.Left(), FFontBox.Top(), FFontBox.Right(), FFontBox.Bottom()}) {
    box->Add(std::make_unique<TgtPDReal>(v));
  }
  descriptor->Add("FontBBox", std::move(box));
  descriptor->Add("ItalicAngle", std::make_unique<TgtPDInteger>(FItalicAngle));
  descriptor->Add("Ascent", std::make_unique<TgtPDReal>(FAscent));
  descriptor->Add("Descent", std::make_unique<TgtPDReal>(FDescent));
  descriptor->Add("StemV", std::make_unique<TgtPDReal>(FStemV));
  descriptor->Add("MissingWidth", std::make_unique<TgtPDInteger>(FMissingWidth));
  descriptor->SetIsChanged(true);
  // The document takes over the descriptor; the plain pointer is kept to add FontFile2 and to read
  // the object number below.
  auto* descriptorDict = As<TgtPDDictionary>(doc.AddToCollection(std::move(descriptor)));
  if (FEmbeddedFontStream) {
    // A separate stream is passed because EmbedFontFile moves the read position and ends by
    // setting the embedded stream anew.
    TgtMemoryStream copy(FEmbeddedFontStream->Data());
    EmbedFontFile(descriptorDict, copy);
  }

  auto fontDict = std::make_unique<TgtPDDictionary>(&doc, doc.NewObjectNumber(), 0);
  fontDict->Add("Type", std::make_unique<TgtPDName>("Font"));
  fontDict->Add("Subtype", std::make_unique<TgtPDName>(FontSubtypeName(FFontType)));
  if (!FTag.empty()) fontDict->Add("Name", std::make_unique<TgtPDName>(FTag));
  fontDict->Add("BaseFont", std::make_unique<TgtPDName>(FName));
  fontDict->Add("Encoding", std::make_unique<TgtPDName>(FFontEncoding));
  fontDict->Add("FirstChar", std::make_unique<TgtPDInteger>(FFirstCharCode));
  fontDict->Add("LastChar", std::make_unique<TgtPDInteger>(FLastCharCode));
  auto widths = std::make_unique<TgtPDArray>(&doc);
  // Entry 0 belongs to FirstChar, so each code in the range needs an entry: codes 32 to 255 give
  // 224. The 256 limit guards the array.
  for (int code = FFirstCharCode; code <= FLastCharCode && code < 256; ++code) {
    // A glyph the standard metrics lack is written as width 0, not -1.
    widths->Add(std::make_unique<TgtPDReal>(std::max(0.0, FCharWidths[code])));
  }
  fontDict->Add("Widths", std::move(widths));
  fontDict->Add("FontDescriptor", std::make_unique<TgtPDIndirectRef>(descriptorDict->ObjNumber(),
                                                                     descriptorDict->GenNumber()));
  fontDict->SetIsChanged(true);
  FBaseObject = doc.AddToCollection(std::move(fontDict));
}

void TgtPD8bitFont::EmbedFontFile(TgtPDDictionary* fdDict, TgtStream& stream) {
  if (!fdDict || !FParentDoc) return;
  // The caller may have read from the stream already; without the rewind the embedded file could
  // lack its beginning.
  stream.SetPosition(0);
  std::string bytes = stream.ReadAll();
  // Length1 is the size of the decoded font program and Length that of the stored data. No filter
  // is set here, so both get the same number.
  const auto size = static_cast<std::int32_t>(bytes.size());
  auto dict = std::make_shared<TgtPDDictionary>(FParentDoc);
  dict->Add("Length1", std::make_unique<TgtPDInteger>(size));
  dict->Add("Length", std::make_unique<TgtPDInteger>(size));
  auto fontFile = std::make_unique<TgtPDStream>(std::make_shared<TgtMemoryStream>(bytes),
                                                FParentDoc->NewObjectNumber(), 0, std::move(dict));
  fontFile->SetParentDoc(FParentDoc);
  fontFile->SetIsChanged(true);
  // Ownership passes to the document, so the object number is read through the returned pointer.
  TgtPDBaseObject* added = FParentDoc->AddToCollection(std::move(fontFile));
  fdDict->Add("FontFile2", std::make_unique<TgtPDIndirectRef>(added->ObjNumber(), 0));
  SetEmbeddedFontStream(bytes);
}

// ---- Fonts read from a document -----------------------------------------------

TgtPD8bitFont::TgtPD8bitFont(TgtPDBaseDoc* parentDoc, TgtPDFontType fontType,
                             const std::string& name, const std::string& tag,
                             TgtPDDictionary* fontDict, TgtPDElement* parent)
    : TgtPDFont(parentDoc, parent) {
  // Setting the base object keeps CreateFontDict from writing a second dictionary for this font;
  // FReadFrom lets Clone read the same one again.
  FBaseObject = fontDict;
  FReadFrom = fontDict;
  FBaseFont = "Arial Unicode MS";
  FTag = tag;
  FName = name;
  FOrginalName = name;
  FFontType = fontType;

  // Only this trimmed copy is mapped to a standard name. It also goes to ReadWidths, so an alias
  // finds the metrics of the font it stands for.
  std::string lookupName = Trim(FName);
  if (const TgtStdFontMapEntry* row = FindStdFontMapping(lookupName)) {
    // FName stays the "BaseFont" name: listings and lookups by name see
    // what the document says.
    lookupName = row->FStandardName;
    FBaseFont = row->FAlias;
  }
  const auto standard = TgtBuiltInFont::MakeBuiltInFont(lookupName);
  // A lambda because it may run twice: before the descriptor is read and, for a standard font with
  // an embedded file, once more afterwards so that the standard values prevail. The factor turns
  // 1/1000 em into text-space units, 700 into 0.7.
  const auto takeStandardMetrics = [&] {
    FAscent = standard->FAscent * 0.001;
    FDescent = standard->FDescent * 0.001;
    FFontBox = TgtPDRect(standard->FBBox[0] * 0.001, standard->FBBox[1] * 0.001,
                         standard->FBBox[2] * 0.001, standard->FBBox[3] * 0.001);
  };
  if (standard) {
    takeStandardMetrics();
  } else {
    // Defaults in text-space units for a font without standard metrics, set before the descriptor
    // is read.
    FAscent = 0.95;
    FDescent = -0.35;
  }
  if (!fontDict) return;
  ReadFontDescriptor(fontDict);
  // A substitute name is worked out only when the descriptor names a font but no font file is
  // referenced.
  if (!FEmbeddedFontName.empty() && !FEmbededFontIndRef &&
      (FFontType == TgtPDFontType::TrueType || FEmbeddingType == TgtEmbeddingType::etNone)) {
    NormaliseSubstituteName();
  }
  if (standard && FEmbededFontIndRef) takeStandardMetrics();
  if (!standard) {
    if (auto* matrix = fontDict->LookUpAs<TgtPDArray>("FontMatrix")) {
      // A short matrix, or an entry that is not a number, leaves the matching FFontMatrix elements
      // at their earlier values.
      for (std::size_t i = 0; i < 6 && i < matrix->GetLength(); ++i) {
        if (const auto* v = matrix->Get(i); v && v->IsNumber()) FFontMatrix[i] = v->GetNumber();
      }
    }
  }
  // Must run before ReadWidths, which may find widths through the glyph names set here.
  ReadEncoding(fontDict, standard.get());
  ReadWidths(fontDict, standard != nullptr, lookupName);
}

// Parses the dictionary again rather than copying fields, so changes made to this object after
// reading are not carried over.
std::unique_ptr<TgtPD8bitFont> TgtPD8bitFont::Clone() const {
  return std::make_unique<TgtPD8bitFont>(FParentDoc, FFontType, FOrginalName, FTag, FReadFrom,
                                         FParentElement);
}

// Reduces the descriptor's font name to a plain one and sets FBaseFont. "TimesNewRomanPS-BoldMT"
// loses the hyphen, then "PS", then "MT", leaving "TimesNewRomanBold", and FIsBold is set. The
// style flags are only ever switched on here, so a style found earlier is kept.
void TgtPD8bitFont::NormaliseSubstituteName() {
  std::string name = FEmbeddedFontName;
  EraseAll(name, ',');
  EraseAll(name, '+');
  EraseAll(name, '-');
  EraseFirst(name, "PS");
  EraseFirst(name, "MT");
  if (name.find("Bold") != std::string::npos) FIsBold = true;
  if (name.find("Italic") != std::string::npos) FIsItalic = true;
  // The two tables are paired by position, so they must be changed together. A name without a
  // match is used as cleaned.
  for (std::size_t i = 0; i < ActualFontNames.size(); ++i) {
    if (name == ActualFontNames[i]) {
      name = SubstituteFontNames[i];
      break;
    }
  }
  FBaseFont = name;
}

// Fills FEncoding in layers, each overwriting the one before: the standard font's own table, the
// named base encoding or a default, and last the single codes listed in Differences.
void TgtPD8bitFont::ReadEncoding(TgtPDDictionary* fontDict, const TgtBuiltInFont* standard) {
  const bool isStandard = standard != nullptr;
  if (isStandard) {
    CopyTable(FEncoding, standard->FDefaultBaseEnc);
    FEncodingName = standard->FEncodingName;
  }
  const bool isZapf = FName.find("ZapfDingbats") != std::string::npos;
  if (isZapf) {
    CopyTable(FEncoding, &ZapfDingbatsEncoding);
    FEncodingName = "CustomEncoding";
  }

  TgtPDBaseObject* encoding = fontDict->LookUp("Encoding");
  auto* encodingDict = As<TgtPDDictionary>(encoding);
  std::string baseName;
  if (auto* name = As<TgtPDName>(encoding)) {
    baseName = name->GetValue();
  } else if (encodingDict) {
    baseName = encodingDict->LookUpName("BaseEncoding");
  }
  // Any other base name, or none, is handled by the branches below as if no encoding had been
  // named.
  if (baseName == "MacRomanEncoding" || baseName == "MacExpertEncoding" ||
      baseName == "WinAnsiEncoding") {
    FUsesMacRomanEnc = baseName == "MacRomanEncoding";
    // MacExpertEncoding has no glyph table here: its codes keep the names
    // the font had.
    if (const TgtEncodingArray* table = EncodingTableByName(baseName)) CopyTable(FEncoding, table);
    FEncodingName = baseName;
    FHasEncoding = true;
  } else if (!isStandard || FEmbededFontIndRef) {
    if (FFontType == TgtPDFontType::TrueType) {
      CopyTable(FEncoding, &WinAnsiEncoding);
      FEncodingName = "WinAnsiEncoding";
    } else if (!IsSymbolic()) {
      CopyTable(FEncoding, &StandardEncoding);
      FEncodingName = "StandardEncoding";
    }
  } else {
    // A standard font without an embedded file keeps its own table, which counts as having an
    // encoding.
    FHasEncoding = true;
  }

  if (!encodingDict) return;
  auto* differences = encodingDict->LookUpAs<TgtPDArray>("Differences");
  if (!differences) return;
  FHasEncoding = true;
  FHasDifferences = true;
  FBaseEncoding = baseName;
  FEncodingName = "CustomEncoding";
  // Puts the ZapfDingbats names back, since a base encoding may have replaced them above.
  if (isZapf) CopyTable(FEncoding, &ZapfDingbatsEncoding);
  // A number sets the code for the next name, and each name then moves it on by one: [65 /A /B 200
  // /C] sets 65, 66 and 200. A number above 255 becomes 256, so the names after it are skipped
  // until the next number.
  std::int64_t code = 0;
  for (std::size_t i = 0; i < differences->GetLength(); ++i) {
    const TgtPDBaseObject* item = differences->Get(i);
    if (!item) continue;
    if (item->IsNumber()) {
      code = ClampedInt(item->GetNumber(), -1, 256);
    } else if (const auto* glyph = As<TgtPDName>(item)) {
      if (code >= 0 && code < 256) FEncoding[code] = glyph->GetValue();
      ++code;
    }
  }
}

void TgtPD8bitFont::ReadWidths(TgtPDDictionary* fontDict, bool isStandard,
                               const std::string& lookupName) {
  // Every code starts with the descriptor's missing width; codes without an entry or a known glyph
  // keep it.
  FWidths.fill(FMissingWidth * 0.001);
  std::int64_t first = fontDict->LookUpInteger("FirstChar", 0);
  std::int64_t last = fontDict->LookUpInteger("LastChar", 0);
  // Both limits must be valid indexes, because the loop below writes FWidths without a check: a
  // FirstChar of -1 becomes 0, a LastChar of 300 becomes 255.
  if (first < 0 || first > 255) first = 0;
  if (last < 0 || last > 255) last = 255;
  FFirstCharCode = static_cast<int>(first);
  FLastCharCode = static_cast<int>(last);

  const auto widthsByName = [&](const std::string& standardName) {
    const auto metrics = TgtBuiltInFont::MakeBuiltInFont(standardName);
    if (!metrics) return;
    for (int code = 0; code < 256; ++code) {
      const int width = metrics->GetWidth(FEncoding[code]);
      // A width of -1 means the glyph is unknown and leaves the missing width in place; a true
      // width of 0 is taken.
      if (width >= 0) FWidths[code] = width * 0.001;
    }
  };

  if (auto* widths = fontDict->LookUpAs<TgtPDArray>("Widths")) {
    const std::int64_t length = static_cast<std::int64_t>(widths->GetLength());
    // Stops at the end of a short array: from code 32 with 100 entries the last code is 131. An
    // empty array ends before first, so the loop does not run.
    last = std::min(last, first + length - 1);
    // Type 3 widths are in glyph space, which the font's own matrix scales, so they are kept as
    // read. Other fonts use 1/1000 em, so 500 becomes 0.5.
    const double scale = FFontType == TgtPDFontType::Type3 ? 1.0 : 0.001;
    // Fixed pitch is assumed and withdrawn at the first width that differs from the first one
    // read: 600, 600 keeps the flag, 600, 250 clears it. Entries that are not numbers take no
    // part.
    FFlags |= ffFixedPitch;
    bool haveFirst = false;
    double firstWidth = 0;
    for (std::int64_t code = first; code <= last; ++code) {
      const TgtPDBaseObject* item = widths->Get(static_cast<std::size_t>(code - first));
      if (!item || !item->IsNumber()) continue;
      FWidths[code] = item->GetNumber() * scale;
      if (!haveFirst) {
        haveFirst = true;
        firstWidth = FWidths[code];
      } else if (FWidths[code] != firstWidth) {
        FFlags &= ~static_cast<std::uint32_t>(ffFixedPitch);
      }
    }
  } else if (isStandard) {
    widthsByName(lookupName);
  } else {
    // Without widths or standard metrics, the closest standard face lends its own: a bold serif
    // font is measured as Times-Bold.
    widthsByName(StandardFaceFor(IsFixedWidth(), IsSerif(), IsBold(), IsItalic()));
  }
}

}  // namespace rotulix::pdf
