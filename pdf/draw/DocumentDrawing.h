#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pdf/draw/PageFrame.h"
#include "pdf/page/PDResourceType.h"

namespace rotulix::pdf {

class TgtFontChain;
class TgtPDBaseObject;
class TgtPDContentStream;
class TgtPDDictionary;
class TgtPDDocument;
class TgtPDEmbeddedFont;
class TgtPDPage;
class TgtPDStream;
struct TgtShapedLine;

// Whether new drawing goes under a page's existing content or over it.
// Drawing over it is sealed off from it: whatever state the content leaves
// (a "Q" too many, a matrix, an open text object or marked-content
// section) does not reach what is drawn over it.
enum class TgtLayer { Under, Over };

// A point of a page's frame: display coordinates, in points from the
// displayed bottom-left corner of the visible area (TgtPageFrame).
struct TgtFramePoint {
  double x = 0;
  double y = 0;
};

// An image stored in the document, to be placed on any number of pages.
struct TgtImageHandle {
  std::size_t index = 0;
};

// Drawing on a document's pages in points, pages by number (from 1):
// shaped text lines in composite fonts embedded as subsets, images stored
// once per document, lines, filled boxes and blank pages. Everything drawn
// on one page and layer goes into one content stream, made at the first
// drawing (or after StartOverlay) and placed before or after the page's
// content.
//
// Finish embeds the fonts; it must run after the last text and before the
// document is saved. The document and the chain must outlive the drawing,
// and pages drawn on must not be deleted while it lives.
class TgtDocumentDrawing {
 public:
  TgtDocumentDrawing(TgtPDDocument& document, TgtFontChain& fonts);
  ~TgtDocumentDrawing();
  TgtDocumentDrawing(const TgtDocumentDrawing&) = delete;
  TgtDocumentDrawing& operator=(const TgtDocumentDrawing&) = delete;

  int PageCount();
  // The page's format and frame; a page number the document does not have
  // raises ExNoSuchPage, as every call that names a page does.
  TgtPageFormat Format(int page);
  TgtPageFrame Frame(int page);

  // A shaped line in black, size points, its baseline starting at origin.
  void DrawText(int page, TgtLayer layer, const TgtShapedLine& line, TgtFramePoint origin,
                double size);
  // A JPEG picture stored in the document (once for the same bytes):
  // grey and colour files as they are (DCTDecode). Raises
  // platform::EImageError for what is not a JPEG picture it can read.
  TgtImageHandle AddJpegImage(std::string_view jpegBytes);
  // The image stretched over width x height points, its bottom-left corner
  // at corner.
  void PlaceImage(int page, TgtLayer layer, TgtImageHandle image, TgtFramePoint corner,
                  double width, double height);
  // A black line width points wide.
  void DrawLine(int page, TgtLayer layer, TgtFramePoint from, TgtFramePoint to, double width);
  // An opaque white box, its bottom-left corner at corner.
  void FillWhiteBox(int page, TgtLayer layer, TgtFramePoint corner, double width, double height);
  // What is drawn over the page next goes into a stream of its own, over
  // everything the page holds now (copies of the page made before keep
  // what they share with it, and nothing drawn from here on).
  void StartOverlay(int page);
  // The data written so far into the page's current overlay stream.
  std::string OverlayData(int page);
  // Appends an empty page of that format; returns its number.
  int AppendBlankPage(const TgtPageFormat& format);

  // Embeds the fonts used so far, each as one subset for the whole document.
  void Finish();

 private:
  TgtPDPage& Page(int page);
  // The stream of the page's layer, made at the first drawing.
  TgtPDContentStream& StreamOf(TgtPDPage& page, TgtLayer layer);
  // The prefix and suffix that seal the page's content now.
  const std::pair<std::string, std::string>& SealOf(TgtPDPage& page);
  std::string ResourceName(TgtPDPage& page, TgtPDResourceType kind, TgtPDBaseObject& object);
  TgtPDEmbeddedFont& FontOf(int face);

  TgtPDDocument& FDocument;
  TgtFontChain& FFonts;
  std::map<std::pair<TgtPDPage*, TgtLayer>, TgtPDContentStream*> FStreams;
  // What sealing the content of pages that hold the same streams needs,
  // worked out once (copies of a page share their streams).
  std::map<std::vector<const TgtPDStream*>, std::pair<std::string, std::string>> FSeals;
  std::map<int, std::unique_ptr<TgtPDEmbeddedFont>> FEmbedded;
  std::vector<TgtPDStream*> FImages;
  std::map<std::string, std::size_t, std::less<>> FImagesByBytes;
};

}  // namespace rotulix::pdf
