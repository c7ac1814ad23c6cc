#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "pdf/core/PDElement.h"
#include "pdf/core/PDRect.h"
#include "pdf/page/PDImageOutputFormat.h"
#include "pdf/page/PDPen.h"
#include "pdf/page/PDResourceType.h"

namespace rotulix::platform {
class TBitmap;
}

namespace rotulix::pdf {

class TgtFont;
class TgtPDBaseObject;
class TgtPDContents;
class TgtPDContentStream;
class TgtPDDictionary;
class TgtPDPageTree;
class TgtPDInheritedProperty;
class TgtPDPageImport;
class TgtPDResource;

// A page's size in points, rotation not applied.
struct TgtPageSize {
  double Width = 0;
  double Height = 0;
};

// The box new drawing is placed in, in user space (Left <= Right, Bottom <= Top).
struct TgtPageBox {
  double Left = 0;
  double Bottom = 0;
  double Right = 0;
  double Top = 0;
};

// Where a page's new drawing goes: under the existing content or over it.
enum class TgtPDRenderMode { rmUnderLay = 0, rmOverLay = 1 };

// A point in page coordinates (points from the top-left corner as displayed).
struct TgtPagePoint {
  double X = 0;
  double Y = 0;
};

// A view over one page dictionary: its boxes, rotation and resources, with
// the attributes a page may inherit from the page tree resolved through its
// node of the inherited-attribute chain. The dictionary belongs to the
// document; the page owns only its wrappers.
class TgtPDPage : public TgtPDElement {
 public:
  // The page belongs to pageTree, its parent element; Update points "Parent"
  // at the tree's dictionary.
  TgtPDPage(TgtPDDictionary* pageDict, TgtPDPageTree* pageTree);
  ~TgtPDPage() override;
  TgtPDPage(const TgtPDPage&) = delete;
  TgtPDPage& operator=(const TgtPDPage&) = delete;

  TgtPDDictionary* GetPageDict() const;
  TgtPDPageTree* GetPageTree() const { return FPageTree; }

  // The number the page had when the tree was read or the page was added.
  int GetPageNum() const { return FPageNum; }
  void SetPageNum(int value) { FPageNum = value; }

  void SetInheritedProp(std::unique_ptr<TgtPDInheritedProperty> node);
  TgtPDInheritedProperty* GetInheritedProp() const { return FInheritedProp.get(); }

  // The page's own box, else the one it inherits (the matching
  // IsInherited... flag tells which), else nullptr. A box entry of the page
  // that is present but not an array raises ExBadPage.
  const TgtPDRect* GetMediaBox();
  const TgtPDRect* GetCropBox();
  bool IsInheritedMediaBox() const { return FIsInheritedMediaBox; }
  bool IsInheritedCropBox() const { return FIsInheritedCropBox; }

  // Sets the page's own box (adding one, as four reals, when the page has
  // none of its own, even if it inherits one).
  void SetMediaBox(double bottom, double right, double top, double left);
  void SetCropBox(double bottom, double right, double top, double left);

  // Rotation in degrees as stored (not normalised): the page's own integer
  // "Rotate", 0 when that entry is not an integer, the inherited one when
  // the page has none, 0 when there is none at all.
  int GetRotate();
  // Stores value mod 360 (keeping the sign of value) as the page's own "Rotate".
  void SetRotate(int value);

  // The crop box's size (else the media box's), 612 x 792 without either.
  TgtPageSize GetPageSize();
  double GetPageWidth() { return GetPageSize().Width; }
  double GetPageHeight() { return GetPageSize().Height; }

  // A distance from the top edge of the page as displayed turned into a
  // distance from the bottom edge of user space: |H - y|, where H is the
  // page height, or its width when the page is turned a quarter (rotation
  // normalised into 0..359, so -90 counts as 270); 0 when H is 0.
  double GetNativeYPos(double y);

  // The rotation normalised into 0, 90, 180 or 270 (other values count as
  // the quarter below them).
  int GetNormalizedRotate();

  // Registers object (an indirect object) as a resource of the page under
  // name. A page without resources first gets a new indirect resource
  // dictionary; inherited resources receive the entry in the ancestor's
  // dictionary, so every page sharing them sees it.
  void AddResource(TgtPDResourceType type, const std::string& name, TgtPDBaseObject* object);

  // The page's own resource wrapper (owned), else the inherited one (owned
  // by the node that holds the dictionary), else nullptr.
  TgtPDResource* GetResource();

  // Makes this page, made without a dictionary, a copy of source, a page of
  // another document: the page dictionary and everything reachable from it
  // are copied into this page's document (TgtPDPageImport says what is left
  // out). The copy has no "Parent" until the tree is written back. Boxes
  // the source inherits become the copy's own "MediaBox" and "CropBox" (the
  // crop box is the media box when the source has none). The source page
  // loses its "Parent" (and its annotations their "P"). A source box that
  // is not an array raises ExBadPage before anything is copied.
  //
  // Copied streams read the source's data: the source document must stay
  // loaded until this page's document has been saved.
  void Assign(TgtPDPage& source);
  // The same within a larger import: objects import has copied before (for
  // other pages of the same source) are not copied again, and the copy
  // refers to the copies made then.
  void Assign(TgtPDPage& source, TgtPDPageImport& import);
  // The copy of source, an object of sourceDoc, in this page's document: a
  // reference to the new indirect object for an indirect source, else a
  // new direct object; nullptr when nothing is copied. Each call is one
  // import: within it, an object reached twice is copied once.
  std::unique_ptr<TgtPDBaseObject> DuplicateObject(TgtPDBaseObject* source,
                                                   TgtPDBaseDoc* sourceDoc);

