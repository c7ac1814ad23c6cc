// Image XObjects made from bitmaps: the logo's road from JPEG bytes, the
// dictionary as written, the RGB samples, the CCITT paths and inline
// images, each checked in the object model and, once saved, by qpdf and
// poppler's pdfimages.
#include <gtest/gtest.h>

#include <random>

#include "pdf/bytes/PDExceptions.h"
#include "pdf/core/PDName.h"
#include "pdf/page/PDBitmapStream.h"
#include "pdf/page/PDImageInsertion.h"
#include "platform/ImageError.h"
#include "platform/JPEGImage.h"
#include "tests/pdf/page/ImageTestSupport.h"
#include "tests/support/OutsideJudges.h"
#include "tests/support/Pictures.h"

namespace rotulix::pdf::imagetest {
namespace {

using platform::TBitmap;
using platform::TPixelFormat;
using platform::TRGBQuad;

// Builds image XObjects and inline images from bitmaps or JPEG bytes and checks them in two
// stages. First the dictionary and samples are compared in memory; then, in the tests that save,
// the image is put on page 1, the document is written, and outside tools judge the file and
// extract the pixels. The image must be on the page before the save, because the page's resources
// are what lead pdfimages to it. Each test works on fresh documents, so object numbers and
// resources do not mix.
std::unique_ptr<TgtPDDocument> NewDocument() {
  auto doc = std::make_unique<TgtPDDocument>();
  doc->NewDocument(TgtPDRect(0, 0, 612, 792));
  return doc;
}

// The fallback of -999 is a value no check here expects; -1 would not do, since it is a genuine K
// value for Group 4.
std::int64_t IntegerOf(const TgtPDDictionary& dict, const char* key) {
  return dict.LookUpInteger(key, -999);
}

TEST(ImageXObject, JpegLogoBecomesA100By64RGBImage) {
  const TBitmap original = test::GradientBitmap(100, 64);
  const std::string jpeg = test::EncodeJpeg(original);
  auto doc = NewDocument();
  // Taken before the image is made, so that the image can be shown to get the very next object
  // number.
  const std::uint32_t lastBefore = doc->GetBaseDoc()->GetLastObjectNumber();

  TgtPDStream* image = CreateImageXObjectFromJpeg(*doc->GetBaseDoc(), jpeg, "PPXbj1234");

  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->ObjNumber(), lastBefore + 1);
  // The document's own collection holds this same object, so the raw pointer is good only while
  // doc lives.
  EXPECT_EQ(doc->GetBaseDoc()->GetObject(image->ObjNumber()), image);
  const TgtPDDictionary& dict = *image->GetDict();
  EXPECT_EQ(dict.LookUpName("Type"), "XObject");
  EXPECT_EQ(dict.LookUpName("Subtype"), "Image");
  EXPECT_EQ(dict.LookUpName("Name"), "PPXbj1234");
  EXPECT_EQ(IntegerOf(dict, "Width"), 100);
  EXPECT_EQ(IntegerOf(dict, "Height"), 64);
  EXPECT_EQ(IntegerOf(dict, "BitsPerComponent"), 8);
  EXPECT_EQ(dict.LookUpName("ColorSpace"), "DeviceRGB");
  // 100 × 64 pixels at 3 bytes each make 19200, with no padding between rows.
  EXPECT_EQ(IntegerOf(dict, "Length"), 19200);
  EXPECT_EQ(dict.LookUp("Filter"), nullptr);
  const std::string data = image->GetDecodedData();
  ASSERT_EQ(data.size(), 19200u);
  const TRGBQuad topLeft = original.GetPixel(0, 0);
  // JPEG is lossy, so samples are compared with the original bitmap within 10 levels, not exactly.
  EXPECT_NEAR(static_cast<std::uint8_t>(data[0]), topLeft.Red, 10);
  EXPECT_NEAR(static_cast<std::uint8_t>(data[1]), topLeft.Green, 10);
  EXPECT_NEAR(static_cast<std::uint8_t>(data[2]), topLeft.Blue, 10);
  // The last pixel is the bottom-right one: rows run from the top.
  const TRGBQuad bottomRight = original.GetPixel(99, 63);
  // Pixel (99, 63) starts at (63 × 100 + 99) × 3 = 19197.
  EXPECT_NEAR(static_cast<std::uint8_t>(data[19197]), bottomRight.Red, 10);
  EXPECT_NEAR(static_cast<std::uint8_t>(data[19198]), bottomRight.Green, 10);

