/*
 * Holds the string, stream and object forms of Flate compression to zlib's own output and to each
 * other. The early tests compare FlateEncode's bytes with zlib's and inflate them again. The
 * stream, encoder and filter tests then take FlateEncode's string result as their expected value,
 * so they rest on those early ones. A null source must fail when the encoder is built, before any
 * write.
 */
#include <gtest/gtest.h>

#include "pdf/bytes/MemoryStream.h"
#include "pdf/bytes/PDExceptions.h"
#include "pdf/filters/FlateDecode.h"
#include "pdf/filters/FlateEncode.h"
#include "tests/pdf/filters/FilterTestSupport.h"

namespace rotulix::pdf {
namespace {

using test::Mem;

TEST(FlateEncode, WritesZlibFormatAtTheFastestLevel) {
  const std::string text = test::ContentLikeText(5000);
  const std::string packed = FlateEncode(text);
  ASSERT_GE(packed.size(), 6u);
  EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x78);
  // A zlib header is valid when its two bytes, read as one big-endian number, divide by 31: 0x7801
  // is 30721 = 31 * 991.
  EXPECT_EQ(static_cast<unsigned char>(packed[1]), 0x01);
  EXPECT_EQ(test::ZlibInflate(packed), text);
  TgtFlateStream back(Mem(packed));
  EXPECT_EQ(back.ReadAll(), text);
}

// Level 1, 15 window bits, memory level 8 and the default strategy are what
// zlib's compress2 uses at level 1, so the bytes must be identical.
TEST(FlateEncode, BytesMatchZlibWithTheWritersSettings) {
  for (std::size_t size :
       {std::size_t{0}, std::size_t{1}, std::size_t{70000}, std::size_t{3000000}}) {
    const std::string text = test::ContentLikeText(size);
    EXPECT_EQ(FlateEncode(text), test::ZlibCompress(text, 1)) << size;
  }
}

TEST(FlateEncode, IncompressibleDataLargerThanTheOutputBuffer) {
  std::string noise;
  std::uint32_t seed = 99;
  for (int i = 0; i < 300000; ++i) {
    // The multiplication wraps modulo 2^32 by design; the top byte is kept because the low bits of
    // such a generator repeat quickly.
    seed = seed * 1664525u + 1013904223u;
    noise.push_back(static_cast<char>(seed >> 24));
  }
  const std::string packed = FlateEncode(noise);
  EXPECT_GT(packed.size(), noise.size());
  EXPECT_EQ(test::ZlibInflate(packed), noise);
}

TEST(FlateEncode, StreamFormCompressesEverythingTheInputDelivers) {
  const std::string text = test::ContentLikeText(200000);
  TgtMemoryStream input(text);
  TgtMemoryStream output;
  const std::size_t written = FlateEncode(input, output);
  EXPECT_EQ(written, output.Data().size());
  EXPECT_EQ(output.Data(), FlateEncode(text));
}

TEST(FlateEncode, EncoderCompressesTheWholeSourceFromItsStart) {
  const std::string text = test::ContentLikeText(10000);
  auto source = Mem(text);
  TgtFlateEncode encoder(source);
  source->ReadAll();  // the source stands at its end
  TgtMemoryStream out;
  out.Write(std::string_view("prefix"));
  const std::size_t size = encoder.Write(out, 0);
  EXPECT_EQ(out.Data(), "prefix" + FlateEncode(text));
  // The returned size counts only what this call wrote, so the 6 bytes of "prefix" are taken off.
  EXPECT_EQ(size, out.Data().size() - 6);
}

TEST(FlateEncode, FilterStreamWriteStoresCompressedBytesInItsSource) {
  auto target = std::make_shared<TgtMemoryStream>();
  TgtFlateStream stream(target);
  const std::string text = "q 1 0 0 1 0 0 cm Q";
  const std::size_t size =
      stream.Write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  EXPECT_EQ(target->Data(), FlateEncode(text));
  EXPECT_EQ(size, target->Data().size());
  stream.Reset();
  EXPECT_EQ(stream.ReadAll(), text);

  TgtMemoryStream copy;
  // WriteEncoded compresses the source's bytes as they stand, and these are already compressed,
  // hence the doubled FlateEncode.
  EXPECT_EQ(stream.WriteEncoded(copy, 0), FlateEncode(FlateEncode(text)).size());
}

TEST(FlateEncode, MissingSourceIsAnInvalidStream) {
  EXPECT_THROW(TgtFlateEncode(nullptr), ExInvalidStream);
}

}  // namespace
}  // namespace rotulix::pdf
