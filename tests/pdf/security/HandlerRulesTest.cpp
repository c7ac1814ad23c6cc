/*
 * Pins down small rules the encryption code depends on: key length per level, padding of passwords
 * to 32 bytes, conversion between permission flags and the signed number written as "P", and the
 * shape of generated owner passwords. The padding and permission tests call plain functions with
 * fixed inputs and keep no state. The permission tests go both ways, from flags to number and
 * back, because the 40-bit level stores fewer flags. The owner password tests depend on one
 * environment variable, so they set or clear it before asking for a word, and the fixture clears
 * it afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <regex>
#include <set>

#include "pdf/core/EncryptionSettings.h"
#include "pdf/security/OwnerPassword.h"
#include "pdf/security/PasswordPadding.h"
#include "pdf/security/Permissions.h"

namespace rotulix::pdf {
namespace {

using L = TgtPDFEncryptionLevel;

TEST(EncryptLengthTest, KeyBytesByLevel) {
  EXPECT_EQ(EncryptLength(L::elRC4_40Bit), 5);
  EXPECT_EQ(EncryptLength(L::elRC4_128Bit), 16);
  EXPECT_EQ(EncryptLength(L::elAES_128Bit), 16);
}

TEST(PasswordPaddingTest, PadsOrCutsToThirtyTwoBytes) {
  const std::string_view padding = PasswordPadding();
  ASSERT_EQ(padding.size(), 32u);
  EXPECT_EQ(static_cast<unsigned char>(padding[0]), 0x28);
  EXPECT_EQ(static_cast<unsigned char>(padding[31]), 0x7A);
  EXPECT_EQ(PadPassword(""), padding);
  // Three password bytes leave room for the first 29 padding bytes; the padding is taken from its
  // start, not from offset 3.
  EXPECT_EQ(PadPassword("abc"), "abc" + std::string(padding.substr(0, 29)));
  EXPECT_EQ(PadPassword(std::string(40, 'x')), std::string(32, 'x'));
}

TEST(PasswordPaddingTest, UnpadIsTheInverse) {
  // Unpadding must look for a tail that is a prefix of the padding. Cutting at the first 0x28 0xBF
  // would return "ab" here.
  const std::string tricky = std::string("ab") + "\x28\xBF" + "cd";  // holds the padding's start
  for (const std::string& password :
       {std::string(), std::string("user"), tricky, std::string(31, 'q'), std::string(32, 'z'),
        std::string(PasswordPadding().substr(0, 5))}) {
    const std::string padded = PadPassword(password);
    // Padded forms are compared because unpadding can be ambiguous: a 32-byte password ending in
    // 0x28 pads to the same bytes as its first 31 bytes alone.
    EXPECT_EQ(PadPassword(UnpadPassword(padded)), padded) << password;
  }
  EXPECT_EQ(UnpadPassword(PadPassword(tricky)), tricky);
  EXPECT_EQ(UnpadPassword(PadPassword("user")), "user");
}

TEST(PermissionsTest, WrittenValues) {
  struct Case {
    TgtUserPermissions permissions;
    L level;
    std::int32_t p;
  };
  // The 40-bit level leaves bits 256 to 2048 set, which add up to 3840. That is why no permissions
  // give -3904 at 128 bits but -3904 + 3840 = -64 at 40 bits.
  const Case cases[] = {
      {AllowPrint, L::elRC4_128Bit, -3900},                 // 0xFFFFF0C4
      {AllowPrint, L::elAES_128Bit, -3900},
      {0, L::elRC4_128Bit, -3904},                          // 0xFFFFF0C0
      {0, L::elRC4_40Bit, -64},                             // 0xFFFFFFC0
      {kAllPermissions, L::elRC4_128Bit, -4},
      {kAllPermissions, L::elRC4_40Bit, -4},
      // High-resolution printing needs printing: bit value 2048 stays clear.
      {AllowHighResPrint, L::elRC4_128Bit, -3904},
      {AllowHighResPrint | AllowPrint, L::elRC4_128Bit, -3900 + 2048},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PermissionValue(c.permissions, c.level), c.p)
        << int(c.permissions) << " level " << int(c.level);
  }
}

TEST(PermissionsTest, ReadingUndoesWritingAboveFortyBits) {
  for (int bits = 0; bits < 256; ++bits) {
    const auto permissions = static_cast<TgtUserPermissions>(bits);
    TgtUserPermissions expected = permissions;
    // Writing drops high-resolution printing when plain printing is missing, so the round trip
    // cannot bring that flag back.
    if ((permissions & AllowPrint) == 0) expected &= static_cast<TgtUserPermissions>(~AllowHighResPrint);
    for (L level : {L::elRC4_128Bit, L::elAES_128Bit}) {
      EXPECT_EQ(PermissionsFromP(PermissionValue(permissions, level), level), expected) << bits;
    }
    // The 40-bit level knows only the first four; the others are always granted.
    const TgtUserPermissions basic = AllowPrint | AllowModify | AllowCopy | AllowAnnotation;
    EXPECT_EQ(PermissionsFromP(PermissionValue(permissions, L::elRC4_40Bit), L::elRC4_40Bit),
              static_cast<TgtUserPermissions>((permissions & basic) | (kAllPermissions & ~basic)))
        << bits;
  }
}

TEST(PermissionsTest, FortyBitFileWithoutPrintBit) {
  // "P" of a 40-bit file with bit value 4 clear: everything but printing.
  const TgtUserPermissions got = PermissionsFromP(-8, L::elRC4_40Bit);
  // -8 is 0xFFFFFFF8, with bit value 4 clear. High-resolution printing still comes back as
  // granted, since this level has no bit of its own for it.
  EXPECT_EQ(got, static_cast<TgtUserPermissions>(kAllPermissions & ~AllowPrint));
}

TEST(PermissionsTest, EffectivePermissionsAddBitsAndWanted) {
  const std::int32_t printOnly = PermissionValue(AllowPrint, L::elRC4_128Bit);
  EXPECT_EQ(EffectivePermissions(0, printOnly, L::elRC4_128Bit, 0), AllowPrint);
  EXPECT_EQ(EffectivePermissions(0, printOnly, L::elRC4_128Bit, AllowCopy | AllowFormFill),
            AllowPrint | AllowCopy | AllowFormFill);
  // The first argument is merged in as well: the result is the union of the flags already held,
  // those in "P" and those wanted.
  EXPECT_EQ(EffectivePermissions(AllowModify, printOnly, L::elRC4_128Bit, 0),
            AllowPrint | AllowModify);
  // 40-bit: "P" always carries the bits 256 to 2048, yet the second group is
  // not part of that level.
  EXPECT_EQ(EffectivePermissions(0, -64, L::elRC4_40Bit, AllowFormFill | AllowCopy), AllowCopy);
}

class OwnerPasswordTest : public ::testing::Test {
 protected:
  // Runs even when an ASSERT ends a test early, so a word set here cannot leak into a later test
  // of the same process.
  void TearDown() override { unsetenv("ROTULIX_OWNER_PASSWORD_WORD"); }
};

TEST_F(OwnerPasswordTest, WordThenLocalTimeThenRandomNumber) {
  unsetenv("ROTULIX_OWNER_PASSWORD_WORD");
  const std::string word = OwnerPasswordWord();
  ASSERT_TRUE(std::regex_match(word, std::regex("[A-Za-z]{8}"))) << "default word shape";
  const std::time_t moment = 1700000000;
  std::tm local{};
  // The expected stamp goes through local time too, so the test holds in any time zone. Its 14
  // digits and the terminator need 15 of the 16 bytes.
  localtime_r(&moment, &local);
  char stamp[16];
  std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &local);
  std::set<std::string> seen;
  for (int i = 0; i < 20; ++i) {
    const std::string password = GenerateOwnerPassword(moment);
    std::smatch match;
    ASSERT_TRUE(std::regex_match(password, match, std::regex("([A-Za-z]{8})([0-9]{14})([0-9]+)")))
        << "generated password does not have the expected shape";
    EXPECT_EQ(match[1].str(), word);
    EXPECT_EQ(match[2].str(), stamp);
    EXPECT_LT(std::stoll(match[3].str()), 2147483647LL);
    seen.insert(match[3].str());
  }
  // 31 random bits: twenty draws practically never repeat.
  EXPECT_GE(seen.size(), 19u);
}

TEST_F(OwnerPasswordTest, WordComesFromTheEnvironmentWhenItIsEightLetters) {
  setenv("ROTULIX_OWNER_PASSWORD_WORD", "Escolinha", 1);  // nine letters: ignored
  const std::string fallback = OwnerPasswordWord();
  EXPECT_NE(fallback, "Escolinha");
  setenv("ROTULIX_OWNER_PASSWORD_WORD", "Abc12345", 1);  // digits: ignored
  // The default word must stay the same between calls, or this comparison with the earlier
  // fallback would fail.
  EXPECT_EQ(OwnerPasswordWord(), fallback);
  setenv("ROTULIX_OWNER_PASSWORD_WORD", "Colegios", 1);
  // The new value takes effect although the word was asked for before, so the variable must be
  // read again rather than cached at first use.
  EXPECT_EQ(OwnerPasswordWord(), "Colegios");
  EXPECT_EQ(GenerateOwnerPassword().substr(0, 8), "Colegios");
}

}  // namespace
}  // namespace rotulix::pdf
