// The writing side: what our encryptor produces must open in our decryptor
// and, as a complete file built here by hand, in qpdf and pdftotext.
#include <gtest/gtest.h>

#include "pdf/bytes/PDExceptions.h"
#include "pdf/core/PDArray.h"
#include "pdf/core/PDStream.h"
#include "pdf/core/PDString.h"
#include "pdf/security/CryptStream.h"
#include "pdf/security/Permissions.h"
#include "pdf/security/SecurityHandler.h"
#include "tests/pdf/security/SecurityTestSupport.h"

namespace rotulix::pdf {
namespace {

using namespace test;
using L = TgtPDFEncryptionLevel;

// One protection to write. An empty owner password is allowed, and the user password then opens
// the file as owner.
struct WriteCase {
  const char* name;
  L level;
  const char* user;
  const char* owner;
  TgtUserPermissions permissions;
};

// Covers each level with and without a user password, and two cases without an owner password. The
// row "aes256_user" asks for high-resolution printing without plain printing on purpose: the
// written file must then grant neither.
const WriteCase kWriteCases[] = {
    {"rc4_40_empty_user", L::elRC4_40Bit, "", "owner40", AllowPrint | AllowCopy},
    {"rc4_40_user", L::elRC4_40Bit, "user40", "owner40", AllowModify},
    {"rc4_128_empty_user", L::elRC4_128Bit, "", "owner128", AllowPrint},
    {"rc4_128_user", L::elRC4_128Bit, "user128", "owner128",
     AllowPrint | AllowHighResPrint | AllowFormFill},
    {"aes_empty_user", L::elAES_128Bit, "", "owneraes", kAllPermissions},
    {"aes_user", L::elAES_128Bit, "useraes", "owneraes", AllowCopy | AllowAccessibility},
    {"aes_no_owner", L::elAES_128Bit, "onlyuser", "", AllowDocAssembly | AllowAnnotation},
    {"aes256_empty_user", L::elAES_256Bit, "", "owner256", AllowPrint | AllowFormFill},
    {"aes256_user", L::elAES_256Bit, "user256", "owner256", AllowCopy | AllowHighResPrint},
    {"aes256_no_owner", L::elAES_256Bit, "only user", "", kAllPermissions},
};

// The first string of the file's ID the encryptor is given.
const std::string kFileID = "0123456789abcdef";

// What a caller fills in before a save: passwords in plain text and the permissions as flags. The
// algorithm is taken from the level so that the two cannot disagree. "P", "O" and "U" are left for
// the encryptor to work out.
TgtEncryptionSettings Output(const WriteCase& c) {
  TgtEncryptionSettings settings;
  settings.FEnabled = true;
  settings.FLevel = c.level;
  settings.FAlgorithm = AlgorithmOf(c.level);
  settings.FUserPassword = c.user;
  settings.FOwnerPassword = c.owner;
  settings.FUserPermissions = c.permissions;
  return settings;
}

// Stored settings as the loader reads them from the dictionary we write.
TgtEncryptionSettings StoredFrom(const TgtPDStandardEncryptor& encryptor) {
  auto dict = encryptor.MakeEncryptDict(nullptr, 7);
  // Only the first ID string takes part in the keys, so the second can be any filler. Giving
  // another first string here would make the password checks fail below AES-256.
  auto trailer = ParseText("<< /ID [<" + BytesToHex(encryptor.GetFileID()) + "> <00>] >>");
  return ReadEncryptionSettings(*dict, static_cast<TgtPDDictionary&>(*trailer));
}

const char* kContent = "BT /F1 24 Tf 72 700 Td (Hello secure world) Tj ET";
// The two escapes stop where they should because "t" and the space are not hexadecimal digits; a
// letter from a to f right after one would be taken into it.
const char* kTitle = "Prova de Matem\xE1tica - 3\xBA ano";  // Windows-1252 bytes

// Writes an object as PDF text, so that the encryption dictionary can be placed in the file built
// by hand.
std::string Direct(const TgtPDBaseObject& object) {
  std::string out;
  object.WriteDirect(out, nullptr);
  return out;
}

// A complete file: the page content (object 4) and the information strings
// (object 6) encrypted with their own object numbers, the encryption
// dictionary as object 7, and the ID from the encryptor.
std::string EncryptedPdf(const TgtPDStandardEncryptor& encryptor, const std::string& encryptDict) {
  // The object number must match the body's place in the list below, because levels before AES-256
  // mix it into the key. Moving a body without changing the number here makes its content
  // unreadable.
  const std::string content = encryptor.EncryptBytes(kContent, 4, 0);
  const std::string id = BytesToHex(encryptor.GetFileID());
  // Hexadecimal strings carry encrypted bytes without any escaping. The number 6 is that of the
  // information dictionary that holds them.
  auto hexFor = [&](const std::string& text) {
    return "<" + BytesToHex(encryptor.EncryptBytes(text, 6, 0)) + ">";
  };
  // /Length is the size after encryption. With AES the 49 bytes of content grow to 80: 16 for the
  // vector and 64 for the padded text. The seventh body is the encryption dictionary and stays in
  // clear text.
  return BuildPdf(
      {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R"
       " /Resources << /Font << /F1 5 0 R >> >> >>",
       "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
       "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
       "<< /Title " + hexFor(kTitle) + " /Subject " + hexFor("") + " /Keywords " +
           hexFor("sixteen bytes!!!") + " >>",
       encryptDict},
      "/Root 1 0 R /Info 6 0 R /Encrypt 7 0 R /ID [<" + id + "> <" + id + ">]");
}

// Turns qpdf's report into a map from label to value. Error output is merged in, so a refusal
// shows up in the text as well. The exit code is optional, and null skips it.
std::map<std::string, std::string> ShowEncryption(const std::string& file,
                                                  const std::string& password, int* exitCode) {
  const auto result = RunCommand("qpdf --show-encryption --password=" + ShellQuote(password) + " " +
                                 ShellQuote(file) + " 2>&1");
  if (exitCode) *exitCode = result.exitCode;
  std::map<std::string, std::string> lines;
  std::istringstream in(result.output);
  std::string line;
  while (std::getline(in, line)) {
    auto at = line.find(" = ");
    if (at == std::string::npos) at = line.find(": ");
    // Two separators occur: "P = -4" is split at " = " and skips three characters, "modify forms:
    // allowed" is split at ": " and skips two. The character found at the split tells which one it
    // was.
    if (at != std::string::npos) lines[line.substr(0, at)] = line.substr(at + (line[at] == ' ' ? 3 : 2));
    // This line has neither separator. The prefix is 21 characters long, so what remains is "user
    // password" or "owner password".
    if (line.rfind("Supplied password is ", 0) == 0) lines["Supplied"] = line.substr(21);
  }
  return lines;
}

const std::pair<TgtUserPermission, const char*> kQpdfNames[] = {
    {AllowPrint, "print low resolution"},     {AllowCopy, "extract for any purpose"},
    {AllowModify, "modify other"},            {AllowAnnotation, "modify annotations"},
    {AllowFormFill, "modify forms"},          {AllowDocAssembly, "modify document assembly"},
    {AllowHighResPrint, "print high resolution"}, {AllowAccessibility, "extract for accessibility"},
};

// Checks a file we wrote with qpdf and pdftotext as judges.
void ExpectReadableByOthers(const WriteCase& c, const TgtPDStandardEncryptor& encryptor,
                            const std::string& file) {
  const std::string user = c.user;
  const auto check = RunCommand("qpdf --check --password=" + ShellQuote(user) + " " +
                                ShellQuote(file) + " 2>&1");
  EXPECT_EQ(check.exitCode, 0) << check.output;
  // The exit code alone is not enough: this sentence confirms that qpdf also read through the
  // streams without finding damage.
  EXPECT_NE(check.output.find("No syntax or stream encoding errors"), std::string::npos)
      << check.output;

  int exitCode = -1;
  auto report = ShowEncryption(file, user, &exitCode);
  EXPECT_EQ(exitCode, 0);
  const int revision = RevisionOf(c.level);
  // A label missing from the report reads as an empty string through the map's operator[], so it
  // fails the comparison instead of passing unnoticed.
  EXPECT_EQ(report["R"], std::to_string(revision));
  EXPECT_EQ(report["P"], std::to_string(encryptor.GetPermissionValue()));
  EXPECT_EQ(report["User password"], user);
  // qpdf tries the user password first, so it names it even when the owner
  // password is the same (an empty owner password).
  EXPECT_EQ(report["Supplied"], "user password");
  // Above 40 bits each of the eight permissions has its own bit in "P" and can be compared one by
  // one. At 40 bits only four are stored, so the other branch leaves the rest out.
  if (c.level != L::elRC4_40Bit) {
    for (const auto& [member, name] : kQpdfNames) {
      bool granted = (c.permissions & member) != 0;
      // Mirrors the rule used when writing: the bit for high-resolution printing is set only
      // together with plain printing. For "aes256_user" the flag is requested, yet qpdf must
      // report "not allowed".
      if (member == AllowHighResPrint) granted = granted && (c.permissions & AllowPrint) != 0;
      EXPECT_EQ(report[name], granted ? "allowed" : "not allowed") << name;
    }
  } else {
    for (TgtUserPermission member : {AllowPrint, AllowCopy, AllowModify, AllowAnnotation}) {
      for (const auto& [m, name] : kQpdfNames) {
        if (m == member) {
          EXPECT_EQ(report[name], (c.permissions & member) ? "allowed" : "not allowed") << name;
        }
      }
    }
  }
  // With an empty owner password there is no separate one to try, and qpdf would name the user
  // password again.
  if (!std::string(c.owner).empty()) {
    EXPECT_EQ(ShowEncryption(file, c.owner, nullptr)["Supplied"], "owner password");
  }
  if (!user.empty()) {
    RunCommand("qpdf --show-encryption --password=not-it " + ShellQuote(file) + " >/dev/null 2>&1");
    EXPECT_NE(RunCommand("qpdf --check --password=not-it " + ShellQuote(file) + " >/dev/null 2>&1")
                  .exitCode,
              0);
  }

  // Objects are read with the owner password where there is one, while pdftotext below gets the
  // user password. Together they show that both passwords lead to the same file key.
  const std::string password = ShellQuote(std::string(c.owner).empty() ? user : c.owner);
  EXPECT_EQ(RunCommand("qpdf --show-object=4 --filtered-stream-data --password=" + password + " " +
                       ShellQuote(file))
                .output,
            kContent);
  // qpdf prints the decrypted dictionary, and our parser reads it back. The three strings cover
  // bytes above 127, exactly one AES block, and an empty string.
  auto info = ParseText(
      RunCommand("qpdf --show-object=6 --password=" + password + " " + ShellQuote(file)).output);
  ASSERT_TRUE(info && info->IsDict());
  const auto& dict = static_cast<const TgtPDDictionary&>(*info);
  ASSERT_TRUE(dict.LookUpAs<TgtPDString>("Title"));
  EXPECT_EQ(dict.LookUpAs<TgtPDString>("Title")->GetBytes(), kTitle);
  EXPECT_EQ(dict.LookUpAs<TgtPDString>("Keywords")->GetBytes(), "sixteen bytes!!!");
  // Under AES even an empty string is written as a vector and a block of padding, so it has to
  // shrink back to nothing.
  EXPECT_EQ(dict.LookUpAs<TgtPDString>("Subject")->GetBytes(), "");

  const auto text = RunCommand("pdftotext -upw " + ShellQuote(user) + " " + ShellQuote(file) +
                               " - 2>/dev/null");
  EXPECT_NE(text.output.find("Hello secure world"), std::string::npos) << text.output;
}

class EncryptorCases : public ::testing::TestWithParam<WriteCase> {};

TEST_P(EncryptorCases, KeysHaveTheirSizesAndP) {
  const WriteCase& c = GetParam();
  TgtPDStandardEncryptor encryptor(Output(c), kFileID);
  const bool aes256 = c.level == L::elAES_256Bit;
  EXPECT_EQ(encryptor.GetLevel(), c.level);
  // At AES-256 the 48 bytes are a 32-byte hash followed by two salts of 8 bytes each. The older
  // levels use 32 bytes throughout.
  EXPECT_EQ(encryptor.GetOwnerKey().size(), aes256 ? 48u : 32u);
  EXPECT_EQ(encryptor.GetUserKey().size(), aes256 ? 48u : 32u);
  EXPECT_EQ(encryptor.GetFileID(), kFileID);
  EXPECT_EQ(encryptor.GetPermissionValue(), PermissionValue(c.permissions, c.level));
  // At 128 bits only the first 16 bytes of "U" carry the check value, and the rest is filler,
  // written as zeros here. The 40-bit level uses all 32 bytes and AES-256 has another layout, so
  // both are left out.
  if (c.level != L::elRC4_40Bit && !aes256) {
    EXPECT_EQ(encryptor.GetUserKey().substr(16), std::string(16, '\0'));
  }
  // RC4 and AES-128 keys follow from passwords, P and ID alone; AES-256
  // draws a new file key and new salts every time.
  TgtPDStandardEncryptor again(Output(c), kFileID);
  // Compares two truth values: the keys must be equal below AES-256 and must differ at AES-256.
  // Equal keys there would mean that the salts were reused.
  EXPECT_EQ(again.GetUserKey() == encryptor.GetUserKey(), !aes256);
  EXPECT_EQ(again.GetOwnerKey() == encryptor.GetOwnerKey(), !aes256);
}

TEST_P(EncryptorCases, OurDecryptorReadsWhatWeWrite) {
  const WriteCase& c = GetParam();
  TgtPDStandardEncryptor encryptor(Output(c), kFileID);
  // The decryptors below work from what was written to the dictionary, not from the encryptor's
  // own state, so a wrong entry cannot go unnoticed.
  const TgtEncryptionSettings stored = StoredFrom(encryptor);
  {
    TgtPDStandardDecryptor decryptor(stored);
    TgtEncryptionSettings output;
    ASSERT_TRUE(decryptor.CheckPassword(output, c.user));
    // Without an owner password the user password takes its place, so opening with it counts as
    // opening as owner.
    EXPECT_EQ(decryptor.IsOwner(), std::string(c.owner).empty());
    // Lengths 0 to 40 pass the block limits at 16 and 32, where AES adds a whole block of padding.
    // The object number is length + 1, so it changes every time and is never 0.
    for (std::size_t length = 0; length <= 40; ++length) {
      const std::string text(length, static_cast<char>('A' + length % 26));
      const std::uint32_t object = static_cast<std::uint32_t>(length + 1);
      const std::string sealed = encryptor.EncryptBytes(text, object, 0);
      EXPECT_EQ(decryptor.DecryptString(sealed, object, 0), text) << length;
      // Strings and streams are decrypted through different calls, and both must give the same
      // text from the same bytes.
      auto stream = decryptor.DecryptStream(std::make_shared<TgtMemoryStream>(sealed), object, 0);
      EXPECT_EQ(stream->ReadAll(), text) << length;
      // Another object's key does not decrypt it (AES-256 has one key for
      // all objects).
      if (length > 0 && c.level != L::elAES_256Bit) {
        // Length 0 is left out because RC4 turns empty data into empty data under any key, so the
        // two results would be equal.
        EXPECT_NE(decryptor.DecryptString(sealed, object + 1, 0), text);
      }
    }
  }
  if (!std::string(c.owner).empty()) {
    TgtPDStandardDecryptor decryptor(stored);
    TgtEncryptionSettings output;
    ASSERT_TRUE(decryptor.CheckPassword(output, c.owner));
    EXPECT_TRUE(decryptor.IsOwner());
    if (c.level == L::elAES_256Bit) {
      // "O" does not hold the user password; the keys are kept instead.
      ASSERT_TRUE(output.FKeptKeys);
      // The stored 48-byte entries must come back unchanged, since a save that keeps the
      // protection depends on them.
      EXPECT_EQ(output.FKeptKeys->userKey, encryptor.GetUserKey());
      EXPECT_EQ(output.FKeptKeys->ownerKey, encryptor.GetOwnerKey());
    } else {
      EXPECT_EQ(output.FUserPassword, c.user);
    }
  }
  TgtPDStandardDecryptor decryptor(stored);
  TgtEncryptionSettings output;
  EXPECT_FALSE(decryptor.CheckPassword(output, "certainly wrong"));
}

TEST_P(EncryptorCases, NewDictionaryFileOpensInQpdfAndPdftotext) {
  const WriteCase& c = GetParam();
  TempDir dir;
  TgtPDStandardEncryptor encryptor(Output(c), kFileID);
  auto dict = encryptor.MakeEncryptDict(nullptr, 7);
  // The number passed to MakeEncryptDict ends up on the dictionary. It has to agree with the
  // seventh body and with "/Encrypt 7 0 R" in the trailer.
  EXPECT_EQ(dict->ObjNumber(), 7u);
  // Keys in the documented order.
  std::vector<std::string> keys;
  // Index access yields the keys in the order they were added, which is the order they are written
  // to the file. A lookup by name would not notice a change of order.
  for (std::size_t i = 0; i < dict->GetLength(); ++i) keys.push_back(*dict->GetKey(i));
  const std::vector<std::string> expected =
      c.level == L::elAES_256Bit
          ? std::vector<std::string>{"Filter", "U", "O",  "UE",   "OE",   "P",     "Perms",
                                     "V",      "R", "CF", "StmF", "StrF", "Length"}
      : c.level == L::elAES_128Bit
          ? std::vector<std::string>{"Filter", "U",  "O",    "P",    "V",
                                     "R",      "CF", "StmF", "StrF", "Length"}
          : std::vector<std::string>{"Filter", "U", "O", "P", "V", "R", "Length"};
  EXPECT_EQ(keys, expected);
  const std::string file = (dir.Path() / "ours.pdf").string();
  WriteFile(file, EncryptedPdf(encryptor, Direct(*dict)));
  ExpectReadableByOthers(c, encryptor, file);

  // And our own reading side, through the parser, on the same bytes.
  PdfFile pdf(file, c.user);
  // PdfFile gets its offsets from qpdf, so this fails too if qpdf cannot open the file with the
  // user password.
  ASSERT_TRUE(pdf.Ok());
  auto encrypt = pdf.Dict(7, nullptr);
  ASSERT_TRUE(encrypt);
  // The settings now come from the parsed file and its real trailer, unlike StoredFrom, which
  // makes up a trailer in memory.
  TgtPDStandardDecryptor decryptor(ReadEncryptionSettings(*encrypt, pdf.Trailer()));
  TgtEncryptionSettings output;
  ASSERT_TRUE(decryptor.CheckPassword(output, c.user));
  auto content = pdf.Object(4, &decryptor);
  ASSERT_TRUE(content && content->IsStream());
  // The parser is given the object number 4 and decrypts with it, so this also checks that the
  // number used when writing was right.
  EXPECT_EQ(static_cast<TgtPDStream&>(*content).GetStream()->ReadAll(), kContent);
  auto info = pdf.Dict(6, &decryptor);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->LookUpAs<TgtPDString>("Title")->GetBytes(), kTitle);
}

INSTANTIATE_TEST_SUITE_P(Levels, EncryptorCases, ::testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Streams larger than one block of the filter stream, read and re-read.
TEST(CryptStreamTest, LargeStreamsDecryptInBlocksAndAgainAfterReset) {
  // At least 300000 bytes of changing digits, so that a block read twice or skipped would not
  // match.
  std::string data;
  for (int i = 0; data.size() < 300000; ++i) data += std::to_string(i * 7919) + ' ';
  for (L level : {L::elRC4_40Bit, L::elRC4_128Bit, L::elAES_128Bit, L::elAES_256Bit}) {
    WriteCase c{"large", level, "u", "o", kAllPermissions};
    TgtPDStandardEncryptor encryptor(Output(c), kFileID);
    // The generation is 3 rather than 0, because it goes into the object key below AES-256 and a
    // zero would hide a mistake in its handling.
    const std::string sealed = encryptor.EncryptBytes(data, 12, 3);
    TgtPDStandardDecryptor decryptor(StoredFrom(encryptor));
    TgtEncryptionSettings output;
    ASSERT_TRUE(decryptor.CheckPassword(output, "u"));
    auto stream = decryptor.DecryptStream(std::make_shared<TgtMemoryStream>(sealed), 12, 3);
    std::string first;
    // Reads the first 100000 characters one at a time and the rest at once. The switch falls
    // inside the data, so anything already decrypted but not yet handed out must not be lost.
    while (first.size() < 100000) {
      const int ch = stream->GetChar();
      if (ch < 0) break;
      first.push_back(static_cast<char>(ch));
    }
    const std::string whole = first + stream->ReadAll();
    EXPECT_EQ(whole.size(), data.size()) << int(level);
    // A plain comparison inside EXPECT_TRUE keeps a failure from printing 300000 bytes twice.
    EXPECT_TRUE(whole == data) << int(level);
    // Going back to the start must also restart the cipher: RC4 has to begin its key stream again
    // and AES has to read its vector again.
    stream->Reset();
    const std::string again = stream->ReadAll();
    EXPECT_EQ(again.size(), data.size()) << int(level);
    EXPECT_TRUE(again == data) << int(level);
    // The crypt stream encrypts a source too, and reads it back.
    const std::string key(level == L::elRC4_40Bit ? 10 : level == L::elAES_256Bit ? 32 : 16, 'k');
    // The key is used as given, without an object number, so its length is that of an object key:
    // at 40 bits these are 5 bytes of file key, 3 of object number and 2 of generation, 10 in all.
    TgtCryptStream plain(std::make_shared<TgtMemoryStream>(data), key, AlgorithmOf(level));
    TgtMemoryStream out;
    plain.WriteEncoded(out, 0);
    // A second stream with the same key works in the other direction: the first encrypts its
    // source through WriteEncoded, this one decrypts what it reads.
    TgtCryptStream back(std::make_shared<TgtMemoryStream>(out.Data()), key, AlgorithmOf(level));
    const std::string roundTrip = back.ReadAll();
    EXPECT_EQ(roundTrip.size(), data.size()) << int(level);
    EXPECT_TRUE(roundTrip == data) << int(level);
  }
}

// AES data start with a fresh random vector each time: the same plaintext
// under the same key never gives the same bytes.
TEST(CryptStreamTest, AESVectorsAreFreshEveryTime) {
  for (L level : {L::elAES_128Bit, L::elAES_256Bit}) {
    WriteCase c{"vectors", level, "u", "o", kAllPermissions};
    TgtPDStandardEncryptor encryptor(Output(c), kFileID);
    // Object number and generation stay the same for both calls, so the vector alone can make the
    // results differ.
    const std::string first = encryptor.EncryptBytes("the same plaintext", 5, 0);
    const std::string second = encryptor.EncryptBytes("the same plaintext", 5, 0);
    EXPECT_NE(first.substr(0, 16), second.substr(0, 16));
    // The first 16 bytes are the vector. Since each block is chained to the one before, another
    // vector changes the text blocks after it as well.
    EXPECT_NE(first.substr(16), second.substr(16));
  }
}

TEST(CryptStreamTest, ShortAESStreamsGiveNothing) {
  // Usable AES data need 32 bytes: a 16-byte vector and at least one full block. Lengths 0, 1 and
  // 15 lack a full vector, 16 has nothing after it and 31 ends one byte short of a block. All must
  // read as empty, without an exception.
  for (std::size_t length : {0u, 1u, 15u, 16u, 31u}) {
    TgtCryptStream stream(std::make_shared<TgtMemoryStream>(std::string(length, 'z')),
                          std::string(16, 'k'), TgtCryptAlgorithm::cryptAES);
    EXPECT_EQ(stream.ReadAll(), "") << length;
  }
}

TEST(CryptStreamTest, BadKeysAndSourcesAreRefused) {
  // Both errors come from the constructor, so a stream that exists has a source and a key that is
  // not empty.
  EXPECT_THROW(TgtCryptStream(nullptr, std::string(16, 'k'), TgtCryptAlgorithm::cryptRC4),
               ExInvalidStream);
  EXPECT_THROW(TgtCryptStream(std::make_shared<TgtMemoryStream>(std::string("x")), std::string(),
                              TgtCryptAlgorithm::cryptRC4),
               ExInvalidKeyLen);
}

TEST(StandardDecryptorTest, NothingIsDecryptedBeforeAuthentication) {
  WriteCase c{"x", L::elRC4_128Bit, "u", "o", kAllPermissions};
  TgtPDStandardEncryptor encryptor(Output(c), kFileID);
  TgtPDStandardDecryptor decryptor(StoredFrom(encryptor));
  const std::string sealed = encryptor.EncryptBytes("secret", 1, 0);
  // Before a password is accepted the data come back unchanged and no error is raised. A caller
  // must look at the result of CheckPassword, because the string alone does not tell.
  EXPECT_EQ(decryptor.DecryptString(sealed, 1, 0), sealed);
  TgtEncryptionSettings output;
  ASSERT_TRUE(decryptor.CheckPassword(output, "u"));
  EXPECT_EQ(decryptor.DecryptString(sealed, 1, 0), "secret");
  // A failed second attempt forgets the key again.
  EXPECT_FALSE(decryptor.CheckPassword(output, "nope"));
  // Each check replaces the earlier state, so trying another password on a decryptor in use makes
  // it stop decrypting if that password is wrong.
  EXPECT_EQ(decryptor.DecryptString(sealed, 1, 0), sealed);
}

}  // namespace
}  // namespace rotulix::pdf
