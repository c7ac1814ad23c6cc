/*
 * Draws text, images, lines and white boxes on a document's pages by writing content operators
 * into one stream for each page and layer. A drawing call checks the page number through Page,
 * gets its stream from StreamOf and, for text and images, a resource name from ResourceName.
 * Streams, seals, embedded fonts and images are cached in members, so repeated calls share them.
 * Finish completes the fonts that text has used up to then, so it belongs after the last DrawText.
 */
#include "pdf/draw/DocumentDrawing.h"

#include <stdexcept>

#include "pdf/bytes/PDExceptions.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDIndirectRef.h"
#include "pdf/core/PDStream.h"
#include "pdf/document/PDDocument.h"
#include "pdf/draw/OperatorNumbers.h"
#include "pdf/draw/TextOperators.h"
#include "pdf/page/PDContentBalance.h"
#include "pdf/page/PDContentStream.h"
#include "pdf/page/PDImageInsertion.h"
#include "pdf/page/PDPage.h"
#include "pdf/page/PDResource.h"
#include "pdf/text/EmbeddedFont.h"
#include "pdf/text/FontChain.h"
#include "pdf/text/ShapedLine.h"

namespace rotulix::pdf {

namespace {

// More states than a viewer keeps: such content is refused, not sealed.
constexpr int kMaxSealDepth = 4096;

std::string Point(TgtFramePoint point) {
  return OperatorNumber(point.x) + " " + OperatorNumber(point.y);
}

// The name under which the resources of kind already hold object, if any.
std::string ExistingName(TgtPDPage& page, TgtPDResourceType kind, const TgtPDBaseObject& object) {
  TgtPDResource* resource = page.GetResource();
  const TgtPDDictionary* entries = resource ? resource->GetSubDictionary(kind) : nullptr;
  if (!entries) return {};
  for (std::size_t i = 0; i < entries->GetLength(); ++i) {
    const auto* reference = As<TgtPDIndirectRef>(entries->GetValueRefObj(i));
    // Objects are matched by object number, so an entry that is held directly instead of by
    // reference is passed over.
    if (reference && reference->ObjNumber() == object.ObjNumber() && entries->GetKey(i)) {
      return *entries->GetKey(i);
    }
  }
  return {};
}

}  // namespace

TgtDocumentDrawing::TgtDocumentDrawing(TgtPDDocument& document, TgtFontChain& fonts)
    : FDocument(document), FFonts(fonts) {}

TgtDocumentDrawing::~TgtDocumentDrawing() = default;

int TgtDocumentDrawing::PageCount() {
  return FDocument.GetPageCount();
}

TgtPDPage& TgtDocumentDrawing::Page(int page) {
  // A document that is not loaded or has already been saved counts zero pages and so ends here
  // too. Callers get a valid page or an exception, never null.
  if (FDocument.GetPageCount() == 0) throw ExNoPages();
  TgtPDPage* found =
      page >= 1 && page <= FDocument.GetPageCount() ? FDocument.GetPage(page) : nullptr;
  if (!found) throw ExNoSuchPage(std::to_string(page));
  return *found;
}

TgtPageFormat TgtDocumentDrawing::Format(int page) {
  return FormatOf(Page(page));
}

TgtPageFrame TgtDocumentDrawing::Frame(int page) {
  return FrameOf(Format(page));
}

const std::pair<std::string, std::string>& TgtDocumentDrawing::SealOf(TgtPDPage& page) {
  std::vector<const TgtPDStream*> streams = ContentStreamsOf(page);
  // The list of content streams is the key, not the page: pages that share their content share one
  // seal, and a page whose streams have changed is measured again.
  auto known = FSeals.find(streams);
  if (known != FSeals.end()) return known->second;
  const TgtContentBalance balance = ContentBalanceOf(page);
  // Exactly 4096 is still accepted. The two marked-content counts are added up first, so 3000 and
  // 1500 are refused together although each alone would pass.
  if (balance.surplusRestores > kMaxSealDepth || balance.openSaves > kMaxSealDepth ||
      balance.openMarked + balance.openMarkedInText > kMaxSealDepth) {
    throw ExNoSuchPage(std::to_string(page.GetPageNum()) +
                       " cannot be drawn over: its content leaves too many states open");
  }
  // The suffix ends by saving the restored state for the drawing, which a
  // stream of its own restores.
  return FSeals.emplace(std::move(streams), std::make_pair(balance.Prefix(), balance.Suffix() + "q\n"))
      .first->second;
}

TgtPDContentStream& TgtDocumentDrawing::StreamOf(TgtPDPage& target, TgtLayer layer) {
  // A new slot starts out null and is filled through this reference. If opening the stream throws,
  // the slot stays null and the next call tries again.
  TgtPDContentStream*& stream = FStreams[{&target, layer}];
  if (!stream) {
    if (layer == TgtLayer::Over) {
      const auto& [prefix, suffix] = SealOf(target);
      stream = target.AppendSealedDrawing(prefix, suffix);
    } else {
      // The mode has to be set before the current stream is asked for, since it selects the layer
      // that stream belongs to.
      target.SetRenderMode(TgtPDRenderMode::rmUnderLay);
      stream = target.GetCurrentContentStream();
    }
    if (!stream) {
      throw ExNoSuchPage(std::to_string(target.GetPageNum()) + " cannot be drawn on");
    }
    // Everything in this stream is drawn in the page's frame.
    stream->Write(FrameOf(FormatOf(target)).ConcatOperator());
  }
  return *stream;
}

std::string TgtDocumentDrawing::ResourceName(TgtPDPage& page, TgtPDResourceType kind,
                                             TgtPDBaseObject& object) {
  // Reusing the name under which the page already holds the object keeps repeated drawing from
  // adding an entry each time.
  std::string name = ExistingName(page, kind, object);
  if (!name.empty()) return name;
  TgtPDResource* resource = page.GetResource();
  // A page without resources has no names to clash with, so the first name of the kind will do.
  name = resource ? resource->GetResourceName(kind)
                  : (kind == TgtPDResourceType::resFont ? "F1" : "Im1");
  page.AddResource(kind, name, &object);
  return name;
}

TgtPDEmbeddedFont& TgtDocumentDrawing::FontOf(int face) {
  // One embedded font serves a face on all pages; it is made when text first needs that face.
  std::unique_ptr<TgtPDEmbeddedFont>& font = FEmbedded[face];
  if (!font) font = std::make_unique<TgtPDEmbeddedFont>(*FDocument.GetBaseDoc(), FFonts.Face(face));
  return *font;
}

void TgtDocumentDrawing::DrawText(int page, TgtLayer layer, const TgtShapedLine& line,
                                  TgtFramePoint origin, double size) {
  // An empty line returns before the page is looked up, so it opens no stream and raises nothing
  // even for a bad page number.
  if (line.glyphs.empty()) return;
  TgtPDPage& pageObject = Page(page);
  TgtPDContentStream& target = StreamOf(pageObject, layer);
  const std::string text =
      TextLineOperators(line, origin.x, origin.y, size, [&](int face) -> TgtLineFont {
        TgtPDEmbeddedFont& font = FontOf(face);
        return {ResourceName(pageObject, TgtPDResourceType::resFont, *font.FontDict()), &font};
      });
  target.Write(text);
}

TgtImageHandle TgtDocumentDrawing::AddJpegImage(std::string_view jpegBytes) {
  // Equal bytes give the handle they got before: images A, B and A again yield 0, 1 and 0. The
  // handle is an index into FImages, so entries there must not be removed or reordered.
  if (const auto known = FImagesByBytes.find(jpegBytes); known != FImagesByBytes.end()) {
    return {known->second};
  }
  TgtPDStream* image = CreateJpegImageXObject(*FDocument.GetBaseDoc(), jpegBytes);
  FImages.push_back(image);
  FImagesByBytes.emplace(std::string(jpegBytes), FImages.size() - 1);
  return {FImages.size() - 1};
}

void TgtDocumentDrawing::PlaceImage(int page, TgtLayer layer, TgtImageHandle image,
                                    TgtFramePoint corner, double width, double height) {
  // An unknown handle throws std::out_of_range here, before the page is touched.
  TgtPDStream* object = FImages.at(image.index);
  TgtPDPage& pageObject = Page(page);
  TgtPDContentStream& target = StreamOf(pageObject, layer);
  const std::string name = ResourceName(pageObject, TgtPDResourceType::resXObject, *object);
  // An image fills the unit square, which the matrix stretches and moves: width 200 and height 100
  // at corner (50, 60) give 200 0 0 100 50 60, so the far corner lands on (250, 160). The q and Q
  // pair keeps that matrix from later drawing in the same stream.
  target.Write("q\n" + OperatorNumber(width) + " 0 0 " + OperatorNumber(height) + " " +
               Point(corner) + " cm\n/" + name + " Do\nQ\n");
}

void TgtDocumentDrawing::DrawLine(int page, TgtLayer layer, TgtFramePoint from, TgtFramePoint to,
                                  double width) {
  TgtPDContentStream& target = StreamOf(Page(page), layer);
  // Stroke colour and width are written every time, because the stream keeps whatever an earlier
  // call set.
  target.Write("0 G\n" + OperatorNumber(width) + " w\n" + Point(from) + " m\n" + Point(to) +
               " l\nS\n");
}

void TgtDocumentDrawing::FillWhiteBox(int page, TgtLayer layer, TgtFramePoint corner,
                                      double width, double height) {
  TgtPDContentStream& target = StreamOf(Page(page), layer);
  // The size counts from the corner: a box at (10, 20) of 30 by 40 reaches (40, 60).
  target.Write("1 g\n" + Point(corner) + " " + OperatorNumber(width) + " " +
               OperatorNumber(height) + " re\nf\n");
}

void TgtDocumentDrawing::StartOverlay(int page) {
  // Only the cached pointer is dropped; what was drawn stays on the page. The next drawing over it
  // opens a new sealed stream.
  FStreams.erase({&Page(page), TgtLayer::Over});
}

std::string TgtDocumentDrawing::OverlayData(int page) {
  // Searching instead of indexing keeps a mere question from adding an empty slot; a page with no
  // overlay gives an empty string.
  const auto found = FStreams.find({&Page(page), TgtLayer::Over});
  return found == FStreams.end() ? std::string() : found->second->GetData();
}

int TgtDocumentDrawing::AppendBlankPage(const TgtPageFormat& format) {
  const int number = FDocument.GetPageCount() + 1;
  TgtPDPage* page = FDocument.CreatePage(number, format.mediaBox);
  if (!page) throw ExNoSuchPage("a blank page cannot be added to this document");
  if (format.cropBox) {
    const TgtPDRect& crop = *format.cropBox;
    // The edges go in as bottom, right, top, left. All four are plain numbers, so a swapped pair
    // would go unnoticed.
    page->SetCropBox(crop.Bottom(), crop.Right(), crop.Top(), crop.Left());
  }
  if (format.rotate != 0) page->SetRotate(format.rotate);
  return number;
}

void TgtDocumentDrawing::Finish() {
  for (auto& [face, font] : FEmbedded) font->Finish();
}

}  // namespace rotulix::pdf
