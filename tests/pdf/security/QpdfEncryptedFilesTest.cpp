// Files encrypted by qpdf at test time are the oracle for the reading side:
// passwords, permissions and decrypted strings and streams must agree with
// what qpdf itself reports for the same file.
#include <gtest/gtest.h>

#include <regex>

#include "pdf/core/PDArray.h"
#include "pdf/core/PDStream.h"
#include "pdf/core/PDString.h"
#include "pdf/core/PDSaveFlags.h"
#include "pdf/document/PDDocument.h"
#include "pdf/security/OwnerPassword.h"
#include "pdf/security/Permissions.h"
#include "pdf/security/ProtectionFingerprint.h"
#include "pdf/security/SecurityHandler.h"
#include "tests/pdf/security/SecurityTestSupport.h"

namespace rotulix::pdf {
namespace {

using namespace test;
using L = TgtPDFEncryptionLevel;

// Strings of every length around the AES block size, and binary bytes.
std::string InfoDictionary() {
  // All 256 byte values go into one string, written in hexadecimal so that parentheses,
  // backslashes and line ends need no escaping. The other values include an empty string and
  // lengths of 1, 15 and 16 bytes, the edges where AES padding changes: 15 bytes need one byte of
  // padding, 16 need a whole extra block.
  std::string binary;
  for (int i = 0; i < 256; ++i) binary.push_back(static_cast<char>(i));
  return "<< /Title (Exam sheet) /Keywords () /Author (a) /Creator (fifteen bytes!!)"
         " /Subject (exactly16bytes!!) /Producer (seventeen bytes!!!)"
         " /CreationDate (D:20240102030405+01'00') /Custom <" + BytesToHex(binary) + "> >>";
}

// Builds at least 150000 bytes of valid drawing operators, enough to need many reads. The
// coordinates change from line to line, for example i = 700 gives "0 0 m 100 700 l S", so lost or
// swapped blocks show up in the comparison.
std::string BigFormData() {
  std::string data;
  for (int i = 0; data.size() < 150000; ++i) {
    data += "0 0 m " + std::to_string(i % 600) + " " + std::to_string(i % 800) + " l S\n";
  }
  return data;
}

std::string SourcePdf() {
  const std::string content = "BT /F1 24 Tf 72 700 Td (Hello secure world) Tj ET /X1 Do";
  const std::string form = BigFormData();
  // BuildPdf numbers the bodies by position from 1, so the references in the text depend on this
  // order: the information dictionary must stay sixth and the form seventh. Each /Length comes
  // from the real string size.
  return BuildPdf(
      {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R"
       " /Resources << /Font << /F1 5 0 R >> /XObject << /X1 7 0 R >> >> >>",
       "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
           "\nendstream",
       "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>", InfoDictionary(),
       "<< /Type /XObject /Subtype /Form /BBox [0 0 612 792] /Length " +
           std::to_string(form.size()) + " >>\nstream\n" + form + "\nendstream"},
      "/Root 1 0 R /Info 6 0 R");
}

// One way of encrypting the source file. The bits, user, owner and options go on the qpdf command
// line, and level is what our reader must make of the result. An empty user password means the
// file opens without one.
struct QpdfCase {
  const char* name;
  const char* bits;
  const char* user;
  const char* owner;
  const char* options;
  L level;
};

// The names become part of the test names, so they must be unique and use only letters, digits and
// underscores. Two rows reach a known level by another dictionary layout: --force-V4 still has to
// read as RC4 with 128 bits, and --force-R5 as AES-256.
const QpdfCase kCases[] = {
    {"rc4_40_empty_user", "40", "", "own40", "--print=n --modify=n", L::elRC4_40Bit},
    {"rc4_40_user", "40", "usr40", "own40", "--extract=n --annotate=n", L::elRC4_40Bit},
    {"rc4_128_empty_user", "128", "", "own128", "--print=low --modify=none", L::elRC4_128Bit},
    {"rc4_128_user", "128", "usr128", "own128", "--extract=n --assemble=n --form=n",
     L::elRC4_128Bit},
    {"rc4_128_v4", "128", "usrv4", "ownv4", "--force-V4 --print=none", L::elRC4_128Bit},
    {"aes_128_empty_user", "128", "", "ownaes", "--use-aes=y --print=none", L::elAES_128Bit},
    {"aes_128_user", "128", "usraes", "ownaes", "--use-aes=y --annotate=n --modify-other=n",
     L::elAES_128Bit},
    {"aes_128_clear_metadata", "128", "meta pass", "owner pass", "--use-aes=y --cleartext-metadata",
     L::elAES_128Bit},
    {"aes_256_empty_user", "256", "", "own256", "--print=none", L::elAES_256Bit},
    {"aes_256_user", "256", "usr256", "own256", "--extract=n --modify=none", L::elAES_256Bit},
    {"aes_256_clear_metadata", "256", "meta 256", "owner 256", "--cleartext-metadata",
     L::elAES_256Bit},
    {"aes_256_r5", "256", "usr r5", "own r5", "--force-R5 --annotate=n", L::elAES_256Bit},
};

// Derived from the options, so the expected metadata flag cannot drift from the command line in
// the table.
bool ClearMetadata(const QpdfCase& c) {
  return std::string(c.options).find("--cleartext-metadata") != std::string::npos;
}

// Drops the exit code. Callers have to notice a failed command from its output, as the checks for
// a parsed dictionary and for non-empty stream data do.
std::string Qpdf(const std::string& arguments) { return RunCommand("qpdf " + arguments).output; }

// qpdf's own account of the file opened with a password.
struct QpdfReport {
  std::int32_t p = 0;
  int r = 0;
  // Keyed by the text before the colon. Any value other than "allowed" is stored as false, and
  // lines that are not about permissions land here too, which is harmless because tests look up
  // known names.
  std::map<std::string, bool> allowed;
};

QpdfReport ShowEncryption(const std::string& file, const std::string& password) {
  QpdfReport report;
  std::istringstream lines(Qpdf("--show-encryption --password=" + ShellQuote(password) + " " +
                                ShellQuote(file)));
  std::string line;
  while (std::getline(lines, line)) {
    // rfind with position 0 tests for a prefix. "P = -3904" has four characters before the number,
    // so substr(4) yields "-3904".
    if (line.rfind("P = ", 0) == 0) report.p = std::stoi(line.substr(4));
    if (line.rfind("R = ", 0) == 0) report.r = std::stoi(line.substr(4));
    const auto colon = line.find(": ");
    if (colon != std::string::npos) report.allowed[line.substr(0, colon)] = line.substr(colon + 2) == "allowed";
  }
  return report;
}

// qpdf's wording for each permission (revision 3 and later).
const std::pair<TgtUserPermission, const char*> kQpdfNames[] = {
    {AllowPrint, "print low resolution"},     {AllowCopy, "extract for any purpose"},
    {AllowModify, "modify other"},            {AllowAnnotation, "modify annotations"},
    {AllowFormFill, "modify forms"},          {AllowDocAssembly, "modify document assembly"},
    {AllowHighResPrint, "print high resolution"}, {AllowAccessibility, "extract for accessibility"},
};

class QpdfEncryptedFiles : public ::testing::TestWithParam<QpdfCase> {
 protected:
  // Each test gets a newly encrypted file, already parsed into FPdf, FEncrypt and FSettings. An
  // ASSERT that fails here keeps the test body from running, so the bodies can use these members
  // without checking them.
  void SetUp() override {
    const QpdfCase& c = GetParam();
    WriteFile(FDir.Path() / "in.pdf", SourcePdf());
    FFile = (FDir.Path() / "out.pdf").string();
    // PdfFile needs a classic cross-reference table and a "trailer" keyword, hence no object
    // streams. Uncompressed streams let decrypted bytes be compared directly, with no filter in
    // between. The weak-crypto option is needed because recent qpdf versions refuse to write RC4
    // without it.
    const auto made = RunCommand(
        std::string("qpdf --allow-weak-crypto --object-streams=disable --compress-streams=n"
                    " --encrypt ") +
        ShellQuote(c.user) + " " + ShellQuote(c.owner) + " " + c.bits + " " + c.options + " -- " +
        ShellQuote((FDir.Path() / "in.pdf").string()) + " " + ShellQuote(FFile));
    ASSERT_EQ(made.exitCode, 0) << "qpdf could not encrypt";
    FPdf = std::make_unique<PdfFile>(FFile, c.owner);
    ASSERT_TRUE(FPdf->Ok());
    // Read without a decryptor: strings in the encryption dictionary are not themselves encrypted,
    // and the keys are worked out from them.
    FEncrypt = FPdf->Dict(PdfFile::RefNumber(FPdf->Trailer(), "Encrypt"), nullptr);
    ASSERT_TRUE(FEncrypt);
    FSettings = ReadEncryptionSettings(*FEncrypt, FPdf->Trailer());
  }