  // Drawing (PDPageDrawing.cpp). Positions are points from the top-left
  // corner of the page as displayed, Y downwards, unless isNative says
  // they are already native (Y upwards from the displayed bottom edge).
  // Every call draws into the current stream, which SetRenderMode makes;
  // calls that find no current stream write nothing.

  // Splices a new, empty drawing stream (wrapped in streams holding "q"
  // and "Q") before or after the existing content and makes it current.
  void SetRenderMode(TgtPDRenderMode renderMode);
  // Drawing over everything the page holds now, sealed off from it: a new
  // stream holding prefix goes before the page's content and one holding
  // suffix after it, then a new, empty drawing stream (made current and
  // returned) and a stream holding "Q". A "Contents" array that is an
  // indirect object (other pages may share it) is first replaced by an
  // array of the page's own; the streams in it stay shared. Raises
  // ExNoSuchPage when the page's "Contents" is neither a stream nor an
  // array of streams.
  TgtPDContentStream* AppendSealedDrawing(std::string_view prefix, std::string_view suffix);
  // The "Contents" wrapper, nullptr while the page has no "Contents".
  TgtPDContents* GetContents();
  TgtPDContentStream* GetCurrentContentStream() const { return FCurrentCS; }
  // The crop box (else media box, else 612 x 792) with ordered corners.
  TgtPageBox GetDrawingBox();

  void SetPenColor(int r, int g, int b);
  void SetBrushColor(int r, int g, int b);
  // Alphas in percent, through a graphics state resource.
  void SetOpacity(int strokeValue, int fillValue);
  void SetPenWidth(double value);
  void SetTextRenderMode(int value);
  void SetDashPattern(TgtPenStyle penStyle, TgtPenJoinStyle penJoinStyle,
                      TgtPenCapStyle penCapStyle);
  void SetEvenOddFillMode(bool value);
  // Only makes sure there is a current stream; fills take the brush colour.
  void SetBrushStyle();
  void MoveTo(double x, double y) { MoveTo(false, x, y); }
  void LineTo(double x, double y) { LineTo(false, x, y); }
  void MoveTo(bool isNative, double x, double y);
  void LineTo(bool isNative, double x, double y);
  void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
    CurveTo(false, x1, y1, x2, y2, x3, y3);
  }
  void CurveTo(bool isNative, double x1, double y1, double x2, double y2, double x3, double y3);
  void Rectangle(double x1, double y1, double x2, double y2);
  void ClosePath();
  void StrokePath();
  void CloseAndStrokePath();
  void FillPath();
  void FillAndStrokePath();
  void CloseFillAndStrokePath();
  void EndPath();
  // A line with the pen's colour, width and dash ("S" unless the pen is clear).
  void DrawLine(const TgtPen* pen, TgtPagePoint from, TgtPagePoint to, int strokeOpacity,
                int fillOpacity);
  void DrawLine(double penWidth, std::uint32_t penColor, TgtPagePoint from, TgtPagePoint to,
                int strokeOpacity, int fillOpacity);
  // Text (Windows-1252) with its top-left corner at x, y, in the font's
  // colour (makes an overlay stream first when there is none).
  void TextOut(const std::string& text, const TgtFont& font, double x, double y, int writingMode,
               int angle);

  // The bitmap drawn width x height points with its top-left corner at x,
  // y, turned by angle degrees (an image XObject, or inline). Writes
  // nothing when there is no current stream.
  void InsertImage(const platform::TBitmap& bitmap, double x, double y, bool inLine, double width,
                   double height, int angle, TgtImageWatermarkOutputFormat outFormat);

  // "Length" of the current stream := its data size.
  void UpdatePDStreamLength();

  // Before a save: marks the page dictionary changed and not yet written,
  // updates its resources, and points "Parent" at the page tree's root.
  void Update() override;

 private:
  const TgtPDRect* GetBox(std::string_view key, std::unique_ptr<TgtPDRect>& own,
                          bool& isInherited);
  void SetBox(std::string_view key, std::unique_ptr<TgtPDRect>& own, bool& isInherited,
              double bottom, double right, double top, double left);

  // Replaces an indirect "Contents" array by a direct copy of it.
  void OwnContentsArray();
  // Sets overlay drawing when there is no current stream yet.
  void EnsureCurrentStream();
  double NativeY(bool isNative, double y) { return isNative ? y : GetNativeYPos(y); }

  TgtPDPageTree* FPageTree;
  std::unique_ptr<TgtPDContents> FContents;
  TgtPDContentStream* FCurrentCS = nullptr;  // owned by FContents
  std::unique_ptr<TgtPDRect> FMediaBox;  // own boxes only
  std::unique_ptr<TgtPDRect> FCropBox;
  bool FIsInheritedMediaBox = false;
  bool FIsInheritedCropBox = false;
  std::unique_ptr<TgtPDResource> FResource;  // own "Resources" only
  std::unique_ptr<TgtPDInheritedProperty> FInheritedProp;
  int FPageNum = 0;
};

}  // namespace rotulix::pdf
