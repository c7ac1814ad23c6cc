#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "pdf/core/PDElement.h"
#include "pdf/page/PDImageOutputFormat.h"
#include "pdf/page/PDPen.h"

namespace rotulix::platform {
class TBitmap;
}

namespace rotulix::pdf {

class TgtFont;
class TgtMemoryStream;
class TgtPD8bitFont;
class TgtPDPage;
class TgtPDStream;

// A point of PDF user space.
struct TgtUserPoint {
  double X = 0;
  double Y = 0;
};

// Number text of content-stream operators; "." as decimal separator
// whatever the locale.
//
// A colour component (0..255) as a fraction with four decimals: 0.0000,
// 0.5020, 1.0000.
std::string ColorToPDFColor(int component);

// One content stream of a page. Streams made by the page's drawing
// operations are held in memory and receive operators as text; streams
// read from the file are only wrapped.
//
// Positions reach the writers as X from the left edge of the page as
// displayed and a native Y: the distance from the displayed bottom edge
// (TgtPDPage::GetNativeYPos). The writers place them in user space through
// the page's crop box (else media box) and rotation.
class TgtPDContentStream : public TgtPDElement {
 public:
  // stream is an indirect stream of the page's document; page may be
  // nullptr for streams that are only read.
  TgtPDContentStream(TgtPDStream* stream, TgtPDPage* page, TgtPDElement* parentElement);
  ~TgtPDContentStream() override;

  // A new indirect stream holding text and "\r\n", registered in the page's
  // document, with "Length" set.
  static std::unique_ptr<TgtPDContentStream> Make(TgtPDPage& page, std::string_view text);

  TgtPDStream* GetPDStream() const;
  // The bytes the stream holds now (its data as to be encoded).
  std::string GetData() const;
  std::int64_t GetDataSize() const;

  // Appends operator text. The first write to a new drawing stream
  // replaces its initial line break.
  void Write(std::string_view text);

  void SetPenColor(int r, int g, int b);
  void SetBrushColor(int r, int g, int b);
  void SetPenWidth(double width);
  void SetTextRenderMode(int mode);
  // A graphics state with the two alphas (percent), reused while this
  // stream's previous state already has them.
  void SetOpacity(int strokeValue, int fillValue);
  void SetDashPattern(TgtPenStyle penStyle, TgtPenJoinStyle joinStyle, TgtPenCapStyle capStyle);
  void SetEvenOddFillMode(bool value) { FEvenOddFillMode = value; }
  bool GetEvenOddFillMode() const { return FEvenOddFillMode; }
  const std::string& GetPrevGStateTag() const { return FPrevGStateTag; }

  // Path construction; y values are native.
  void MoveTo(double x, double y);
  void LineTo(double x, double y);
  void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
  // The rectangle with corners (x1, y1) and (x2, y2).
  void Rectangle(double x1, double y1, double x2, double y2);
  void ClosePath();
  void StrokePath();
  void CloseAndStrokePath();
  void FillPath();
  void FillAndStrokePath();
  void CloseFillAndStrokePath();
  void EndPath();
  void Save();
  void Restore();

  // Text (Windows-1252) in font with its top-left corner at x, native y:
  // one block per line (wmHorizontal, writingMode 0) or per character
  // (wmVertical, 1), turned by angle degrees. The font's resource is the
  // one of the same base font on the first page that has it (added to
  // this page when missing, its widths rewritten for this font), else a
  // new one. ExFontNotAvailable when the font cannot be found or read.
  void TextOut(const std::string& text, const TgtFont& font, double x, double y, int writingMode,
               int angle);

  // The bitmap drawn width x height points with its top-left corner at x,
  // native y, turned by angle degrees: as a new image XObject resource of
  // the page, or inline.
  void InsertImage(const platform::TBitmap& bitmap, double x, double y, bool inLine, double width,
                   double height, int angle, TgtImageWatermarkOutputFormat outFormat);

  // The operators that place an image of width x height points whose top
  // left corner is at x, native y, turned by angle degrees about that
  // corner: "q", colours, the matrices; the caller paints the image and
  // closes with "Q".
  std::string ImagePlacement(double x, double y, double width, double height, int angle) const;

  // Adds the lower-left corner of the page's crop box (else media box).
  void TranslateXY(double& x, double& y) const;
  // Where the point x, native y of the page as displayed lies in user
  // space, for the page's rotation.
  TgtUserPoint PlacePoint(double x, double y) const;

 private:
  std::string Point(double x, double y) const;
  // The tag of the font resource text in fontObject uses on this page.
  std::string FontResourceTag(TgtPD8bitFont& fontObject);

  TgtPDPage* FPage;
  std::shared_ptr<TgtMemoryStream> FData;  // nullptr for streams read from a file
  bool FPristine = false;                  // still holds only the initial line break
  std::string FPrevGStateTag;
  TgtPenStyle FPenStyle = TgtPenStyle::psSolid;
  TgtPenJoinStyle FPenJoinStyle = TgtPenJoinStyle::pjsNone;
  TgtPenCapStyle FPenCapStyle = TgtPenCapStyle::pcsNone;
  bool FEvenOddFillMode = false;
};

}  // namespace rotulix::pdf
