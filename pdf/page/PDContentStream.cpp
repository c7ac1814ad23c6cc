#include "pdf/page/PDContentStream.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "pdf/bytes/MemoryStream.h"
#include "pdf/core/NumberFormat.h"
#include "pdf/core/PDBaseDoc.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDInteger.h"
#include "pdf/core/PDName.h"
#include "pdf/core/PDReal.h"
#include "pdf/core/PDStream.h"
#include "pdf/page/PDGState.h"
#include "pdf/page/PDImageInsertion.h"
#include "pdf/page/PDPage.h"
#include "pdf/page/PDResource.h"

namespace rotulix::pdf {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Upper-case operators set the stroke colour and lower-case ones the fill colour: 255, 0, 0 with
// "RG" gives "1.0000 0.0000 0.0000 RG".
std::string ColorOperator(int r, int g, int b, std::string_view op) {
  return ColorToPDFColor(r) + " " + ColorToPDFColor(g) + " " + ColorToPDFColor(b) + " " +
         std::string(op) + std::string(kLineEnd);
}

}  // namespace

// The mask keeps the low eight bits, so 256 counts as 0 and -1 as 255; 51 gives 0.2000.
std::string ColorToPDFColor(int component) {
  return FormatFixed(static_cast<double>(component & 0xFF) / 255.0, 4);
}

TgtPDContentStream::TgtPDContentStream(TgtPDStream* stream, TgtPDPage* page,
                                       TgtPDElement* parentElement)
    : TgtPDElement(stream, page ? page->GetParentDoc() : nullptr, parentElement), FPage(page) {
  if (stream) {
    // The type of the stream's data decides whether this object can write. The buffer is shared
    // with the stream object, so appended text is at once part of that object's data.
    if (auto memory = std::dynamic_pointer_cast<TgtMemoryStream>(stream->GetStream())) {
      FData = std::move(memory);
    }
  }
}

TgtPDContentStream::~TgtPDContentStream() = default;

// Gives nullptr for a page without document. The document's collection takes the stream object;
// the wrapper keeps a plain pointer to it.
std::unique_ptr<TgtPDContentStream> TgtPDContentStream::Make(TgtPDPage& page,
                                                             std::string_view text) {
  TgtPDBaseDoc* doc = page.GetParentDoc();
  if (!doc) return nullptr;
  const std::string data = std::string(text) + std::string(kLineEnd);
  auto dict = std::make_shared<TgtPDDictionary>(doc);
  // The line end counts too: a text of 1 byte gives a length of 3.
  dict->Add("Length", std::make_unique<TgtPDInteger>(static_cast<std::int32_t>(data.size())));
  auto object = std::make_unique<TgtPDStream>(std::make_shared<TgtMemoryStream>(data),
                                              doc->NewObjectNumber(), 0, std::move(dict));
  object->SetParentDoc(doc);
  object->SetIsChanged(true);
  auto* stream = As<TgtPDStream>(doc->AddToCollection(std::move(object)));
  auto wrapper = std::make_unique<TgtPDContentStream>(stream, &page, &page);
  // A non-empty starting text is real content, so later writes go after it instead of replacing
  // it.
  wrapper->FPristine = text.empty();
  return wrapper;
}

TgtPDStream* TgtPDContentStream::GetPDStream() const {
  return As<TgtPDStream>(FBaseObject);
}

std::string TgtPDContentStream::GetData() const {
  if (FData) return FData->Data();
  const TgtPDStream* stream = GetPDStream();
  return stream ? stream->GetDecodedData() : std::string();
}

// Without a memory buffer the size is that of the decoded bytes, which means decoding the stream
// to count them.
std::int64_t TgtPDContentStream::GetDataSize() const {
  return FData ? static_cast<std::int64_t>(FData->Data().size())
               : static_cast<std::int64_t>(GetData().size());
}

// An empty text returns before the pristine test, so it neither removes the initial line break nor
// marks the stream as changed.
void TgtPDContentStream::Write(std::string_view text) {
  if (!FData || text.empty()) return;  // streams read from a file are never rewritten
  if (FPristine) {
    FData->MutableData().clear();
    FPristine = false;
  }
  FData->MutableData().append(text);
  if (TgtPDStream* stream = GetPDStream()) stream->SetIsChanged(true);
}

void TgtPDContentStream::SetPenColor(int r, int g, int b) {
  Write(ColorOperator(r, g, b, "RG"));
}

