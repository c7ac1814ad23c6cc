// New drawing on a page: render modes that splice fresh content streams into
// the page's contents, and the drawing calls that write into the current one.
#include <algorithm>

#include "pdf/bytes/PDExceptions.h"
#include "pdf/core/PDArray.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDInteger.h"
#include "pdf/core/PDStream.h"
#include "pdf/font/Font.h"
#include "pdf/page/PDContentStream.h"
#include "pdf/page/PDContents.h"
#include "pdf/page/PDPage.h"
#include "pdf/page/ColorComponents.h"

namespace rotulix::pdf {

// Adds new drawing to a page by splicing fresh content streams around the existing ones and then
// writing operators into one of them. SetRenderMode or AppendSealedDrawing builds the splice and
// points FCurrentCS at the new stream, and the drawing calls append to that stream. The page's
// contents own the stream and FCurrentCS only borrows it, so it is cleared before FContents is
// reset or new streams are spliced in. Calls that write operators finish by refreshing the
// stream's "Length". Many of them silently do nothing while FCurrentCS is null, so a stream has to
// be started first.
TgtPDContents* TgtPDPage::GetContents() {
  if (!FContents) {
    TgtPDDictionary* dict = GetPageDict();
    TgtPDBaseObject* contents = dict ? dict->LookUp("Contents") : nullptr;
    if (!contents) return nullptr;
    FContents = std::make_unique<TgtPDContents>(contents, this);
  }
  return FContents.get();
}

// Prefers the crop box, then the media box, then a fixed 612 by 792 area, so callers get a box
// even when the page has no valid one. The min and max put the corners in order: x0 y0 x1 y1 of
// 500 700 20 10 gives 20 10 500 700.
TgtPageBox TgtPDPage::GetDrawingBox() {
  const TgtPDRect* box = GetCropBox();
  if (!box || !box->IsValid()) box = GetMediaBox();
  if (!box || !box->IsValid()) return {0, 0, 612, 792};
  // Array order is x0 y0 x1 y1, whichever corners they are.
  return {std::min(box->Left(), box->Right()), std::min(box->Top(), box->Bottom()),
          std::max(box->Left(), box->Right()), std::max(box->Top(), box->Bottom())};
}

// Each call splices in another new stream, and later drawing goes there. FCurrentCS is cleared
// first, so an early return leaves no pointer to an earlier stream and the calls that test it
// become no-ops.
void TgtPDPage::SetRenderMode(TgtPDRenderMode renderMode) {
  FCurrentCS = nullptr;
  TgtPDDictionary* dict = GetPageDict();
  if (!dict || !FParentDoc) return;
  // A page without contents gets an empty array to splice into. The cached wrapper is dropped so
  // that GetContents builds one on the new array.
  if (!dict->LookUp("Contents")) {
    dict->SetKeyValue("Contents", std::make_unique<TgtPDArray>(FParentDoc));
    FContents.reset();
  }
  TgtPDContents* contents = GetContents();
  if (!contents) return;
  auto drawing = TgtPDContentStream::Make(*this, "");
  // The raw pointer is taken before the stream is moved into the contents below, which keep it
  // alive.
  FCurrentCS = drawing.get();
  // The q and Q pairs save and restore the graphics state, so colours, clipping or transforms set
  // by the existing content don't affect the new drawing, nor the reverse.
  if (renderMode == TgtPDRenderMode::rmOverLay) {
    // q, the existing content, Q, q, the new drawing, Q.
    contents->AddStream(TgtPDContentStream::Make(*this, "q"), true, 0);
    contents->AddStream(TgtPDContentStream::Make(*this, "Q"), false, -1);
    contents->AddStream(TgtPDContentStream::Make(*this, "q"), false, -1);
    contents->AddStream(std::move(drawing), false, -1);
    contents->AddStream(TgtPDContentStream::Make(*this, "Q"), false, -1);
  } else {
    // q, the new drawing, Q, q, the existing content, Q.
    contents->AddStream(TgtPDContentStream::Make(*this, "q"), true, 0);
    // The positions count the streams already put in front. With existing streams A and B the
    // order grows from q A B to q new A B, then q new Q A B, then q new Q q A B, and the last Q
    // goes to the end.
    contents->AddStream(std::move(drawing), true, 1);
    contents->AddStream(TgtPDContentStream::Make(*this, "Q"), true, 2);
    contents->AddStream(TgtPDContentStream::Make(*this, "q"), true, 3);
    contents->AddStream(TgtPDContentStream::Make(*this, "Q"), false, -1);
  }
}

// Replaces a referenced "Contents" array with a direct one in this page's dictionary, so that
// adding streams here doesn't alter an array other pages may refer to. A direct entry, or a
// reference to a single stream, is left alone.
void TgtPDPage::OwnContentsArray() {
  TgtPDDictionary* dict = GetPageDict();
  TgtPDBaseObject* entry = dict ? dict->LookupRefObj("Contents") : nullptr;
  if (!entry || !entry->IsIndirectRef()) return;
  const auto* shared = As<TgtPDArray>(dict->LookUp("Contents"));
  if (!shared) return;
  auto own = std::make_unique<TgtPDArray>(FParentDoc);
  for (std::size_t i = 0; i < shared->GetLength(); ++i) {
    if (auto element = shared->GetRefObjClone(i)) own->Add(std::move(element));
  }
  dict->SetKeyValue("Contents", std::move(own));
  dict->SetIsChanged(true);
  // The wrapper was built on the old array and owns the streams FCurrentCS may point to, so both
  // go together.
  FContents.reset();
  FCurrentCS = nullptr;
}

// The final order is prefix, existing content, suffix, new drawing, Q. The suffix must therefore
// undo what the prefix opened and also open the state that the last Q closes: prefix "q" with
// suffix "Q q" balances. Unlike SetRenderMode, it throws when the page can't be drawn on. The
// returned stream stays owned by the page's contents.
TgtPDContentStream* TgtPDPage::AppendSealedDrawing(std::string_view prefix,
                                                   std::string_view suffix) {
  FCurrentCS = nullptr;
  TgtPDDictionary* dict = GetPageDict();
  if (!dict || !FParentDoc) throw ExNoSuchPage(std::to_string(GetPageNum()) + " cannot be drawn on");
  if (!dict->LookUp("Contents")) {
    dict->SetKeyValue("Contents", std::make_unique<TgtPDArray>(FParentDoc));
    FContents.reset();
  }
  OwnContentsArray();
  TgtPDContents* contents = GetContents();
  TgtPDBaseObject* kind = contents ? contents->GetBaseObject() : nullptr;
  // Checked before the first AddStream, so a refusal leaves no half-built splice behind.
  if (!kind || (!kind->IsArray() && !kind->IsStream())) {
    throw ExNoSuchPage(std::to_string(GetPageNum()) +
                       " cannot be drawn on: its Contents is neither a stream nor an array");
  }
  auto drawing = TgtPDContentStream::Make(*this, "");
  TgtPDContentStream* made = drawing.get();
  contents->AddStream(TgtPDContentStream::Make(*this, prefix), true, 0);
  contents->AddStream(TgtPDContentStream::Make(*this, suffix), false, -1);
  contents->AddStream(std::move(drawing), false, -1);
  contents->AddStream(TgtPDContentStream::Make(*this, "Q"), false, -1);
  FCurrentCS = made;
  return made;
}

// Keeps a stream that is already current, otherwise starts an overlay. FCurrentCS can still be
// null afterwards if the page has no dictionary or document, which is why callers test it again.
void TgtPDPage::EnsureCurrentStream() {
  if (!FCurrentCS) SetRenderMode(TgtPDRenderMode::rmOverLay);
}

// Rewrites "Length" from the current data size, so every call that adds bytes has to run this
// afterwards or the entry falls behind the data.
void TgtPDPage::UpdatePDStreamLength() {
  if (!FCurrentCS) return;
  TgtPDStream* stream = FCurrentCS->GetPDStream();
  if (!stream || !stream->GetDict()) return;
  stream->GetDict()->SetKeyValue(
      "Length",
      std::make_unique<TgtPDInteger>(static_cast<std::int32_t>(FCurrentCS->GetDataSize())));
}

void TgtPDPage::SetPenColor(int r, int g, int b) {
  if (!FCurrentCS) return;
  FCurrentCS->SetPenColor(r, g, b);
  UpdatePDStreamLength();
}

void TgtPDPage::SetBrushColor(int r, int g, int b) {
  if (!FCurrentCS) return;
  FCurrentCS->SetBrushColor(r, g, b);
  UpdatePDStreamLength();
}

void TgtPDPage::SetOpacity(int strokeValue, int fillValue) {
  if (!FCurrentCS) return;
  FCurrentCS->SetOpacity(strokeValue, fillValue);
  UpdatePDStreamLength();
}

void TgtPDPage::SetPenWidth(double value) {
  if (!FCurrentCS) return;
  FCurrentCS->SetPenWidth(value);
  UpdatePDStreamLength();
}

void TgtPDPage::SetTextRenderMode(int value) {
  if (!FCurrentCS) return;
  FCurrentCS->SetTextRenderMode(value);
  UpdatePDStreamLength();
}

// Starts an overlay when no stream is current, whereas the colour, width and opacity setters drop
// the call.
void TgtPDPage::SetDashPattern(TgtPenStyle penStyle, TgtPenJoinStyle penJoinStyle,
                               TgtPenCapStyle penCapStyle) {
  EnsureCurrentStream();
  if (!FCurrentCS) return;
  FCurrentCS->SetDashPattern(penStyle, penJoinStyle, penCapStyle);
  UpdatePDStreamLength();
}

void TgtPDPage::SetEvenOddFillMode(bool value) {
  if (FCurrentCS) FCurrentCS->SetEvenOddFillMode(value);
}

// Writes no operator of its own; its one effect is that a current stream exists afterwards, if the
// page allows it.
void TgtPDPage::SetBrushStyle() {
  EnsureCurrentStream();
}

void TgtPDPage::MoveTo(bool isNative, double x, double y) {
  if (!FCurrentCS) return;
  FCurrentCS->MoveTo(x, NativeY(isNative, y));
  UpdatePDStreamLength();
}

void TgtPDPage::LineTo(bool isNative, double x, double y) {
  if (!FCurrentCS) return;
  FCurrentCS->LineTo(x, NativeY(isNative, y));
  UpdatePDStreamLength();
}

void TgtPDPage::CurveTo(bool isNative, double x1, double y1, double x2, double y2, double x3,
                        double y3) {
  if (!FCurrentCS) return;
  FCurrentCS->CurveTo(x1, NativeY(isNative, y1), x2, NativeY(isNative, y2), x3,
                      NativeY(isNative, y3));
  UpdatePDStreamLength();
}

// Both y values are always converted by GetNativeYPos; there is no isNative choice as in MoveTo.
void TgtPDPage::Rectangle(double x1, double y1, double x2, double y2) {
  if (!FCurrentCS) return;
  FCurrentCS->Rectangle(x1, GetNativeYPos(y1), x2, GetNativeYPos(y2));
  UpdatePDStreamLength();
}

namespace {

// Runs one path operator and then the length update. The update works on the page's own
// FCurrentCS, so stream must be that same one.
template <class Operator>
void PaintWith(TgtPDPage& page, TgtPDContentStream* stream, Operator op) {
  if (!stream) return;
  (stream->*op)();
  page.UpdatePDStreamLength();
}

}  // namespace

void TgtPDPage::ClosePath() {
  PaintWith(*this, FCurrentCS, &TgtPDContentStream::ClosePath);
}
void TgtPDPage::StrokePath() {
  PaintWith(*this, FCurrentCS, &TgtPDContentStream::StrokePath);
}
void TgtPDPage::CloseAndStrokePath() {
  PaintWith(*this, FCurrentCS, &TgtPDContentStream::CloseAndStrokePath);
}
void TgtPDPage::FillPath() {
  PaintWith(*this, FCurrentCS, &TgtPDContentStream::FillPath);
}
void TgtPDPage::FillAndStrokePath() {
  PaintWith(*this, FCurrentCS, &TgtPDContentStream::FillAndStrokePath);
}
void TgtPDPage::CloseFillAndStrokePath() {
  PaintWith(*this, FCurrentCS, &TgtPDContentStream::CloseFillAndStrokePath);
}
void TgtPDPage::EndPath() {
  PaintWith(*this, FCurrentCS, &TgtPDContentStream::EndPath);
}

void TgtPDPage::DrawLine(const TgtPen* pen, TgtPagePoint from, TgtPagePoint to, int strokeOpacity,
                         int fillOpacity) {
  // Has to come first: without a stream the colour and width would be dropped, and SetDashPattern
  // would only then start one.
  EnsureCurrentStream();
  // With a null pen the line is still stroked, using whatever colour, width and dash are in force
  // in the stream.
  if (pen) {
    SetPenColor(Red(pen->Color), Green(pen->Color), Blue(pen->Color));
    SetPenWidth(pen->Width);
    SetDashPattern(pen->Style, TgtPenJoinStyle::pjsNone, TgtPenCapStyle::pcsNone);
  }
  SetOpacity(strokeOpacity, fillOpacity);
  MoveTo(from.X, from.Y);
  LineTo(to.X, to.Y);
  if (!pen || pen->Style != TgtPenStyle::psClear) StrokePath();
}

// Sets no dash pattern, so one set earlier in the same stream still applies to this line.
void TgtPDPage::DrawLine(double penWidth, std::uint32_t penColor, TgtPagePoint from,
                         TgtPagePoint to, int strokeOpacity, int fillOpacity) {
  EnsureCurrentStream();
  SetPenColor(Red(penColor), Green(penColor), Blue(penColor));
  SetOpacity(strokeOpacity, fillOpacity);
  SetPenWidth(penWidth);
  MoveTo(from.X, from.Y);
  LineTo(to.X, to.Y);
  StrokePath();
}

void TgtPDPage::TextOut(const std::string& text, const TgtFont& font, double x, double y,
                        int writingMode, int angle) {
  EnsureCurrentStream();
  if (!FCurrentCS) return;
  const std::uint32_t color = font.GetColor();
  // Text takes its colour from the brush. Nothing here puts the former brush colour back, so later
  // fills in this stream need to set their own.
  SetBrushColor(Red(color), Green(color), Blue(color));
  FCurrentCS->TextOut(text, font, x, GetNativeYPos(y), writingMode, angle);
  UpdatePDStreamLength();
}

void TgtPDPage::InsertImage(const platform::TBitmap& bitmap, double x, double y, bool inLine,
                            double width, double height, int angle,
                            TgtImageWatermarkOutputFormat outFormat) {
  // Doesn't start a stream itself, so the image is skipped unless a render mode or an earlier call
  // has made one current.
  if (!FCurrentCS) return;
  FCurrentCS->InsertImage(bitmap, x, GetNativeYPos(y), inLine, width, height, angle, outFormat);
  UpdatePDStreamLength();
}

}  // namespace rotulix::pdf