  // Saved, the file passes qpdf and poppler extracts the very samples.
  test::TempDir dir;
  PaintOnFirstPage(*doc, *image, "PPXbj1234", 75, 48);
  const fs::path path = Save(*doc, dir, "logo.pdf");
  EXPECT_TRUE(test::QpdfAccepts(path.string()));
  const std::string list =
      test::RunCommand("pdfimages -list " + test::ShellQuote(path.string())).output;
  // The spacing follows the columns of pdfimages -list, so the blanks in this text are part of the
  // match.
  EXPECT_NE(list.find(" 100    64  rgb     3   8  image"), std::string::npos) << list;
  const auto pictures = ExtractImages(path, dir);
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].kind, "P6");
  EXPECT_EQ(pictures[0].width, 100);
  EXPECT_EQ(pictures[0].height, 64);
  // This match can be exact because both sides come after the JPEG decoding; the loss already lies
  // behind them.
  EXPECT_EQ(pictures[0].data, data);
}

TEST(ImageXObject, DamagedOrForeignLogoBytesAreRefused) {
  const std::string jpeg = test::EncodeJpeg(test::GradientBitmap(100, 64));
  // The inputs are nothing at all, a foreign signature, a bitmap's own saved bytes, and a JPEG
  // that begins correctly but is cut to a third. The last shows that a good beginning is not
  // enough.
  for (const std::string& bytes :
       {std::string(), std::string("GIF89a"), test::GradientBitmap(4, 4).SaveToBytes(),
        jpeg.substr(0, jpeg.size() / 3)}) {
    auto doc = NewDocument();
    const std::uint32_t lastBefore = doc->GetBaseDoc()->GetLastObjectNumber();
    EXPECT_THROW(CreateImageXObjectFromJpeg(*doc->GetBaseDoc(), bytes, "PPXbj1"),
                 platform::EImageError);
    // A refused logo must not use up an object number, so decoding has to succeed before one is
    // taken.
    EXPECT_EQ(doc->GetBaseDoc()->GetLastObjectNumber(), lastBefore);
  }
}

// The dictionary keys in the order they are added, byte for byte.
TEST(ImageXObject, DictionaryHoldsTheKeysInOrder) {
  struct Case {
    TgtImageWatermarkOutputFormat format;
    std::string expected;
  };
  // Three pixels of 3 bytes make a 9-byte row, which is not a multiple of four. The expected
  // length of 18 therefore also shows that rows are not padded to 12 bytes.
  const TBitmap bitmap = test::GradientBitmap(3, 2);
  const Case cases[] = {
      {iwoBMP,
       "<</Type /XObject /Subtype /Image /Name /Im7 /Width 3 /Height 2 /ColorSpace /DeviceRGB "
       "/Length 18 /BitsPerComponent 8 >>"},
      {iwoCCITT3,
       "<</Type /XObject /Subtype /Image /Name /Im7 /Width 3 /Height 2 /ColorSpace /DeviceGray "
       "/Length LEN /BitsPerComponent 1 /Filter /CCITTFaxDecode "
       "/DecodeParms <</K 0 /Columns 3 /Rows 2 >> >>"},
      {iwoCCITT4,
       "<</Type /XObject /Subtype /Image /Name /Im7 /Width 3 /Height 2 /ColorSpace /DeviceGray "
       "/Length LEN /BitsPerComponent 1 /Filter /CCITTFaxDecode "
       "/DecodeParms <</K -1 /Columns 3 /Rows 2 >> >>"},
  };
  for (const Case& c : cases) {
    auto doc = NewDocument();
    TgtPDStream* image = CreateImageXObject(*doc->GetBaseDoc(), bitmap, c.format, "Im7");
    std::string expected = c.expected;
    // The CCITT size depends on the encoder, so the real byte count is filled in here. The search
    // is case-sensitive and does not hit /Length; the iwoBMP text has no LEN and stays as it is.
    const std::size_t len = expected.find("LEN");
    if (len != std::string::npos) {
      expected.replace(len, 3, std::to_string(image->GetRawData().size()));
    }
    std::string written;
    image->GetDict()->WriteDirect(written, nullptr);
    EXPECT_EQ(written, expected) << c.format;
  }
}