  // The objects to compare: the information dictionary, the page content and
  // the large form.
  struct Targets {
    // Zero means not found, as RefNumber returns it for a missing reference; object 0 is never a
    // real object in a PDF.
    std::uint32_t info = 0;
    std::uint32_t content = 0;
    std::uint32_t form = 0;
  };
  // Walks from the trailer instead of using the numbers of SourcePdf, because qpdf numbers objects
  // anew when it writes. No decryptor is needed, since only names, numbers and references are read
  // here, and those stay in clear text.
  Targets FindTargets() {
    Targets t;
    t.info = PdfFile::RefNumber(FPdf->Trailer(), "Info");
    auto catalog = FPdf->Dict(PdfFile::RefNumber(FPdf->Trailer(), "Root"), nullptr);
    auto pages = FPdf->Dict(PdfFile::RefNumber(*catalog, "Pages"), nullptr);
    const auto* kids = pages->LookUpAs<TgtPDArray>("Kids");
    auto page = FPdf->Dict(kids->GetRefObj(0)->ObjNumber(), nullptr);
    t.content = PdfFile::RefNumber(*page, "Contents");
    const auto* xobjects = page->LookUpAs<TgtPDDictionary>("Resources")
                               ->LookUpAs<TgtPDDictionary>("XObject");
    t.form = PdfFile::RefNumber(*xobjects, "X1");
    return t;
  }

