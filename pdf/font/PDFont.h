#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "pdf/bytes/PDExceptions.h"
#include "pdf/core/PDElement.h"
#include "pdf/core/PDRect.h"

namespace rotulix::pdf {

class TgtPDDictionary;
class TgtPDIndirectRef;
class TgtMemoryStream;

// Raised when the font a text asks for is not installed or cannot be read.
// Drawing the text without it would leave the text out silently.
class ExFontNotAvailable : public ExPDFError {
 public:
  explicit ExFontNotAvailable(const std::string& fontName)
      : ExPDFError("Font not available: \"" + fontName + "\""), FFontName(fontName) {}
  const std::string& FontName() const { return FFontName; }

 private:
  std::string FFontName;
};

enum class TgtPDFontType {
  UnknowType,
  Type1,
  Type1C,
  Type1COT,
  Type3,
  TrueType,
  TrueTypeOT,
  CIDType0,
  CIDType0C,
  CIDType0COT,
  CIDType2,
  CIDType2OT
};

// A number read from a file as an int, clamped to [low, high] (huge reals
// and infinities included).
int ClampedInt(double value, int low, int high);

// The "Subtype" name written for a font type.
const char* FontSubtypeName(TgtPDFontType type);

enum class TgtEmbeddingType { etNone, etFull, etSubset };

// Font-descriptor flag values.
enum TgtFontFlag : std::uint32_t {
  ffFixedPitch = 1,
  ffSerif = 2,
  ffSymbolic = 4,
  ffScript = 8,
  ffNonsymbolic = 32,
  ffItalic = 64,
  ffForceBold = 262144,
};

// Base of the font resources: one entry of a page's font resource
// dictionary (read from a document) or a font made for new text.
class TgtPDFont : public TgtPDElement {
 public:
  TgtPDFont(TgtPDBaseDoc* parentDoc, TgtPDElement* parentElement);
  ~TgtPDFont() override;

  // The font object for an entry of a font resource dictionary, chosen by
  // its "Subtype"; nullptr for no dictionary or no "Subtype".
  static std::unique_ptr<TgtPDFont> MakeFont(TgtPDBaseDoc* parentDoc, TgtPDElement* resourceObject,
                                             TgtPDDictionary* fontDict, const std::string& tag);

  // Writes the font's dictionaries into the document (does nothing when the
  // font already has a base object).
  virtual void CreateFontDict() = 0;
  virtual bool IsCIDFont() const { return false; }
  virtual int WritingMode() const { return 0; }  // horizontal
  virtual double GetCharWidth(int /*charCode*/) const { return 0; }

  const std::string& GetTag() const { return FTag; }
  void SetTag(const std::string& value) { FTag = value; }
  bool Matches(const std::string& tag) const { return tag == FTag; }
  // The "BaseFont" name.
  const std::string& GetName() const { return FName; }
  const std::string& GetOriginalName() const { return FOrginalName; }
  const std::string& GetBaseFont() const { return FBaseFont; }
  TgtPDFontType GetFontType() const { return FFontType; }
  std::uint32_t GetFlags() const { return FFlags; }
  double GetAscent() const { return FAscent; }
  double GetDescent() const { return FDescent; }
  const TgtPDRect& GetFontBox() const { return FFontBox; }
  int GetItalicAngle() const { return FItalicAngle; }
  int GetMissingWidth() const { return FMissingWidth; }
  TgtEmbeddingType GetEmbeddingType() const { return FEmbeddingType; }
  const std::string& GetEmbeddedFontName() const { return FEmbeddedFontName; }
  const std::string& GetEncodingName() const { return FEncodingName; }
  const std::string& GetBaseEncoding() const { return FBaseEncoding; }
  bool HasFontFile() const { return FEmbededFontIndRef != nullptr || FEmbeddedFontStream; }

  bool IsFixedWidth() const { return FFlags & ffFixedPitch; }
  bool IsSerif() const { return FFlags & ffSerif; }
  bool IsSymbolic() const { return FFlags & ffSymbolic; }
  bool IsItalic() const { return FIsItalic || (FFlags & ffItalic); }
  bool IsBold() const { return FIsBold || (FFlags & ffForceBold); }

  // The embedded font file: the font's own copy, or the decoded bytes of
  // the font file a read font refers to (copied on first request);
  // nullptr when there is none.
  TgtMemoryStream* GetEmbeddedFontStream();
  void SetEmbeddedFontStream(const std::string& bytes);

  // The font dictionary (the base object).
  TgtPDDictionary* GetFontDict() const;

 protected:
  // Reads "FontDescriptor" of the font dictionary into the fields.
  void ReadFontDescriptor(TgtPDDictionary* fontDict);

  std::string FTag;
  std::string FName;
  std::string FOrginalName;
  std::string FBaseFont;
  TgtPDFontType FFontType = TgtPDFontType::UnknowType;
  std::uint32_t FFlags = 0;
  double FAscent = 0;
  double FDescent = 0;
  TgtPDRect FFontBox{0, 0, 0, 0};
  int FItalicAngle = 0;
  int FMissingWidth = 0;
  std::array<double, 6> FFontMatrix{1, 0, 0, 1, 0, 0};
  std::unique_ptr<TgtMemoryStream> FEmbeddedFontStream;
  std::unique_ptr<TgtPDIndirectRef> FEmbededFontIndRef;
  std::string FEmbeddedFontName;
  TgtEmbeddingType FEmbeddingType = TgtEmbeddingType::etNone;
  bool FIsBold = false;
  bool FIsItalic = false;
  std::string FEncodingName;
  std::string FBaseEncoding;
};

}  // namespace rotulix::pdf
