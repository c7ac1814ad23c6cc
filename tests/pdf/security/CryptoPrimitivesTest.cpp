/*
 * Checks the MD5, RC4 and AES routines against published vectors and against their own inverse.
 * One-shot functions are compared with the incremental classes, which must give the same result
 * however the input is cut into pieces. The AES tests rely on one stored layout: a 16-byte vector,
 * then the cipher text, whose last block carries the padding. Incremental AES decryption needs
 * Finish after the last Update to deliver the end of the text. Bad key sizes throw, while damaged
 * cipher text yields whatever whole blocks can be read, or an empty string.
 */
#include <gtest/gtest.h>

#include <random>

#include "pdf/bytes/PDExceptions.h"
#include "pdf/core/PDString.h"
#include "pdf/security/AESCrypt.h"
#include "pdf/security/MD5.h"
#include "pdf/security/RC4.h"

namespace rotulix::pdf {
namespace {

std::string Unhex(std::string_view hex) { return HexToBytes(hex); }
// Expected values are written in upper case because the comparison is on the text, not on the
// bytes.
std::string Hex(std::string_view bytes) { return BytesToHex(bytes); }

// RFC 1321, appendix A.5 (the test suite).
TEST(MD5Test, RFC1321TestSuite) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "D41D8CD98F00B204E9800998ECF8427E"},
      {"a", "0CC175B9C0F1B6A831C399E269772661"},
      {"abc", "900150983CD24FB0D6963F7D28E17F72"},
      {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
      {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "D174AB98D277D9F5A5611C2C9F419D9F"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57EDF4A22BE3C955AC49DA2E2107B67A"},
  };
  for (const auto& [input, digest] : cases) {
    EXPECT_EQ(Hex(MD5(input)), digest) << input;
    // The same digest fed in pieces of every split point.
    const std::string_view text(input);
    // Splits fall at 0, 7, 14 and so on. For the 80-byte input they include 63 and 70, one byte
    // short of MD5's 64-byte block and six bytes past it.
    for (std::size_t split = 0; split <= text.size(); split += 7) {
      TgtMD5 md5;
      md5.Update(text.substr(0, split));
      md5.Update(text.substr(split));
      EXPECT_EQ(Hex(md5.Final()), digest) << input << " split " << split;
    }
  }
}

TEST(MD5Test, FinalStartsOver) {
  TgtMD5 md5;
  md5.Update("leftover");
  // The digest is thrown away; only the return to the initial state matters. If anything were left
  // over, the next digest would not be that of "abc" alone.
  md5.Final();
  md5.Update("abc");
  EXPECT_EQ(Hex(md5.Final()), "900150983CD24FB0D6963F7D28E17F72");
}

// RFC 6229: key stream (encryption of zeros) at offsets 0 and 16.
TEST(RC4Test, RFC6229KeyStreams) {
  struct Case {
    const char* key;
    const char* first32;
  };
  const Case cases[] = {
      {"0102030405", "B2396305F03DC027CCC3524A0A1118A86982944F18FC82D589C403A47A0D0919"},
      {"0102030405060708090A0B0C0D0E0F10",
       "9AC7CC9A609D1EF7B2932899CDE41B975248C4959014126A6E8A84F11D1A9E1C"},
  };
  for (const auto& c : cases) {
    // RC4 combines data and key stream by exclusive or, so encrypting zeros exposes the key stream
    // itself.
    EXPECT_EQ(Hex(RC4(Unhex(c.key), std::string(32, '\0'))), c.first32) << c.key;
    // The stream continues across calls on one cipher.
    TgtRC4 cipher(Unhex(c.key));
    std::string data(32, '\0');
    cipher.Process(reinterpret_cast<std::uint8_t*>(data.data()), 5);
    // Process works in place, and 5 + 27 covers the 32 bytes. Had the second call restarted the
    // stream, bytes 5 onwards would repeat its beginning.
    cipher.Process(reinterpret_cast<std::uint8_t*>(data.data()) + 5, 27);
    EXPECT_EQ(Hex(data), c.first32) << c.key;
  }
}

TEST(RC4Test, SameOperationBothWays) {
  const std::string key = Unhex("0123456789ABCDEF0123");
  const std::string text = "The quick brown fox jumps over the lazy dog";
  const std::string cipher = RC4(key, text);
  EXPECT_NE(cipher, text);
  // Each call to RC4 starts from a fresh key state, which is why the second call undoes the first.
  EXPECT_EQ(RC4(key, cipher), text);
}

TEST(RC4Test, KeyLengthMustBeOneTo256Bytes) {
  EXPECT_THROW(TgtRC4(std::string()), ExInvalidKeyLen);
  EXPECT_THROW(TgtRC4(std::string(257, 'k')), ExInvalidKeyLen);
  EXPECT_NO_THROW(TgtRC4(std::string(1, 'k')));
  EXPECT_NO_THROW(TgtRC4(std::string(256, 'k')));
  try {
    // Braces are needed: with round brackets this would declare a function, and no cipher would be
    // constructed.
    TgtRC4 bad{std::string()};
  } catch (const ExInvalidKeyLen& error) {
    EXPECT_STREQ(error.what(), "RC4: Invalid key length");
  }
}

// FIPS-197 appendix C.1 (AES-128).
TEST(AESTest, FIPS197Block) {
  // A bare block goes in and a bare block comes out, with neither vector nor padding added.
  EXPECT_EQ(Hex(AESEncryptBlock(Unhex("000102030405060708090A0B0C0D0E0F"),
                                Unhex("00112233445566778899AABBCCDDEEFF"))),
            "69C4E0D86A7B0430D8CDB78070B4C55A");
}

// NIST SP 800-38A F.2.1 (CBC-AES128.Encrypt), first two blocks. Our output
// is vector ‖ cipher text ‖ one block of padding.
TEST(AESTest, SP80038ACbcVectors) {
  const std::string key = Unhex("2B7E151628AED2A6ABF7158809CF4F3C");
  const std::string iv = Unhex("000102030405060708090A0B0C0D0E0F");
  const std::string plain = Unhex("6BC1BEE22E409F96E93D7E117393172AAE2D8A571E03AC9C9EB76FAC45AF8E51");
  const std::string stored = AESEncrypt(key, iv, plain);
  // The plain text is an exact multiple of 16, so a whole extra block of padding follows. The size
  // check is fatal because the substrings below depend on it.
  ASSERT_EQ(stored.size(), 16u + 32u + 16u);
  EXPECT_EQ(stored.substr(0, 16), iv);
  EXPECT_EQ(Hex(stored.substr(16, 32)),
            "7649ABAC8119B246CEE98E9B12E9197D5086CB9B507219EE95DB113A917678B2");
  EXPECT_EQ(AESDecrypt(key, stored), plain);
}

TEST(AESTest, PaddingIsOneToSixteenBytesOfItsLength) {
  const std::string key(16, 'K');
  const std::string iv(16, 'V');
  for (std::size_t length = 0; length <= 48; ++length) {
    const std::string plain(length, static_cast<char>('a' + length % 26));
    const std::string stored = AESEncrypt(key, iv, plain);
    // The padding is at least one byte: length 5 gets 11, length 15 gets 1, and length 16 gets
    // another 16.
    const std::size_t padding = 16 - length % 16;
    ASSERT_EQ(stored.size(), 16 + length + padding) << length;
    // Decrypting with the raw cipher (no padding removal) shows the padding.
    std::string raw;
    {
      TgtAESDecrypter decrypter(key);
      decrypter.Update(reinterpret_cast<const std::uint8_t*>(stored.data()), stored.size(), raw);
    }
    // Update gives no output for the vector and holds back the last whole block, which only Finish
    // would release. For length 20 the stored size is 16 + 20 + 12 = 48, and 16 bytes come out
    // here; for length 5 none do.
    EXPECT_EQ(raw.size(), length + padding - 16) << length;
    EXPECT_EQ(AESDecrypt(key, stored), plain) << length;
  }
}

// Damaged data never crash: too short, partial blocks, wrong padding.
TEST(AESTest, DamagedDataDecryptsSafely) {
  const std::string key(16, 'K');
  // Up to 31 bytes there is at most the vector and an incomplete block, so no plain text exists.
  for (std::size_t length = 0; length <= 31; ++length) {
    EXPECT_EQ(AESDecrypt(key, std::string(length, 'x')), "") << length;
  }
  const std::string iv(16, '\0');
  // One block whose plain text ends in an impossible padding value stays whole.
  for (unsigned char last : {0x00, 0x11, 0xFF}) {
    std::string block(16, 'p');
    block[15] = static_cast<char>(last);
    std::string stored = AESEncrypt(key, iv, block);
    // The stored form is 48 bytes. Cutting it to 32 leaves the vector and the one data block,
    // whose last byte is now read as a padding length. 0, 17 and 255 all lie outside 1 to 16.
    stored.resize(32);  // drop the padding block
    EXPECT_EQ(AESDecrypt(key, stored), block) << int(last);
  }
  // Padding bytes that disagree are left in place as well.
  std::string mixed(16, 'p');
  mixed[14] = 1;
  // The last byte asks for two padding bytes of value 2, but the one before it is 1.
  mixed[15] = 2;
  std::string stored = AESEncrypt(key, iv, mixed);
  stored.resize(32);
  EXPECT_EQ(AESDecrypt(key, stored), mixed);
  // A trailing partial block is dropped, the whole ones are kept.
  const std::string text(40, 't');
  std::string cut = AESEncrypt(key, iv, text);  // 16 + 48 bytes
  // The vector, two whole blocks and 7 stray bytes remain. The second block ends in 't', value
  // 116, which is no padding length, so all 32 bytes survive.
  cut.resize(16 + 32 + 7);
  EXPECT_EQ(AESDecrypt(key, cut), text.substr(0, 32));
}

TEST(AESTest, PiecewiseDecryptionMatchesWhole) {
  const std::string key = Unhex("00112233445566778899AABBCCDDEEFF");
  std::string plain;
  // The fixed seed yields the same bytes on each run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int i = 0; i < 5000; ++i) plain.push_back(static_cast<char>(random()));
  const std::string stored = AESEncrypt(key, std::string(16, '\x05'), plain);
  // The sizes lie around the 16-byte block, so that pieces end before, on and after its edges, and
  // one piece spans many blocks.
  for (std::size_t piece : {1u, 3u, 15u, 16u, 17u, 1000u}) {
    TgtAESDecrypter decrypter(key);
    std::string out;
    for (std::size_t at = 0; at < stored.size(); at += piece) {
      const std::size_t n = std::min(piece, stored.size() - at);
      decrypter.Update(reinterpret_cast<const std::uint8_t*>(stored.data()) + at, n, out);
    }
    // The block held back is released here without its padding; leaving this call out would lose
    // the end of the text.
    decrypter.Finish(out);
    EXPECT_EQ(out, plain) << piece;
  }
}

TEST(AESTest, WrongKeySizeIsRefused) {
  EXPECT_THROW(AESEncryptBlock(std::string(15, 'k'), std::string(16, 'b')), std::invalid_argument);
  // 24 bytes is a key length the AES standard knows, yet this class refuses it.
  EXPECT_THROW(TgtAESDecrypter(std::string(24, 'k')), std::invalid_argument);
}

}  // namespace
}  // namespace rotulix::pdf