void TgtPDContentStream::SetBrushColor(int r, int g, int b) {
  Write(ColorOperator(r, g, b, "rg"));
}

void TgtPDContentStream::SetPenWidth(double width) {
  Write(FormatReal(width) + " w" + std::string(kLineEnd));
}

// PDF defines modes 0 to 7, 0 filling the glyphs and 1 stroking them; the number is written as
// given.
void TgtPDContentStream::SetTextRenderMode(int mode) {
  Write(FormatInteger(mode) + " Tr" + std::string(kLineEnd));
}

void TgtPDContentStream::SetOpacity(int strokeValue, int fillValue) {
  if (!FPage || !FParentDoc) return;
  TgtPDDictionary* pageDict = FPage->GetPageDict();
  if (!pageDict) return;
  // The new state has to be listed in the page's resources, so a page without any gets an empty
  // dictionary first.
  if (!FPage->GetResource()) {
    pageDict->SetKeyValue("Resources", std::make_unique<TgtPDDictionary>(FParentDoc));
  }
  const double stroke = strokeValue / 100.0;
  const double fill = fillValue / 100.0;
  // Just the last state this stream set is compared, so opacities 50, 80, 50 make three states
  // while 50, 50 makes one. The operator is repeated even on reuse, since a Restore() in between
  // may have brought back other alphas.
  if (!FPrevGStateTag.empty()) {
    TgtPDResource* resource = FPage->GetResource();
    TgtPDGState* previous = resource ? resource->LookUpGState(FPrevGStateTag) : nullptr;
    if (previous && previous->GetStrokeAlpha() == stroke && previous->GetNonStrokeAlpha() == fill) {
      Write("/" + FPrevGStateTag + " gs" + std::string(kLineEnd));
      return;
    }
  }
  TgtPDResource* resource = FPage->GetResource();
  const std::string tag =
      resource ? resource->GetResourceName(TgtPDResourceType::resExtGState) : std::string();
  auto state = std::make_unique<TgtPDDictionary>(FParentDoc, FParentDoc->NewObjectNumber(), 0);
  state->Add("Type", std::make_unique<TgtPDName>("ExtGState"));
  // Lower-case "ca" is the alpha for fills and upper-case "CA" the one for strokes; 50 percent is
  // stored as 0.5.
  state->Add("ca", std::make_unique<TgtPDReal>(fill));
  state->Add("CA", std::make_unique<TgtPDReal>(stroke));
  state->SetIsChanged(true);
  TgtPDBaseObject* added = FParentDoc->AddToCollection(std::move(state));
  FPage->AddResource(TgtPDResourceType::resExtGState, tag, added);
  FPrevGStateTag = tag;
  Write("/" + tag + " gs" + std::string(kLineEnd));
}

// A style of "none" adds nothing, so the viewer keeps the setting in force before. Dash, round
// join and flat cap give "[16 8]0 d 1 j 0 J ", whose closing blank separates it from the next
// operator.
void TgtPDContentStream::SetDashPattern(TgtPenStyle penStyle, TgtPenJoinStyle joinStyle,
                                        TgtPenCapStyle capStyle) {
  FPenStyle = penStyle;
  FPenJoinStyle = joinStyle;
  FPenCapStyle = capStyle;
  std::string text;
  // The array lists dash and gap lengths in turn and the number after it is the starting offset:
  // [8 4 2 4] is 8 on, 4 off, 2 on, 4 off. The empty array for solid is needed to end an earlier
  // dash.
  switch (penStyle) {
    case TgtPenStyle::psSolid:
      text = "[]0";
      break;
    case TgtPenStyle::psDash:
      text = "[16 8]0";
      break;
    case TgtPenStyle::psDot:
      text = "[3 4]0";
      break;
    case TgtPenStyle::psDashDot:
      text = "[8 4 2 4]0";
      break;
    case TgtPenStyle::psDashDotDot:
      text = "[8 4 2 4 2 8]0";
      break;
    default:
      break;
  }
  if (!text.empty()) text += " d ";
  switch (joinStyle) {
    case TgtPenJoinStyle::pjsBevel:
      text += "2 j ";
      break;
    case TgtPenJoinStyle::pjsMiter:
      text += "0 j ";
      break;
    case TgtPenJoinStyle::pjsRound:
      text += "1 j ";
      break;
    case TgtPenJoinStyle::pjsNone:
      break;
  }
  switch (capStyle) {
    case TgtPenCapStyle::pcsRound:
      text += "1 J ";
      break;
    case TgtPenCapStyle::pcsSquare:
      text += "2 J ";
      break;
    case TgtPenCapStyle::pcsFlat:
      text += "0 J ";
      break;
    case TgtPenCapStyle::pcsNone:
      break;
  }
  Write(text);
}

