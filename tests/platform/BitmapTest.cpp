// Bitmaps and BMP files: round trips of every depth in both row orders,
// files laid out by hand, and hostile headers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/ImageError.h"
#include "tests/platform/AllocationWatch.h"

namespace rotulix::platform {
namespace {

// Appends the low 16 bits in little-endian order, as BMP stores its numbers: 0x1234 becomes 34 12.
// Higher bits are dropped.
void Put16(std::string& out, std::uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
// Low half first, so 0x00FF0000 becomes 00 00 FF 00.
void Put32(std::string& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// A BMP file from its parts; offset 0 means "right after the palette".
struct BmpParts {
  // The defaults describe a valid uncompressed 2 × 2 file once pixels holds 16 bytes. Tests change
  // single fields from there.
  std::uint32_t headerSize = 40;
  std::int32_t width = 2;
  // A negative height marks rows stored from the top down.
  std::int32_t height = 2;
  std::uint32_t bitCount = 24;
  std::uint32_t compression = 0;
  std::uint32_t colorsUsed = 0;
  std::string extra;   // after the header: masks, palette
  std::string pixels;  // rows as stored
  std::uint32_t offset = 0;
};

// Writes the fields as given, without checking that they agree with each other or with the pixels,
// so tests can build contradictory files. Only the size fields are computed from the real data.
std::string MakeBmp(const BmpParts& p) {
  std::string header;
  Put32(header, p.headerSize);
  Put32(header, static_cast<std::uint32_t>(p.width));
  Put32(header, static_cast<std::uint32_t>(p.height));
  Put16(header, 1);
  Put16(header, p.bitCount);
  Put32(header, p.compression);
  Put32(header, static_cast<std::uint32_t>(p.pixels.size()));
  Put32(header, 2835);
  Put32(header, 2835);
  Put32(header, p.colorsUsed);
  Put32(header, 0);
  // Pads or cuts the 40 bytes written so far to the declared size: 124 adds 84 zeros. The memory
  // is really allocated, so an enormous headerSize must not be passed here.
  header.resize(p.headerSize, '\0');
  // 14 is the size of the file header. With the defaults the pixels start at 14 + 40 = 54.
  const std::uint32_t offset =
      p.offset ? p.offset : static_cast<std::uint32_t>(14 + header.size() + p.extra.size());
  std::string file = "BM";
  Put32(file, static_cast<std::uint32_t>(14 + header.size() + p.extra.size() + p.pixels.size()));
  Put32(file, 0);
  Put32(file, offset);
  return file + header + p.extra + p.pixels;
}

// 2 × 2 pixels, 24 bits, rows padded to 8 bytes: top row red, blue; bottom
// row green, white. Bottom-up files store the bottom row first.
const std::string kTopRow24("\x00\x00\xFF\xFF\x00\x00\x00\x00", 8);
// Pixels are stored blue, green, red: 00 FF 00 is green, FF FF FF white, and the last two bytes
// are padding. The explicit length is needed because the literal contains zero bytes.
const std::string kBottomRow24("\x00\xFF\x00\xFF\xFF\xFF\x00\x00", 8);

TEST(BmpRead, RowOrderFollowsTheSignOfTheHeight) {
  for (const bool topDown : {false, true}) {
    SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
    BmpParts parts;
    // The sign and the stored row order change together, so both files show the same picture and
    // share the expectations below.
    parts.height = topDown ? -2 : 2;
    parts.pixels = topDown ? kTopRow24 + kBottomRow24 : kBottomRow24 + kTopRow24;
    TBitmap bitmap;
    bitmap.LoadFromBytes(MakeBmp(parts));
    ASSERT_EQ(bitmap.Width(), 2);
    ASSERT_EQ(bitmap.Height(), 2);
    EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pf24bit);
    // TRGBQuad lists blue, green, red, alpha. A format without alpha reads as opaque, 255.
    EXPECT_EQ(bitmap.GetPixel(0, 0), (TRGBQuad{0, 0, 255, 255}));      // red
    EXPECT_EQ(bitmap.GetPixel(1, 0), (TRGBQuad{255, 0, 0, 255}));      // blue
    EXPECT_EQ(bitmap.GetPixel(0, 1), (TRGBQuad{0, 255, 0, 255}));      // green
    EXPECT_EQ(bitmap.GetPixel(1, 1), (TRGBQuad{255, 255, 255, 255}));  // white
  }
}

TEST(BmpRead, PaletteAndPackedIndexes) {
  // 1 bit, 3 × 1: black, white, black with a two-entry palette of dark red
  // and yellow, fewer palette entries declared than the depth allows.
  BmpParts parts;
  parts.width = 3;
  parts.height = 1;
  parts.bitCount = 1;
  parts.colorsUsed = 2;
  // Each entry is blue, green, red and a fourth byte that is not alpha: it is 0 here, yet the
  // pixels are expected to be opaque.
  parts.extra = std::string("\x00\x00\x80\x00\x00\xFF\xFF\x00", 8);
  // Indexes are packed from the highest bit down: 0x40 is 01000000, so the three pixels are 0, 1,
  // 0. One byte of data is padded to a row of 4.
  parts.pixels = std::string("\x40\x00\x00\x00", 4);  // 010 then padding
  TBitmap bitmap;
  bitmap.LoadFromBytes(MakeBmp(parts));
  EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pf1bit);
  EXPECT_EQ(bitmap.GetPixel(0, 0), (TRGBQuad{0, 0, 128, 255}));
  EXPECT_EQ(bitmap.GetPixel(1, 0), (TRGBQuad{0, 255, 255, 255}));
  EXPECT_EQ(bitmap.GetPixel(2, 0), (TRGBQuad{0, 0, 128, 255}));
}

TEST(BmpRead, ThirtyTwoBitsWithBitFieldsKeepAlpha) {
  // The 124-byte header holds the masks (red, green, blue, alpha) at the
  // same place as the 52-byte one.
  BmpParts parts;
  parts.headerSize = 124;
  parts.width = 1;
  parts.height = 1;
  parts.bitCount = 32;
  parts.compression = 3;
  parts.pixels = std::string("\x10\x20\x30\x40", 4);
  std::string bytes = MakeBmp(parts);
  std::string masks;
  Put32(masks, 0x00FF0000);
  Put32(masks, 0x0000FF00);
  Put32(masks, 0x000000FF);
  Put32(masks, 0xFF000000);
  // The masks go right after the first 40 bytes of the header, at 54 to 69. They replace zero
  // padding of the same length, so the pixel offset of 138 stays right.
  bytes.replace(14 + 40, masks.size(), masks);
  TBitmap bitmap;
  bitmap.LoadFromBytes(bytes);
  EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pf32bit);
  // Read as a little-endian number the pixel is 0x40302010, so the masks pick red 0x30, green
  // 0x20, blue 0x10 and alpha 0x40.
  EXPECT_EQ(bitmap.GetPixel(0, 0), (TRGBQuad{0x10, 0x20, 0x30, 0x40}));
}

// A picture of every depth whose pixels all differ from their neighbours'
// in some way; odd widths exercise the row padding.
TBitmap Pattern(TPixelFormat format, int width, int height) {
  TBitmap bitmap(width, height, format);
  const int bits = BitsPerPixel(format);
  if (bits <= 8) {
    std::vector<TRGBQuad> palette;
    // Fills the whole palette, 2, 16 or 256 entries, so any index used below has a colour. The
    // casts wrap: entry 255 has 255 * 7 = 1785, stored as 249.
    for (int i = 0; i < (1 << bits); ++i) {
      palette.push_back({static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(255 - i),
                         static_cast<std::uint8_t>(i * 13), 0});
    }
    bitmap.SetPalette(palette);
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (bits <= 8) {
        // The remainder keeps the index inside the palette: at 4 bits, x = 12 and y = 6 give 66 %
        // 16 = 2.
        bitmap.SetPixelIndex(x, y, (x * 3 + y * 5) % (1 << bits));
      } else {
        // Alpha is x * y, so the first row and column are fully transparent; with 32 bits their
        // colours must survive all the same.
        bitmap.SetPixel(x, y,
                        {static_cast<std::uint8_t>(x * 11), static_cast<std::uint8_t>(y * 17),
                         static_cast<std::uint8_t>(x + y), static_cast<std::uint8_t>(x * y)});
      }
    }
  }
  return bitmap;
}

