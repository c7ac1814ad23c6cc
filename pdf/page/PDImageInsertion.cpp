/*
 * Turns pictures into something a page can paint: an image stream object of the document, or
 * inline image text for a content stream. An image object is built either by re-encoding a decoded
 * bitmap as RGB or fax samples, or by wrapping the bytes of a JPEG file unchanged and describing
 * them in the dictionary. The new stream is handed to the document's collection and the caller
 * gets a plain pointer to it. The painting texts end in Q, so the matching q must already have
 * been written.
 */
#include "pdf/page/PDImageInsertion.h"

#include "pdf/bytes/MemoryStream.h"
#include "pdf/core/PDBaseDoc.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDInteger.h"
#include "pdf/core/PDName.h"
#include "pdf/core/PDStream.h"
#include "pdf/page/PDBitmapStream.h"
#include "platform/JPEGImage.h"

namespace rotulix::pdf {

namespace {

std::unique_ptr<TgtPDInteger> Integer(std::int64_t value) {
  return std::make_unique<TgtPDInteger>(static_cast<std::int32_t>(value));
}

}  // namespace

TgtPDStream* CreateImageXObject(TgtPDBaseDoc& doc, const platform::TBitmap& bitmap,
                                TgtImageWatermarkOutputFormat format, const std::string& tag) {
  const bool ccitt = format == iwoCCITT3 || format == iwoCCITT4;
  std::shared_ptr<TgtMemoryStream> pixels =
      ccitt ? GetBitmapAsCCITTStream(bitmap, format) : GetPDFBitmapStream(bitmap);
  pixels->Reset();
  // Read before pixels is moved into the stream below.
  const std::int64_t length = pixels->GetSize();

  auto dict = std::make_shared<TgtPDDictionary>(&doc);
  dict->Add("Type", std::make_unique<TgtPDName>("XObject"));
  dict->Add("Subtype", std::make_unique<TgtPDName>("Image"));
  dict->Add("Name", std::make_unique<TgtPDName>(tag));
  dict->Add("Width", Integer(bitmap.Width()));
  dict->Add("Height", Integer(bitmap.Height()));
  dict->Add("ColorSpace", std::make_unique<TgtPDName>(ccitt ? "DeviceGray" : "DeviceRGB"));
  dict->Add("Length", Integer(length));
  // With one bit per sample and one gray component, a row 100 pixels wide decodes to 13 bytes; the
  // RGB form needs 300.
  dict->Add("BitsPerComponent", Integer(ccitt ? 1 : 8));
  if (ccitt) {
    dict->Add("Filter", std::make_unique<TgtPDName>("CCITTFaxDecode"));
    auto parms = std::make_unique<TgtPDDictionary>(&doc);
    parms->Add("K", Integer(format == iwoCCITT4 ? -1 : 0));
    // A fax decoder assumes 1728 pixels a row unless Columns says otherwise, so other widths would
    // decode wrongly without it.
    parms->Add("Columns", Integer(bitmap.Width()));
    parms->Add("Rows", Integer(bitmap.Height()));
    dict->Add("DecodeParms", std::move(parms));
  }
  auto stream =
      std::make_unique<TgtPDStream>(std::move(pixels), doc.NewObjectNumber(), 0, std::move(dict));
  stream->SetParentDoc(&doc);
  stream->SetIsChanged(true);
  return As<TgtPDStream>(doc.AddToCollection(std::move(stream)));
}

TgtPDStream* CreateImageXObjectFromJpeg(TgtPDBaseDoc& doc, std::string_view jpegBytes,
                                        const std::string& tag) {
  // iwoBMP takes the RGB branch, so a grey JPEG also becomes a DeviceRGB image here.
  return CreateImageXObject(doc, platform::DecodeJpeg(jpegBytes), iwoBMP, tag);
}

TgtPDStream* CreateJpegImageXObject(TgtPDBaseDoc& doc, std::string_view jpegBytes) {
  const platform::TJpegInfo info = platform::CheckJpeg(jpegBytes);
  auto dict = std::make_shared<TgtPDDictionary>(&doc);
  dict->Add("Type", std::make_unique<TgtPDName>("XObject"));
  dict->Add("Subtype", std::make_unique<TgtPDName>("Image"));
  dict->Add("Width", Integer(info.width));
  dict->Add("Height", Integer(info.height));
  const bool gray = info.colours == platform::TJpegColours::Gray;
  dict->Add("ColorSpace", std::make_unique<TgtPDName>(gray ? "DeviceGray" : "DeviceRGB"));
  dict->Add("BitsPerComponent", Integer(8));
  dict->Add("Filter", std::make_unique<TgtPDName>("DCTDecode"));
  // A single gray component has no colour transform to declare.
  if (!gray) {
    // Said outright: a reader guesses the transform from markers that a
    // file without them leaves open.
    auto parms = std::make_unique<TgtPDDictionary>(&doc);
    parms->Add("ColorTransform", Integer(info.colours == platform::TJpegColours::YCbCr ? 1 : 0));
    dict->Add("DecodeParms", std::move(parms));
  }
  // The size of the compressed file, not of the pixels it decodes to.
  dict->Add("Length", Integer(static_cast<std::int64_t>(jpegBytes.size())));
  // The bytes are copied, so the view passed in need not outlive the call.
  auto stream =
      std::make_unique<TgtPDStream>(std::make_shared<TgtMemoryStream>(std::string(jpegBytes)),
                                    doc.NewObjectNumber(), 0, std::move(dict));
  stream->SetParentDoc(&doc);
  stream->SetIsChanged(true);
  return As<TgtPDStream>(doc.AddToCollection(std::move(stream)));
}

std::string GetXObjectPaintingText(const std::string& tag) {
  return "/" + tag + " Do\r\nQ\r\n";
}

std::string GetInlineImageText(const platform::TBitmap& bitmap) {
  std::string text = "BI\r\n/W " + std::to_string(bitmap.Width()) + "\r\n/H " +
                     std::to_string(bitmap.Height()) + "\r\n/CS /RGB\r\n/BPC 8\r\n";
  // Exactly one white-space byte after ID: readers take every byte after it
  // as image data, so a CR LF would shift the samples by one byte.
  text += "ID\n";
  // The dictionary names no filter, so the samples go in raw: a 2 x 2 bitmap gives 2 x 2 x 3 = 12
  // bytes.
  text += GetPDFBitmapStream(bitmap)->Data();
  text += "\r\nEI\r\nQ";
  return text;
}

}  // namespace rotulix::pdf
