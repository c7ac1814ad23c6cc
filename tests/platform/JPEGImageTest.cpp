// JPEG decoding: pictures made with libjpeg-turbo's compressor come back as
// the same pixels (within JPEG's loss); anything else is refused clearly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/ImageError.h"
#include "platform/JPEGImage.h"
#include "tests/platform/AllocationWatch.h"
#include "tests/support/Pictures.h"

namespace rotulix::platform {
namespace {

// Levels out of 255 that a channel may drift, so a wanted 200 accepts 190 to 210.
constexpr int kTolerance = 10;

// Alpha is not compared. The EXPECT checks let the caller go on to its other pixels after a miss,
// and x and y serve only to say where it was.
void ExpectNear(const TRGBQuad& got, const TRGBQuad& want, int x, int y) {
  EXPECT_LE(std::abs(got.Red - want.Red), kTolerance) << x << "," << y;
  EXPECT_LE(std::abs(got.Green - want.Green), kTolerance) << x << "," << y;
  EXPECT_LE(std::abs(got.Blue - want.Blue), kTolerance) << x << "," << y;
}

TEST(JPEGImage, DecodesColourPicturesPixelForPixel) {
  // 100 is not a multiple of 8, so the last 8 × 8 block of each row is only partly filled. The
  // steps below end on x = 99 and y = 63, which brings the right and bottom edges into the check,
  // and they fall on different places within the blocks.
  const TBitmap original = test::GradientBitmap(100, 64);
  TJPEGImage image;
  image.LoadFromBytes(test::EncodeJpeg(original));
  ASSERT_EQ(image.Width(), 100);
  ASSERT_EQ(image.Height(), 64);
  const TBitmap& decoded = image.Bitmap();
  EXPECT_EQ(decoded.PixelFormat(), TPixelFormat::pf24bit);
  for (int y = 0; y < 64; y += 7) {
    for (int x = 0; x < 100; x += 9)
      ExpectNear(decoded.GetPixel(x, y), original.GetPixel(x, y), x, y);
  }
}

TEST(JPEGImage, GreyPicturesBecomeGreyRGB) {
  TBitmap original(8, 8, TPixelFormat::pf24bit);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) original.SetPixel(x, y, {200, 200, 200, 255});
  }
  const TBitmap decoded = DecodeJpeg(test::EncodeJpeg(original, 95, true));
  ExpectNear(decoded.GetPixel(3, 3), {200, 200, 200, 255}, 3, 3);
}

struct RefusedCase {
  const char* name;
  std::string bytes;
};

TEST(JPEGImage, NonJPEGAndDamagedDataAreRefused) {
  // The damaged cases are cuts of this one good file, so only the cut can be the reason for
  // refusing them. The last two bytes of a JPEG file are its end marker.
  const std::string jpeg = test::EncodeJpeg(test::GradientBitmap(100, 64));
  const TBitmap bitmap = test::GradientBitmap(4, 4);
  const RefusedCase cases[] = {
      {"Empty", ""},
      {"Text", "not a picture at all"},
      {"Bitmap", bitmap.SaveToBytes()},
      {"Signature only", jpeg.substr(0, 4)},
      {"Header only", jpeg.substr(0, 300)},
      {"Truncated", jpeg.substr(0, jpeg.size() / 2)},
      {"Without end marker", jpeg.substr(0, jpeg.size() - 2)},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new image for each case: the width of 0 checked at the end then shows that the failed load
    // left no size behind.
    TJPEGImage image;
    try {
      image.LoadFromBytes(c.bytes);
      ADD_FAILURE() << "accepted";
    } catch (const EImageError& e) {
      // Searching backwards from position 0 can match only at the start, so this tests for a
      // prefix. An exception of another type is not caught here and fails the test.
      EXPECT_EQ(std::string(e.what()).rfind("Invalid JPEG image: ", 0), 0u) << e.what();
    }
    EXPECT_EQ(image.Width(), 0);
  }
}

// The frame header (SOF0) of a small file rewritten to claim 65000 × 65000
// pixels: refused from the header, before any pixel memory is taken.
TEST(JPEGImage, HugeDeclaredSizeIsRefusedBeforeAllocation) {
  std::string jpeg = test::EncodeJpeg(test::GradientBitmap(16, 16));
  const std::size_t sof = jpeg.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  // Marker, length (2), precision (1), then height and width (2 each).
  for (const std::size_t at : {sof + 5, sof + 7}) {
    // The sizes are stored high byte first: 0xFD × 256 + 0xE8 = 64768 + 232 = 65000.
    jpeg[at] = static_cast<char>(0xFD);
    jpeg[at + 1] = static_cast<char>(0xE8);
  }
  // Must come after EncodeJpeg, or the encoder's own buffers would count towards the largest
  // allocation.
  test::ResetLargestAllocation();
  try {
    DecodeJpeg(jpeg);
    ADD_FAILURE() << "accepted";
  } catch (const EImageError& e) {
    EXPECT_NE(std::string(e.what()).find("65000 x 65000"), std::string::npos) << e.what();
  }
  // At three bytes a pixel the claimed picture would need about 12.7 GB, so a limit of 1 MiB
  // clearly tells a refusal from the header from an attempt to decode.
  EXPECT_LT(test::LargestAllocation(), 1024u * 1024);
}

}  // namespace
}  // namespace rotulix::platform