// Shifts by the box corner alone and takes no account of rotation; ImagePlacement calls it for
// unrotated pages and uses PlacePoint for the others.
void TgtPDContentStream::TranslateXY(double& x, double& y) const {
  if (!FPage) return;
  const TgtPageBox box = FPage->GetDrawingBox();
  x += box.Left;
  y += box.Bottom;
}

TgtUserPoint TgtPDContentStream::PlacePoint(double x, double y) const {
  if (!FPage) return {x, y};
  const TgtPageBox box = FPage->GetDrawingBox();
  // With a box from 0, 0 to 600, 800, the displayed point 100, 50 lands at 550, 100 for 90
  // degrees, at 500, 750 for 180 and at 50, 700 for 270.
  switch (FPage->GetNormalizedRotate()) {
    case 90:
      return {box.Right - y, box.Bottom + x};
    case 180:
      return {box.Right - x, box.Top - y};
    case 270:
      return {box.Left + y, box.Top - x};
    default:
      return {box.Left + x, box.Bottom + y};
  }
}

namespace {

std::string Fixed3(double value) {
  return FormatFixed(value, 3);
}

// "a b c d e f cm" with fixed-3 numbers.
std::string Matrix(double a, double b, double c, double d, double e, double f) {
  return Fixed3(a) + " " + Fixed3(b) + " " + Fixed3(c) + " " + Fixed3(d) + " " + Fixed3(e) + " " +
         Fixed3(f) + " cm\r\n";
}

// "cos sin -sin cos 0 0 cm" for a turn by degrees.
std::string Rotation(double degrees) {
  // A positive angle turns counterclockwise: 90 degrees gives "0.000 1.000 -1.000 0.000 0 0 cm".
  const double radians = degrees * std::numbers::pi / 180.0;
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  return Fixed3(c) + " " + Fixed3(s) + " " + Fixed3(-s) + " " + Fixed3(c) + " 0 0 cm\r\n";
}

}  // namespace

std::string TgtPDContentStream::ImagePlacement(double x, double y, double width, double height,
                                               int angle) const {
  // The signs of the sizes are dropped, so a negative width or height does not mirror the image.
  const double w = std::abs(width);
  const double h = std::abs(height);
  const bool turned = angle != 0 && angle != 360;
  const double radians = angle * std::numbers::pi / 180.0;
  const int rotate = FPage ? FPage->GetNormalizedRotate() : 0;
  std::string text = "q\r\n";
  if (rotate != 0) {
    // Move to the image's corner on the page as displayed, then turn the
    // axes with the page so that the image stands upright on screen.
    const TgtUserPoint at = PlacePoint(x, turned ? y : y - h);
    // An unturned image starts from its lower-left corner, hence y - h, while a turned one starts
    // from the top-left corner it pivots on.
    text += "1 0 0 1 " + FormatFixed(at.X, 4) + " " + FormatFixed(at.Y, 4) + " cm\r\n" +
            Rotation(rotate);
    // The origin now lies on that corner, so the matrices that follow must not add the position
    // again.
    x = y = 0;
  } else {
    TranslateXY(x, y);
  }
  text += "0 g 0 G\r\n";
  if (!turned) {
    // Here y is still the top edge, and the matrix needs the bottom one: 700 with a height of 100
    // gives 600. On a rotated page the height was already taken off above.
    if (rotate == 0) y = std::abs(y - h);
    return text + Matrix(w, 0, 0, h, x, y);
  }
  // Turned about the top-left corner: the image's lower-left corner goes
  // to where the turn takes the point h below that corner.
  const double left = x + h * std::sin(radians);
  // With the corner at 200, 500, a height of 100 and 90 degrees, the lower-left corner goes to
  // 300, 500.
  const double bottom = y - h * std::cos(radians);
  // PDF paints an image into a unit square, and the last matrix written acts on it first: the
  // square is scaled to w by h, then turned, then moved.
  return text + "1 0 0 1 " + Fixed3(left) + " " + Fixed3(bottom) + " cm\r\n" + Rotation(angle) +
         Fixed3(w) + " 0.000 0.000 " + Fixed3(h) + " 0 0 cm\r\n";
}

