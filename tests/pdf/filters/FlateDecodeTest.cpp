/*
 * Checks the Flate decoder against streams packed by zlib and against blocks assembled by hand.
 * Most tests build encoded bytes, pass them through Inflate and compare the text that comes out,
 * so damage appears as shorter output and not as an exception. Hand-made stored blocks give exact
 * control over lengths and check fields, and raw deflate data is joined to them to test decoding
 * across a repaired block. The remaining tests cover mixed reads, Reset and the link to the source
 * stream.
 */
#include <gtest/gtest.h>

#include "pdf/bytes/PDExceptions.h"
#include "pdf/filters/FlateDecode.h"
#include "tests/pdf/filters/FilterTestSupport.h"

namespace rotulix::pdf {
namespace {

using test::Bytes;
using test::Mem;

// Returns whatever was decoded before the stream ended, so an empty result can mean bad input as
// well as empty data.
std::string Inflate(std::string_view encoded) {
  TgtFlateStream stream(Mem(encoded));
  return test::DrainByBlocks(stream);
}

// A stored deflate block: BFINAL/BTYPE byte, LEN, NLEN (as given), data.
std::string StoredBlock(bool final, std::string_view data, int nlen = -1) {
  const auto len = static_cast<unsigned>(data.size());
  // A negative nlen asks for the correct check value, the 16-bit complement of the length. Any
  // other value is written as given, which lets tests build a mismatch.
  const unsigned n = nlen < 0 ? (~len & 0xFFFF) : static_cast<unsigned>(nlen);
  // Both lengths are stored low byte first. A final block holding "payload" starts 01 07 00 F8 FF.
  // The type bits are 0, and the block must begin on a byte boundary for this layout to hold.
  return Bytes({final ? 1 : 0, static_cast<int>(len & 0xFF), static_cast<int>(len >> 8),
                static_cast<int>(n & 0xFF), static_cast<int>(n >> 8)}) +
         std::string(data);
}

// A valid two-byte zlib header: 0x7801 is 30721, which is 31 * 991.
const std::string kHeader = Bytes({0x78, 0x01});

TEST(FlateDecode, InflatesZlibDataThroughBlocksAndCharacters) {
  const std::string text = test::ContentLikeText(300000);
  const std::string packed = test::ZlibCompress(text);
  TgtFlateStream byBlocks(Mem(packed));
  EXPECT_EQ(test::DrainByBlocks(byBlocks, 70000), text);
  TgtFlateStream byChars(Mem(packed));
  EXPECT_EQ(test::DrainByChar(byChars), text);
}

TEST(FlateDecode, MixedCharacterAndBlockReadsKeepTheirPlace) {
  const std::string text = test::ContentLikeText(200000);
  TgtFlateStream stream(Mem(test::ZlibCompress(text)));
  std::string out;
  // These reads leave decoded bytes waiting in the stream. The large read below must deliver those
  // first, or the joined text would have a gap.
  for (int i = 0; i < 5; ++i) out.push_back(static_cast<char>(stream.GetChar()));
  std::string block;
  stream.Read(block, 150000);  // larger than the internal block: decoded in place
  out += block;
  out += stream.ReadAll();
  EXPECT_EQ(out, text);
}

struct HeaderCase {
  const char* name;
  std::string header;
  bool decodes;
};

class FlateHeader : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(FlateHeader, DecidesWhetherAnyDataComesOut) {
  const HeaderCase& c = GetParam();
  // The block is final and has no checksum after it, so the header alone decides the outcome.
  const std::string body = StoredBlock(true, "payload");
  EXPECT_EQ(Inflate(c.header + body), c.decodes ? "payload" : "") << c.name;
}

// The method and dictionary rows still pass the multiple-of-31 test (0x7918 is 31 * 1000), so each
// is refused for its own reason. In the last row the block's own first bytes, 01 07, are taken as
// the header and fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlateHeader,
    ::testing::Values(HeaderCase{"usual 78 9C", Bytes({0x78, 0x9C}), true},
                      HeaderCase{"fastest 78 01", Bytes({0x78, 0x01}), true},
                      HeaderCase{"small window 08 1D", Bytes({0x08, 0x1D}), true},
                      HeaderCase{"not a multiple of 31", Bytes({0x78, 0x9D}), false},
                      HeaderCase{"method 9", Bytes({0x79, 0x18}), false},
                      HeaderCase{"method 7", Bytes({0x77, 0x09}), false},
                      HeaderCase{"preset dictionary bit", Bytes({0x78, 0xBB}), false},
                      HeaderCase{"raw deflate without header", "", false}));

TEST(FlateDecode, HeaderAloneOrMissingGivesNoData) {
  EXPECT_EQ(Inflate(""), "");
  EXPECT_EQ(Inflate(Bytes({0x78})), "");
  EXPECT_EQ(Inflate(kHeader), "");
}

TEST(FlateDecode, TruncatedStoredBlockDeliversExactlyTheBytesPresent) {
  const std::string data = "0123456789abcdefghijklmnopqrstuvwxyz";
  const std::string full = kHeader + StoredBlock(true, data);
  // Two header bytes, five block bytes and 20 of the 36 data bytes. The next check stops before
  // NLEN, so no data can be delivered.
  EXPECT_EQ(Inflate(full.substr(0, 2 + 5 + 20)), data.substr(0, 20));
  EXPECT_EQ(Inflate(full.substr(0, 2 + 3)), "");
}

// The low three bits of 0x07 are the final flag and type 3. The earlier stored block ends on a
// byte boundary, so this byte is read as the next block header.
TEST(FlateDecode, InvalidBlockTypeEndsTheDataAfterEarlierBlocks) {
  // Block type 3 does not exist.
  EXPECT_EQ(Inflate(kHeader + StoredBlock(false, "Hello ") + Bytes({0x07, 0x55, 0x55})), "Hello ");
  EXPECT_EQ(Inflate(kHeader + Bytes({0x07, 0x55, 0x55})), "");
}

TEST(FlateDecode, TruncatedCompressedStreamYieldsAPrefixOfTheData) {
  const std::string text = test::ContentLikeText(100000);
  const std::string packed = test::ZlibCompress(text);
  const std::string out = Inflate(packed.substr(0, packed.size() / 2));
  // Without a lower bound, an empty result would pass as a prefix. A quarter leaves room for
  // uneven compression across the stream.
  ASSERT_GT(out.size(), text.size() / 4);
  EXPECT_LT(out.size(), text.size());
  EXPECT_EQ(out, text.substr(0, out.size()));
}

TEST(FlateDecode, CorruptionDeliversEverythingBeforeTheDamage) {
  // The first block is stored, so its bytes are known to be complete before
  // the corrupt Huffman data that follows.
  const std::string good = "0123456789";
  std::string bad = test::RawDeflate(test::ContentLikeText(5000), Z_FINISH);
  // The first four bytes stay intact and every third byte after them is overwritten. Some bytes
  // may still decode before the damage is noticed, so only the start of the output is compared.
  for (std::size_t i = 4; i < bad.size(); i += 3) bad[i] = static_cast<char>(0xFF);
  const std::string out = Inflate(kHeader + StoredBlock(false, good) + bad);
  ASSERT_GE(out.size(), good.size());
  EXPECT_EQ(out.substr(0, good.size()), good);
}

TEST(FlateDecode, GarbageNeverHangsOrCrashes) {
  // A valid header lets the junk get as far as the block decoder; otherwise the stream would end
  // at once. The fixed seed gives the same junk on every run.
  std::string junk = kHeader;
  std::uint32_t seed = 7;
  for (int i = 0; i < 20000; ++i) {
    seed = seed * 1664525u + 1013904223u;
    junk.push_back(static_cast<char>(seed >> 24));
  }
  TgtFlateStream stream(Mem(junk));
  const std::string out = test::DrainByChar(stream);
  EXPECT_EQ(out.find("<LookChar disagrees>"), std::string::npos);
}

TEST(FlateDecode, AdlerChecksumIsNotChecked) {
  const std::string text = "stream content that is long enough to matter";
  std::string packed = test::ZlibCompress(text);
  // The last four bytes are the Adler-32 value. Changing one of them, or cutting off all four,
  // must leave the text unchanged.
  packed.back() = static_cast<char>(packed.back() ^ 0x5A);
  EXPECT_EQ(Inflate(packed), text);
  EXPECT_EQ(Inflate(packed.substr(0, packed.size() - 4)), text);
}

TEST(FlateDecode, StoredBlockWithWrongNlenIsTakenAtItsLength) {
  // The correct NLEN for five bytes is 0xFFFA, but 0 is written. Decoding must trust LEN and find
  // the next block directly after the data. In the second check the final flag ends the stream, so
  // the trailing text is not read.
  EXPECT_EQ(Inflate(kHeader + StoredBlock(false, "Hello", 0) + StoredBlock(true, " world")),
            "Hello world");
  EXPECT_EQ(Inflate(kHeader + StoredBlock(true, "last", 0x1234) + "ignored"), "last");
}

TEST(FlateDecode, BackReferencesReachAcrossARepairedStoredBlock) {
  const std::string first = "The quick brown fox jumps over the lazy dog. ";
  // Compressed block, then the empty stored block of a sync flush whose LEN
  // and NLEN (the last four bytes) are replaced by a bad pair with data.
  std::string part1 = test::RawDeflate(first, Z_SYNC_FLUSH);
  ASSERT_EQ(part1.substr(part1.size() - 4), Bytes({0x00, 0x00, 0xFF, 0xFF}));
  // Cutting the last four bytes leaves the block header and its padding in place. The bytes
  // appended later then act as LEN 3 and NLEN 0, followed by "XYZ".
  part1.resize(part1.size() - 4);
  const std::string stored = "XYZ";
  const std::string second = first + "XYZ" + first;
  // The dictionary is exactly the output that precedes this part. Its back references therefore
  // resolve only if the decoder's window holds both the compressed text and the repaired bytes, in
  // that order.
  const std::string part3 = test::RawDeflate(second, Z_FINISH, first + stored);
  ASSERT_LT(part3.size(), second.size() / 2) << "the fixture must use back references";
  const std::string encoded = kHeader + part1 + Bytes({0x03, 0x00, 0x00, 0x00}) + stored + part3;
  EXPECT_EQ(Inflate(encoded), first + stored + second);
}

TEST(FlateDecode, RepairedStoredBlockAtTheStartPrimesTheWindow) {
  const std::string stored = "Hello, Hello, Hello! ";
  const std::string next = "Hello, Hello, Hello! again";
  // Here the window can be filled by the repaired block alone, since no compressed block comes
  // before it.
  const std::string tail = test::RawDeflate(next, Z_FINISH, stored);
  EXPECT_EQ(Inflate(kHeader + StoredBlock(false, stored, 0) + tail), stored + next);
}

TEST(FlateDecode, ResetRestartsFromTheFirstRawByte) {
  const std::string text = test::ContentLikeText(150000);
  TgtFlateStream stream(Mem(test::ZlibCompress(text)));
  std::string head;
  // Stops partway through the text, so the first Reset has to discard a half-used decoder state;
  // the second one starts from the end of the data.
  stream.Read(head, 100000);
  stream.Reset();
  EXPECT_EQ(stream.ReadAll(), text);
  stream.Reset();
  // GetChar returns a byte as a non-negative int and keeps negative values for the end, hence the
  // unsigned cast.
  EXPECT_EQ(stream.GetChar(), static_cast<unsigned char>(text[0]));
}

TEST(FlateDecode, PositionAndWindowBelongToTheSource) {
  const std::string packed = test::ZlibCompress("abc");
  auto file = Mem("junk" + packed + "junk");
  // The window starts after the four bytes of "junk" and ends with the packed data, so the decoder
  // sees neither neighbour.
  auto window = file->MakeSubStream(4, static_cast<std::int64_t>(packed.size()), true);
  TgtFlateStream stream(window);
  EXPECT_EQ(stream.ReadAll(), "abc");
  EXPECT_EQ(stream.GetBaseStream(), window.get());
  EXPECT_EQ(stream.GetUndecodedStream(), window.get());
  EXPECT_EQ(stream.GetPosition(), window->GetPosition());
  // The stream is already drained. If this call rewound it, the next GetChar would return 'a'
  // instead of -1.
  stream.SetPosition(0);  // ignored
  EXPECT_EQ(stream.GetChar(), -1);
  EXPECT_EQ(stream.GetType(), TgtStreamType::stFilter);
}

TEST(FlateDecode, MissingSourceIsAnInvalidStream) {
  EXPECT_THROW(TgtFlateStream(nullptr), ExInvalidStream);
}

}  // namespace
}  // namespace rotulix::pdf