  // Decrypts through the parser with our decryptor and compares with qpdf.
  void ExpectSameAsQpdf(TgtPDStandardDecryptor& decryptor, const std::string& password) {
    const Targets t = FindTargets();
    ASSERT_NE(t.info, 0u);
    ASSERT_NE(t.content, 0u);
    ASSERT_NE(t.form, 0u);
    auto ours = FPdf->Dict(t.info, &decryptor);
    ASSERT_TRUE(ours);
    // qpdf prints the decrypted object in PDF syntax, which goes through our own parser. Comparing
    // GetBytes on both sides makes it irrelevant whether a string was written as a literal or in
    // hexadecimal.
    auto theirs = ParseText(Qpdf("--show-object=" + std::to_string(t.info) +
                                 " --password=" + ShellQuote(password) + " " + ShellQuote(FFile)));
    ASSERT_TRUE(theirs && theirs->IsDict());
    const auto& theirDict = static_cast<const TgtPDDictionary&>(*theirs);
    for (const char* key : {"Title", "Keywords", "Author", "Creator", "Subject", "Producer",
                            "CreationDate", "Custom"}) {
      const auto* mine = ours->LookUpAs<TgtPDString>(key);
      const auto* expected = theirDict.LookUpAs<TgtPDString>(key);
      ASSERT_TRUE(mine && expected) << key;
      EXPECT_EQ(mine->GetBytes(), expected->GetBytes()) << key;
    }
    for (std::uint32_t number : {t.content, t.form}) {
      // Passing the number along matters: below AES-256 the key of a stream is derived from its
      // object number, so the right bytes under the wrong number would come out as noise.
      auto object = FPdf->Object(number, &decryptor);
      ASSERT_TRUE(object && object->IsStream()) << number;
      auto& stream = static_cast<TgtPDStream&>(*object);
      stream.Reset();
      const std::string expected =
          Qpdf("--show-object=" + std::to_string(number) + " --filtered-stream-data --password=" +
               ShellQuote(password) + " " + ShellQuote(FFile));
      // Without this check, a failed qpdf command and a stream that decrypts to nothing would
      // agree with each other.
      ASSERT_FALSE(expected.empty());
      EXPECT_EQ(stream.GetStream()->ReadAll(), expected) << "stream " << number;
    }
  }