void TgtPDContentStream::InsertImage(const platform::TBitmap& bitmap, double x, double y,
                                     bool inLine, double width, double height, int angle,
                                     TgtImageWatermarkOutputFormat outFormat) {
  if (!FPage || !FParentDoc) return;
  TgtPDDictionary* pageDict = FPage->GetPageDict();
  if (!pageDict) return;
  if (!FPage->GetResource()) {
    pageDict->SetKeyValue("Resources", std::make_unique<TgtPDDictionary>(FParentDoc));
  }
  std::string text = ImagePlacement(x, y, width, height, angle);
  // An inline image carries its pixels in the content itself and needs no resource.
  if (inLine) {
    text += GetInlineImageText(bitmap);
  } else {
    const std::string tag = FPage->GetResource()->GetResourceName(TgtPDResourceType::resXObject);
    // The same tag must reach the image object, the page's resources and the painting operator, or
    // the operator would not find its image.
    TgtPDStream* image = CreateImageXObject(*FParentDoc, bitmap, outFormat, tag);
    FPage->AddResource(TgtPDResourceType::resXObject, tag, image);
    text += GetXObjectPaintingText(tag);
  }
  Write(text);
}

// Ends with a blank so that points can be chained and an operator can follow directly.
std::string TgtPDContentStream::Point(double x, double y) const {
  const TgtUserPoint point = PlacePoint(x, y);
  return FormatReal(point.X) + " " + FormatReal(point.Y) + " ";
}

void TgtPDContentStream::MoveTo(double x, double y) {
  Write(Point(x, y) + "m" + std::string(kLineEnd));
}

void TgtPDContentStream::LineTo(double x, double y) {
  Write(Point(x, y) + "l" + std::string(kLineEnd));
}

void TgtPDContentStream::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
  Write(Point(x1, y1) + Point(x2, y2) + Point(x3, y3) + "c" + std::string(kLineEnd));
}

void TgtPDContentStream::Rectangle(double x1, double y1, double x2, double y2) {
  // The corner (x1, y2) and the extent to (x2, y1), both turned with the
  // page; on an unturned page that is the lower-left corner, width and
  // height.
  const TgtUserPoint origin = PlacePoint(x1, y2);
  const double dx = x2 - x1;
  const double dy = y1 - y2;
  double width = dx;
  double height = dy;
  // The extents are directions, so they swap and change sign with the page. On a 600 by 800 box
  // turned by 90, corners 100, 300 and 300, 200 give origin 400, 100, width -100 and height 200,
  // which ends at 300, 300.
  switch (FPage ? FPage->GetNormalizedRotate() : 0) {
    case 90:
      width = -dy, height = dx;
      break;
    case 180:
      width = -dx, height = -dy;
      break;
    case 270:
      width = dy, height = -dx;
      break;
    default:
      break;
  }
  Write(FormatReal(origin.X) + " " + FormatReal(origin.Y) + " " + FormatReal(width) + " " +
        FormatReal(height) + " re" + std::string(kLineEnd));
}

void TgtPDContentStream::ClosePath() {
  Write("h\r\n");
}
void TgtPDContentStream::StrokePath() {
  Write("S\r\n");
}
void TgtPDContentStream::CloseAndStrokePath() {
  Write("s\r\n");
}
void TgtPDContentStream::FillPath() {
  // The starred operators fill by the even-odd rule, which leaves a hole where one outline lies
  // inside another; the plain ones use the nonzero winding rule, where the hole depends on the
  // outlines' directions.
  Write(FEvenOddFillMode ? "f*\r\n" : "f\r\n");
}
void TgtPDContentStream::FillAndStrokePath() {
  Write(FEvenOddFillMode ? "B*\r\n" : "B\r\n");
}
void TgtPDContentStream::CloseFillAndStrokePath() {
  Write(FEvenOddFillMode ? "b*\r\n" : "b\r\n");
}
void TgtPDContentStream::EndPath() {
  // Ends the current path without painting it.
  Write("n\r\n");
}
// Each Save() needs its Restore(). The pair affects the viewer's graphics state; the fill mode and
// the last opacity tag kept in this object stay as they are.
void TgtPDContentStream::Save() {
  Write("q\r\n");
}
void TgtPDContentStream::Restore() {
  Write("Q\r\n");
}

}  // namespace rotulix::pdf