// The bit count is written out beside the format so that the header can be checked against a
// number that does not come from BitsPerPixel.
struct RoundTripCase {
  TPixelFormat format;
  int bits;
};

class BmpRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(BmpRoundTrip, EveryPixelComesBackInBothRowOrders) {
  const RoundTripCase c = GetParam();
  // A width of 13 needs padding at 1, 4, 8 and 24 bits, where rows of 2, 7, 13 and 39 bytes grow
  // to 4, 8, 16 and 40; at 32 bits the 52 bytes already fit.
  const TBitmap original = Pattern(c.format, 13, 7);
  for (const bool topDown : {false, true}) {
    SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
    const std::string bytes = original.SaveToBytes(topDown);
    // Declared depth and row order as other readers see them.
    ASSERT_GT(bytes.size(), 30u);
    // Byte 28 is the low byte of the bit count: 14 for the file header plus 14 into the next one.
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[28]), c.bits);
    // Byte 25 is the highest byte of the height, so its top bit is the sign: -7 is stored as F9 FF
    // FF FF.
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[25]) & 0x80, topDown ? 0x80 : 0);
    TBitmap loaded;
    loaded.LoadFromBytes(bytes);
    ASSERT_EQ(loaded.Width(), 13);
    ASSERT_EQ(loaded.Height(), 7);
    ASSERT_EQ(loaded.PixelFormat(), c.format);
    for (int y = 0; y < 7; ++y) {
      for (int x = 0; x < 13; ++x) {
        ASSERT_EQ(loaded.GetPixel(x, y), original.GetPixel(x, y)) << x << "," << y;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, BmpRoundTrip,
                         ::testing::Values(RoundTripCase{TPixelFormat::pf1bit, 1},
                                           RoundTripCase{TPixelFormat::pf4bit, 4},
                                           RoundTripCase{TPixelFormat::pf8bit, 8},
                                           RoundTripCase{TPixelFormat::pf24bit, 24},
                                           RoundTripCase{TPixelFormat::pf32bit, 32}),
                         [](const auto& info) { return "Bits" + std::to_string(info.param.bits); });

TEST(BitmapFormat, ConversionToTwentyFourBitsKeepsColoursAndDropsAlpha) {
  for (const TPixelFormat format :
       {TPixelFormat::pf1bit, TPixelFormat::pf4bit, TPixelFormat::pf8bit, TPixelFormat::pf32bit}) {
    const TBitmap original = Pattern(format, 5, 3);
    // Converts a copy, because the original supplies the expected colours afterwards.
    TBitmap converted = original;
    converted.SetPixelFormat(TPixelFormat::pf24bit);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 5; ++x) {
        TRGBQuad expected = original.GetPixel(x, y);
        // 24 bits have no room for alpha, so the varied values of the 32-bit pattern must read as
        // 255.
        expected.Alpha = 255;
        ASSERT_EQ(converted.GetPixel(x, y), expected) << BitsPerPixel(format);
      }
    }
  }
}