  TempDir FDir;
  std::string FFile;
  std::unique_ptr<PdfFile> FPdf;
  // Kept beside the settings so that a test can read the same dictionary again with a different
  // trailer ID.
  std::unique_ptr<TgtPDDictionary> FEncrypt;
  // Tests build a new decryptor from these settings for each attempt, so the outcome of one
  // password cannot affect the next.
  TgtEncryptionSettings FSettings;
};

TEST_P(QpdfEncryptedFiles, ReadsTheEncryptionDictionary) {
  const QpdfCase& c = GetParam();
  // The owner password is used for the report, while the settings under test come from the
  // dictionary alone: no password has been checked at this point.
  const QpdfReport report = ShowEncryption(FFile, c.owner);
  EXPECT_EQ(FSettings.FLevel, c.level);
  EXPECT_EQ(FSettings.FAlgorithm, AlgorithmOf(c.level));
  EXPECT_EQ(FSettings.FStreamAlgorithm, AlgorithmOf(c.level));
  EXPECT_EQ(FSettings.FStringAlgorithm, AlgorithmOf(c.level));
  EXPECT_EQ(FSettings.FPermission, report.p);
  EXPECT_EQ(FSettings.FRevision, report.r);
  // Expected in bytes, not bits, and taken from the level: 5 for 40 bits and 16 for 128 bits.
  EXPECT_EQ(FSettings.FKeyLength, EncryptLength(c.level));
  EXPECT_EQ(FSettings.FEncryptMetadata, !ClearMetadata(c));
  const auto* ids = FPdf->Trailer().LookUpAs<TgtPDArray>("ID");
  ASSERT_TRUE(ids);
  // The settings keep the ID as it was written, here hexadecimal digits, with FFileIDIsHex telling
  // how to read it. That is why GetString is compared here and GetBytes in the literal case
  // further down.
  EXPECT_EQ(FSettings.FFileID, As<TgtPDString>(ids->Get(0))->GetString());
  EXPECT_TRUE(FSettings.FFileIDIsHex);
  EXPECT_EQ(FSettings.FOwnerPassword.front(), '<');
  // The stored "O" is hexadecimal text inside angle brackets. Taking size - 2 characters from
  // position 1 strips both: "<28BF>" has 6 characters and leaves "28BF".
  EXPECT_EQ(HexToBytes(FSettings.FOwnerPassword.substr(1, FSettings.FOwnerPassword.size() - 2)),
            FEncrypt->LookUpAs<TgtPDString>("O")->GetBytes());
}

TEST_P(QpdfEncryptedFiles, UserPasswordOpensWithThePermissionsOfP) {
  const QpdfCase& c = GetParam();
  TgtPDStandardDecryptor decryptor(FSettings);
  TgtEncryptionSettings output;
  ASSERT_TRUE(decryptor.CheckPassword(output, c.user));
  EXPECT_FALSE(decryptor.IsOwner());
  EXPECT_FALSE(output.FIsOwner);
  EXPECT_TRUE(output.FEnabled);
  EXPECT_EQ(output.FLevel, c.level);
  EXPECT_EQ(output.FUserPassword, c.user);
  // Someone who opens with the user password does not know the owner password, so the output
  // carries a new random one: the word, 14 digits of time and a number. Only its shape can be
  // tested.
  EXPECT_TRUE(std::regex_match(output.FOwnerPassword,
                               std::regex(OwnerPasswordWord() + "[0-9]{14}[0-9]+")))
      << "generated owner password has the wrong shape";
  const QpdfReport report = ShowEncryption(FFile, c.user);
  for (const auto& [member, name] : kQpdfNames) {
    const bool basic = member == AllowPrint || member == AllowCopy || member == AllowModify ||
                       member == AllowAnnotation;
    if (c.level == L::elRC4_40Bit && !basic) continue;  // qpdf maps these from other bits
    ASSERT_TRUE(report.allowed.count(name)) << name;
    // Both sides interpret the same "P", so this compares our meaning of each bit with qpdf's, not
    // just the number.
    EXPECT_EQ((output.FUserPermissions & member) != 0, report.allowed.at(name)) << name;
  }
  ExpectSameAsQpdf(decryptor, c.user);
}

TEST_P(QpdfEncryptedFiles, OwnerPasswordOpensWithEveryPermission) {
  const QpdfCase& c = GetParam();
  TgtPDStandardDecryptor decryptor(FSettings);
  TgtEncryptionSettings output;
  ASSERT_TRUE(decryptor.CheckPassword(output, c.owner));
  EXPECT_TRUE(decryptor.IsOwner());
  EXPECT_TRUE(output.FIsOwner);
  EXPECT_TRUE(output.FEnabled);
  EXPECT_EQ(output.FOwnerPassword, c.owner);
  if (c.level == L::elAES_256Bit) {
    // "O" does not hold the user password: the keys are kept for a save.
    ASSERT_TRUE(output.FKeptKeys);
    // 32 bytes are the 256-bit file key. With it and the stored entries a save can keep a user
    // password that nobody has typed in.
    EXPECT_EQ(output.FKeptKeys->fileKey.size(), 32u);
  } else {
    // The user password comes out of "O".
    EXPECT_EQ(output.FUserPassword, c.user);
  }
  // Holds whatever the options deny: the owner gets the full set, and "P" limits only the user.
  EXPECT_EQ(output.FUserPermissions, kAllPermissions);
  EXPECT_EQ(output.FLevel, c.level);
  ExpectSameAsQpdf(decryptor, c.owner);
}

TEST_P(QpdfEncryptedFiles, WrongPasswordsAreRefused) {
  const QpdfCase& c = GetParam();
  // Near misses rather than just a random word: one extra character after either password must be
  // enough to fail. For an empty user password the last candidate is a single space.
  for (const std::string& wrong :
       {std::string("wrong"), std::string(c.owner) + "x", std::string(c.user) + " "}) {
    TgtPDStandardDecryptor decryptor(FSettings);
    TgtEncryptionSettings output;
    EXPECT_FALSE(decryptor.CheckPassword(output, wrong)) << wrong;
    EXPECT_FALSE(output.FEnabled);
  }
  // For these cases the empty string is the correct user password, so the check below would fail
  // rightly.
  if (std::string(c.user).empty()) return;
  TgtPDStandardDecryptor decryptor(FSettings);
  TgtEncryptionSettings output;
  EXPECT_FALSE(decryptor.CheckPassword(output, ""));
}

// The first ID string gives the same key whether it was written as a 16-byte
// literal or as 32 hexadecimal digits.
TEST_P(QpdfEncryptedFiles, LiteralAndHexIDGiveTheSameKey) {
  const QpdfCase& c = GetParam();
  const auto* ids = FPdf->Trailer().LookUpAs<TgtPDArray>("ID");
  ASSERT_TRUE(ids);
  const std::string id = As<TgtPDString>(ids->Get(0))->GetBytes();
  ASSERT_EQ(id.size(), 16u);
  // The 16 ID bytes are arbitrary and may include parentheses or backslashes, which would break
  // the literal string without escaping.
  auto literal = ParseText("<< /ID [(" + EscapeLiteralString(id) + ") (" +
                           EscapeLiteralString(id) + ")] >>");
  ASSERT_TRUE(literal && literal->IsDict());
  // The same encryption dictionary is paired with a rewritten trailer, so the spelling of the ID
  // is the only thing that changes.
  const TgtEncryptionSettings settings =
      ReadEncryptionSettings(*FEncrypt, static_cast<TgtPDDictionary&>(*literal));
  EXPECT_FALSE(settings.FFileIDIsHex);
  EXPECT_EQ(settings.FFileID, id);
  TgtPDStandardDecryptor decryptor(settings);
  TgtEncryptionSettings output;
  EXPECT_TRUE(decryptor.CheckPassword(output, c.user));
  // A different ID cannot open the file, except at AES-256, whose keys do
  // not depend on it.
  if (c.level == L::elAES_256Bit) return;
  auto other = ParseText("<< /ID [<00112233445566778899AABBCCDDEEFF> <00>] >>");
  TgtPDStandardDecryptor wrongID(
      ReadEncryptionSettings(*FEncrypt, static_cast<TgtPDDictionary&>(*other)));
  // Up to AES-128 the first ID string is hashed into the file key. The correct user password
  // therefore yields another key, and the check against "U" fails.
  EXPECT_FALSE(wrongID.CheckPassword(output, c.user));
}

std::string FingerprintOf(const std::string& file, const std::string& password) {
  TgtPDDocument document;
  // The password has to be set before loading, since the document is opened with it.
  document.SetPassword(password);
  document.LoadDocument(file);
  return ProtectionFingerprint(*document.GetBaseDoc());
}

// The fingerprint outputs are checked against: a full save that keeps the
// protection gives the source's, at every level and whichever password
// opened it; another owner password, or none, gives another.
TEST_P(QpdfEncryptedFiles, TheFingerprintFollowsWhatOpensTheFile) {
  const QpdfCase& c = GetParam();
  const std::string source = FingerprintOf(FFile, c.user);
  // An empty fingerprint stands for an unprotected file, as the plain copy below shows. Without
  // this check the comparisons could pass on two empty strings.
  ASSERT_FALSE(source.empty());
  EXPECT_EQ(FingerprintOf(FFile, c.owner), source);

  const std::string resaved = (FDir.Path() / "resaved.pdf").string();
  {
    TgtPDDocument document;
    document.SetPassword(c.owner);
    document.LoadDocument(FFile);
    TgtPDSaveFlags flags;
    flags.Full = true;
    document.SaveDocument(resaved, flags);
  }
  // The save was made with the owner password and is opened here with the user password, so both
  // must still work on the new file.
  EXPECT_EQ(FingerprintOf(resaved, c.user), source);

  const std::string plain = (FDir.Path() / "plain.pdf").string();
  const std::string other = (FDir.Path() / "other.pdf").string();
  // The detour through a decrypted copy lets qpdf encrypt the same content again with the same
  // user password, key size and options. Of these inputs only the owner password differs, by an
  // added "2".
  ASSERT_EQ(RunCommand("qpdf --decrypt --password=" + ShellQuote(c.owner) + " " +
                       ShellQuote(FFile) + " " + ShellQuote(plain))
                .exitCode,
            0);
  ASSERT_EQ(RunCommand("qpdf --allow-weak-crypto --encrypt " + ShellQuote(c.user) + " " +
                       ShellQuote(std::string(c.owner) + "2") + " " + c.bits + " " + c.options +
                       " -- " + ShellQuote(plain) + " " + ShellQuote(other))
                .exitCode,
            0);
  // No protection gives an empty string rather than an error.
  EXPECT_TRUE(FingerprintOf(plain, "").empty());
  EXPECT_NE(FingerprintOf(other, c.user), source);
}

// Runs every test of the fixture once per row, and the row's name ends the test name, as in
// "rc4_40_user".
INSTANTIATE_TEST_SUITE_P(Levels, QpdfEncryptedFiles, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rotulix::pdf