// RGB samples, top row first, for bitmaps of every kind; alpha is dropped
// and no mask is written.
TEST(ImageXObject, SamplesAreRGBRowsFromTheTop) {
  TBitmap oneBit(2, 2, TPixelFormat::pf1bit);
  // The initializers run blue, green, red, so {40, 160, 250} must come out as FA A0 28.
  oneBit.SetPalette({{0, 0, 0, 0}, {40, 160, 250, 0}});
  oneBit.SetPixelIndex(1, 0, 1);
  oneBit.SetPixelIndex(0, 1, 1);
  // The alpha values 0, 7, 128 and 255 must neither scale nor blank the colours: {30, 20, 10, 0}
  // still yields 0A 14 1E.
  TBitmap withAlpha(2, 2, TPixelFormat::pf32bit);
  withAlpha.SetPixel(0, 0, {30, 20, 10, 0});
  withAlpha.SetPixel(1, 0, {60, 50, 40, 128});
  withAlpha.SetPixel(0, 1, {90, 80, 70, 255});
  withAlpha.SetPixel(1, 1, {120, 110, 100, 7});
  struct Case {
    const char* name;
    const TBitmap* bitmap;
    std::string rgb;
  };
  // The explicit length of 12 is needed because the first string contains zero bytes, at which a
  // plain literal conversion would stop.
  const Case cases[] = {
      {"1 bit", &oneBit, std::string("\x00\x00\x00\xFA\xA0\x28\xFA\xA0\x28\x00\x00\x00", 12)},
      {"32 bits", &withAlpha, std::string("\x0A\x14\x1E\x28\x32\x3C\x46\x50\x5A\x64\x6E\x78", 12)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GetPDFBitmapStream(*c.bitmap)->Data(), c.rgb);
    auto doc = NewDocument();
    TgtPDStream* image = CreateImageXObject(*doc->GetBaseDoc(), *c.bitmap, iwoBMP, "Im1");
    EXPECT_EQ(image->GetDecodedData(), c.rgb);
    for (const char* key : {"SMask", "Mask", "Decode", "Interpolate"}) {
      EXPECT_EQ(image->GetDict()->LookUp(key), nullptr) << key;
    }
  }
}

// Black and white pictures with runs of every kind of length, from single
// pixels to rows longer than the largest make-up code, decoded by poppler.
TBitmap RunsPicture(int width, int height) {
  TBitmap bitmap(width, height, TPixelFormat::pf24bit);
  // A fixed seed and plain remainders, with no library distribution, give the same picture on
  // every run and platform.
  std::mt19937 random(20261214);
  for (int y = 0; y < height; ++y) {
    // Every third row starts black. CCITT rows begin with a white run, so these rows need one of
    // length zero.
    bool black = y % 3 == 0;
    int x = 0;
    while (x < width) {
      int run = 0;
      switch (y % 5) {
        case 0:
          run = 1 + static_cast<int>(random() % 4);
          break;  // busy
        case 1:
          run = 1 + static_cast<int>(random() % 70);
          break;  // terminating codes
        case 2:
          run = 60 + static_cast<int>(random() % 1800);
          break;  // make-up codes
        case 3:
          // Odd rows here are a single colour across the full width. Even rows get runs of 2600 to
          // 2999, beyond the 2560 of the largest make-up code.
          run = y % 2 ? width : 2600 + static_cast<int>(random() % 400);
          break;
        default:
          run = 1 + static_cast<int>(random() % 3000);
          break;
      }
      // The greys lie on either side of 128, where the comparison later splits black from white.
      const std::uint8_t value = black ? 20 : 235;
      // The run is cut off at the right edge. Since run is at least 1, x advances each time and
      // the outer loop ends.
      for (int i = 0; i < run && x < width; ++i, ++x)
        bitmap.SetPixel(x, y, {value, value, value, 255});
      black = !black;
    }
  }
  return bitmap;
}