struct HostileCase {
  const char* name;
  BmpParts parts;
  // Checking the message as well shows that the file was refused for the intended fault and not
  // for some other one.
  const char* reason;  // part of the message
};

std::vector<HostileCase> HostileCases() {
  const std::string pixels = kBottomRow24 + kTopRow24;
  std::vector<HostileCase> cases;
  // Each case starts from a valid 2 × 2 file and applies its change to that, so the cases stay
  // independent of each other.
  auto add = [&](const char* name, auto change, const char* reason) {
    BmpParts parts;
    parts.pixels = pixels;
    change(parts);
    cases.push_back({name, parts, reason});
  };
  add(
      "HugeBoth",
      [](BmpParts& p) {
        // A row takes about 6.4 billion bytes and the whole picture about 1.4e19, more than a
        // signed 64-bit number holds. The size check has to cope with that before comparing it
        // with the 16 bytes present.
        p.width = 0x7FFFFFFF;
        p.height = 0x7FFFFFFF;
      },
      "pixel data shorter");
  add(
      "HugeTopDown",
      [](BmpParts& p) {
        // 180000 bytes a row times 60000 rows is 10.8 billion, beyond 32 bits, and the row count
        // has to be taken from a negative height.
        p.width = 60000;
        p.height = -60000;
      },
      "pixel data shorter");
  add(
      "HugeOneBit",
      [](BmpParts& p) {
        // Rounding this width up to whole 32-bit units overflows a 32-bit int. The row would need
        // 268435456 bytes.
        p.width = 0x7FFFFFFF;
        p.height = 1;
        p.bitCount = 1;
      },
      "pixel data shorter");
  add(
      "ZeroWidth", [](BmpParts& p) { p.width = 0; }, "invalid size");
  add(
      "NegativeWidth", [](BmpParts& p) { p.width = -2; }, "invalid size");
  // The one negative height that cannot be turned positive in 32 bits, so it must be refused
  // before the sign is changed.
  add(
      "MinimumHeight", [](BmpParts& p) { p.height = INT32_MIN; }, "invalid size");
  add(
      "OffsetPastEnd", [](BmpParts& p) { p.offset = 0x7FFFFFF0; }, "offset out of range");
  // 20 lies inside the headers, which end at 54; a reader that followed it would take header bytes
  // for pixels.
  add(
      "OffsetInsideHeader", [](BmpParts& p) { p.offset = 20; }, "offset out of range");
  add(
      "SixteenBits", [](BmpParts& p) { p.bitCount = 16; }, "unsupported bit count 16");
  add(
      "RunLength",
      [](BmpParts& p) {
        p.bitCount = 8;
        p.compression = 1;
      },
      "unsupported compression");
  add(
      "OddMasks",
      [](BmpParts& p) {
        p.bitCount = 32;
        p.compression = 3;
        // Twelve bytes of 01 give three equal masks, 0x01010101, which overlap instead of
        // separating the colours.
        p.extra = std::string(12, '\x01');
      },
      "unsupported colour masks");
  add(
      "PaletteTooLarge",
      [](BmpParts& p) {
        p.bitCount = 8;
        // At 4 bytes an entry this is exactly 2^32 bytes, which becomes 0 in 32-bit arithmetic and
        // would look like an empty palette.
        p.colorsUsed = 0x40000000;
      },
      "palette larger");
  add(
      "HeaderSize", [](BmpParts& p) { p.headerSize = 0xFFFFFF00; }, "unsupported header size");
  return cases;
}

