#pragma once

#include <string>
#include <string_view>

#include "pdf/page/PDImageOutputFormat.h"
#include "platform/Bitmap.h"

namespace rotulix::pdf {

class TgtPDBaseDoc;
class TgtPDStream;

// Creates the image XObject for a bitmap as a new indirect stream object of
// doc (registered in its collection) and returns it. Its dictionary holds,
// in this order: Type /XObject, Subtype /Image, Name /tag, Width, Height,
// ColorSpace (DeviceRGB for iwoBMP, DeviceGray for the CCITT formats),
// Length, BitsPerComponent (8, or 1 for CCITT), and for CCITT also Filter
// /CCITTFaxDecode and DecodeParms << /K 0 or -1 /Columns /Rows >>.
// Registering it in a page's resources under tag is the caller's part.
TgtPDStream* CreateImageXObject(TgtPDBaseDoc& doc, const platform::TBitmap& bitmap,
                                TgtImageWatermarkOutputFormat format, const std::string& tag);

// The picture of a JPEG file (grey or colour, read through
// platform::CheckJpeg, which refuses what it cannot decode) as a new
// indirect image XObject that holds the file itself: DCTDecode, nothing
// decoded or encoded again, no loss.
TgtPDStream* CreateJpegImageXObject(TgtPDBaseDoc& doc, std::string_view jpegBytes);

// The logo's road: JPEG bytes decoded into a bitmap, made an iwoBMP image
// XObject. A damaged or non-JPEG input raises platform::EImageError.
TgtPDStream* CreateImageXObjectFromJpeg(TgtPDBaseDoc& doc, std::string_view jpegBytes,
                                        const std::string& tag);

// The content-stream text that paints an XObject placed by the preceding
// "q" and "cm" operators: "/tag Do", then "Q".
std::string GetXObjectPaintingText(const std::string& tag);

// The inline image of a bitmap (iwoBMP samples) with the "Q" that closes
// its placement: "BI", "/W", "/H", "/CS /RGB", "/BPC 8" on lines of their
// own, "ID" and one line-feed byte, the RGB samples, then "EI" and "Q".
std::string GetInlineImageText(const platform::TBitmap& bitmap);

}  // namespace rotulix::pdf