TEST(ImageXObject, CCITTDataDecodesToTheSamePixels) {
  // 3001 is 375 × 8 + 1, so the last byte of each packed row carries just one pixel.
  const TBitmap picture = RunsPicture(3001, 60);
  for (const TgtImageWatermarkOutputFormat format : {iwoCCITT3, iwoCCITT4}) {
    SCOPED_TRACE(format == iwoCCITT3 ? "Group 3" : "Group 4");
    auto doc = NewDocument();
    TgtPDStream* image = CreateImageXObject(*doc->GetBaseDoc(), picture, format, "PPXbj9");
    const auto* parms = image->GetDict()->LookUpAs<TgtPDDictionary>("DecodeParms");
    ASSERT_NE(parms, nullptr);
    EXPECT_EQ(IntegerOf(*parms, "K"), format == iwoCCITT3 ? 0 : -1);
    EXPECT_EQ(IntegerOf(*parms, "Columns"), 3001);
    EXPECT_EQ(IntegerOf(*parms, "Rows"), 60);
    EXPECT_EQ(IntegerOf(*image->GetDict(), "Length"),
              static_cast<std::int64_t>(image->GetRawData().size()));

    test::TempDir dir;
    PaintOnFirstPage(*doc, *image, "PPXbj9", 300, 6);
    const fs::path path = Save(*doc, dir, "fax.pdf");
    EXPECT_TRUE(test::QpdfAccepts(path.string()));
    const auto pictures = ExtractImages(path, dir);
    ASSERT_EQ(pictures.size(), 1u);
    // Black() reads packed bits, so the kind and size must be right before pixels are looked up.
    ASSERT_EQ(pictures[0].kind, "P4");
    ASSERT_EQ(pictures[0].width, 3001);
    ASSERT_EQ(pictures[0].height, 60);
    int wrong = 0;
    for (int y = 0; y < 60; ++y) {
      for (int x = 0; x < 3001; ++x) {
        const bool black = picture.GetPixel(x, y).Red < 128;
        // The count rises only on a mismatch, because && skips the right side otherwise. The first
        // five are reported singly, and the total is checked after the loops.
        if (pictures[0].Black(x, y) != black && wrong++ < 5) {
          ADD_FAILURE() << "pixel " << x << "," << y;
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(InlineImage, TextDeclaresPixelSizeAndCarriesTheSamples) {
  TBitmap bitmap(2, 1, TPixelFormat::pf24bit);
  bitmap.SetPixel(0, 0, {3, 2, 1, 255});
  bitmap.SetPixel(1, 0, {6, 5, 4, 255});
  // The text closes with a Q but has no q of its own, so the caller must open the graphics state
  // first.
  EXPECT_EQ(GetInlineImageText(bitmap),
            std::string("BI\r\n/W 2\r\n/H 1\r\n/CS /RGB\r\n/BPC 8\r\nID\n"
                        "\x01\x02\x03\x04\x05\x06\r\nEI\r\nQ"));
}

TEST(InlineImage, PopplerReadsTheSamplesBack) {
  const TBitmap picture = test::GradientBitmap(20, 10);
  auto doc = NewDocument();
  // This q is the partner of the Q that ends the inline image text. The matrix stretches the image
  // to 200 × 100 points, which must not change the 20 × 10 pixels extracted below.
  AddContent(*doc, "q\r\n0 g 0 G\r\n200.000 0.000 0.000 100.000 10.000 10.000 cm\r\n" +
                       GetInlineImageText(picture) + "\r\n");
  test::TempDir dir;
  const fs::path path = Save(*doc, dir, "inline.pdf");
  EXPECT_TRUE(test::QpdfAccepts(path.string()));
  const auto pictures = ExtractImages(path, dir);
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].width, 20);
  EXPECT_EQ(pictures[0].height, 10);
  EXPECT_EQ(pictures[0].data, GetPDFBitmapStream(picture)->Data());
}

// As with the inline text, the trailing Q relies on a q written earlier by the caller.
TEST(ImageXObject, PaintingTextNamesTheTag) {
  EXPECT_EQ(GetXObjectPaintingText("PPXbj42"), "/PPXbj42 Do\r\nQ\r\n");
}

}  // namespace
}  // namespace rotulix::pdf::imagetest