TEST(BmpRead, HostileHeadersAreRefusedWithoutLargeAllocations) {
  for (const HostileCase& c : HostileCases()) {
    SCOPED_TRACE(c.name);
    // MakeBmp really allocates the header, so a size near 4 GB is not passed to it. The file is
    // built with 40 and the size field is patched afterwards.
    std::string bytes = c.parts.headerSize > 200 ? std::string() : MakeBmp(c.parts);
    if (bytes.empty()) {  // a header size no file can hold
      BmpParts small = c.parts;
      small.headerSize = 40;
      bytes = MakeBmp(small);
      // Bytes 14 to 17 hold the header size, lowest byte first: 00 FF FF FF is the 0xFFFFFF00 of
      // the case.
      bytes[14] = '\x00';
      bytes[15] = '\xFF';
      bytes[16] = '\xFF';
      bytes[17] = '\xFF';
    }
    TBitmap bitmap;
    // Reset only after the file is built, so that the test's own preparation is not counted.
    test::ResetLargestAllocation();
    // Caught by hand rather than with EXPECT_THROW because the message is examined too.
    try {
      bitmap.LoadFromBytes(bytes);
      ADD_FAILURE() << "accepted";
    } catch (const EImageError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
      EXPECT_EQ(std::string(e.what()).rfind("Invalid BMP file: ", 0), 0u) << e.what();
    }
    // The files are under 100 bytes, so a larger request could only come from believing the
    // header. Building the message counts as well and has to stay below the limit.
    EXPECT_LT(test::LargestAllocation(), 64u * 1024);
    EXPECT_TRUE(bitmap.Empty());
  }
}

TEST(BmpRead, TruncatedFilesAndOtherFormatsAreRefused) {
  BmpParts parts;
  parts.pixels = kBottomRow24 + kTopRow24;
  const std::string whole = MakeBmp(parts);
  // 0 is an empty file, 2 holds just the "BM", 20 ends inside the second header and 53 is one byte
  // short of both headers. The last size lacks a single byte, which is only row padding, and is
  // refused too.
  for (std::size_t size :
       {std::size_t{0}, std::size_t{2}, std::size_t{20}, std::size_t{53}, whole.size() - 1}) {
    TBitmap bitmap;
    EXPECT_THROW(bitmap.LoadFromBytes(std::string_view(whole).substr(0, size)), EImageError)
        << size;
  }
  TBitmap bitmap;
  EXPECT_THROW(bitmap.LoadFromBytes("\xFF\xD8\xFF\xE0 a JPEG, not a bitmap"), EImageError);
  // The uncut file loads, into a bitmap that has just refused another, so the refusals above come
  // from the cuts.
  EXPECT_NO_THROW(bitmap.LoadFromBytes(whole));
}

TEST(BitmapSize, OversizedBitmapsAreRefusedBeforeAllocation) {
  test::ResetLargestAllocation();
  // 100000 × 100000 pixels of 4 bytes would be 40 billion bytes. The limit below shows that the
  // size is judged before any memory is asked for.
  EXPECT_THROW(TBitmap(100000, 100000, TPixelFormat::pf32bit), EImageError);
  EXPECT_LT(test::LargestAllocation(), 64u * 1024);
}

}  // namespace
}  // namespace rotulix::platform
