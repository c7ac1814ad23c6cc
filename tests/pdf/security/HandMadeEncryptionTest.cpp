// Protected files built here byte by byte, with the keys computed in the
// test from the published algorithms: RC4 key lengths other than 40 and 128
// bits, dictionaries with entries left out, an encryption dictionary written
// directly in the trailer, and dictionaries that must be refused.
#include <gtest/gtest.h>

#include <regex>

#include "pdf/bytes/PDExceptions.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDString.h"
#include "pdf/document/PDDocument.h"
#include "pdf/security/MD5.h"
#include "pdf/security/RC4.h"
#include "tests/support/CliRun.h"
#include "tests/support/OutsideJudges.h"
#include "tests/support/PdfBuilder.h"
#include "tests/support/TempFiles.h"

namespace rotulix::pdf {
namespace {

using rotulix::test::RunCommand;
using rotulix::test::ShellQuote;

// The explicit length is needed because the string contains zero bytes, the first at index 9,
// where a plain literal would end.
const std::string kPadding(
    "\x28\xBF\x4E\x5E\x4E\x75\x8A\x41\x64\x00\x4E\x56\xFF\xFA\x01\x08"
    "\x2E\x2E\x00\xB6\xD0\x68\x3E\x80\x2F\x0C\xA9\xFE\x64\x53\x69\x7A",
    32);
// The same bytes are hashed into the file key and written as ID in the trailer. If the two
// differed, no password would open the fixture.
const std::string kFileID = "Rotulix-fixture!";  // 16 bytes
// The value works out to -3884. It enters the key as four bytes and the dictionary as a signed
// decimal, and both must describe the same bits.
const std::int32_t kP = -3904 | 4 | 16;          // print and copy
const std::string kPageText = "Hand made secret page";

// The result has 32 bytes for a password of any length: "aluno" takes the first 27 padding bytes,
// an empty password gives the padding itself, and a password beyond 32 bytes is cut.
std::string Pad(const std::string& password) {
  return (password + kPadding).substr(0, 32);
}

// The key is taken by value, so the caller's key stays unchanged for the next round.
std::string XorEach(std::string key, int value) {
  for (char& c : key) c = static_cast<char>(c ^ value);
  return key;
}

// The lowest byte comes first: object 5 in three bytes is 05 00 00. At most four bytes may be
// asked for, since a larger shift would exceed the 32-bit value.
std::string LittleEndian(std::uint32_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
  return out;
}

// The RC4 side of the standard security handler, revisions 2 and 3,
// written out once more as the oracle for the fixtures.
struct RC4Keys {
  // The order of the steps is fixed. The owner entry comes first because it is hashed into the
  // file key, and the user entry comes last because it is encrypted with that key. The user
  // password thus enters both directly and through the owner entry, the owner password through the
  // owner entry alone.
  RC4Keys(int revision, std::size_t n, const std::string& user, const std::string& owner,
          bool metadataFlagInKey)
      : revision(revision), n(n) {
    // The owner key's 50 rounds hash the key length, as poppler and qpdf
    // do (the standard's words say all 16 bytes; both are read).
    std::string digest = MD5(Pad(owner));
    // Revision 2 uses the first digest as it is. Later revisions hash it 50 more times, each time
    // only its first n bytes, so a 56-bit key feeds 7 bytes into each round.
    if (revision >= 3) {
      for (int i = 0; i < 50; ++i) digest = MD5(digest.substr(0, n));
    }
    const std::string ownerKey = digest.substr(0, n);
    o = RC4(ownerKey, Pad(user));
    if (revision >= 3) {
      // Together with the pass above, which uses the unchanged key, this makes 20 encryptions.
      // Starting at 0 would repeat that pass and undo it.
      for (int i = 1; i <= 19; ++i) o = RC4(XorEach(ownerKey, i), o);
    }
    // The order of the parts matters to the hash: padded password, owner entry, permissions with
    // the low byte first, file identifier.
    std::string input = Pad(user) + o + LittleEndian(static_cast<std::uint32_t>(kP), 4) + kFileID;
    // The callers here all pass false, also for the fixture whose dictionary says EncryptMetadata
    // false, since at revision 3 the flag has no part in the key.
    if (metadataFlagInKey) input += "\xFF\xFF\xFF\xFF";
    digest = MD5(input);
    if (revision >= 3) {
      for (int i = 0; i < 50; ++i) digest = MD5(digest.substr(0, n));
    }
    fileKey = digest.substr(0, n);
    if (revision == 2) {
      // Revision 2 encrypts the 32 padding bytes directly, so the entry has its full length at
      // once.
      u = RC4(fileKey, kPadding);
    } else {
      u = MD5(kPadding + kFileID);
      // Round 0 leaves the key as it is, so this single loop makes the same 20 passes that the
      // owner entry needs.
      for (int i = 0; i <= 19; ++i) u = RC4(XorEach(fileKey, i), u);
      // The digest has only 16 bytes, and the entry is stored with 32; zeros fill the rest.
      u += std::string(16, '\0');
    }
  }

  // Each object has its own key, made from the file key, three bytes of object number and two of
  // generation, which is 0 throughout. The key is five bytes longer than the file key but at most
  // 16: a 7-byte file key gives 12 bytes, a 12-byte one gives 16 and not 17.
  std::string Encrypt(const std::string& data, std::uint32_t object) const {
    const std::string key = MD5(fileKey + LittleEndian(object, 3) + LittleEndian(0, 2))
                                .substr(0, std::min<std::size_t>(n + 5, 16));
    return RC4(key, data);
  }

  int revision;
  std::size_t n;
  std::string o, u, fileKey;
};

// Hexadecimal form avoids escaping: encrypted bytes may happen to be brackets or backslashes,
// which would break a literal string.
std::string Hex(const std::string& bytes) {
  return "<" + BytesToHex(bytes) + ">";
}

// One page whose content (object 5) and title (object 6) are encrypted;
// the encryption dictionary is object 7 or, when direct, in the trailer.
std::string ProtectedPdf(const RC4Keys& keys, const std::string& encryptEntries, bool direct) {
  const std::string content = "BT /F1 18 Tf 72 700 Td (" + kPageText + ") Tj ET";
  // The entries of this dictionary stay unencrypted, since a reader needs them to compute the key
  // in the first place.
  const std::string encrypt = "<< /Filter /Standard " + encryptEntries + " /O " + Hex(keys.o) +
                              " /U " + Hex(keys.u) + " /P " + std::to_string(kP) + " >>";
  test::PdfBuilder pdf;
  pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  pdf.Add(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
  pdf.Add(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  pdf.Add(4,
          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << "
          "/F1 3 0 R >> >> /Contents 5 0 R >>");
  // The number passed to Encrypt must be the number the object is stored under, here and for the
  // title in object 6. A mismatch produces a different key and unreadable data.
  pdf.AddStream(5, "", keys.Encrypt(content, 5));
  pdf.Add(6, "<< /Title " + Hex(keys.Encrypt("Prova secreta", 6)) + " >>");
  if (!direct) pdf.Add(7, encrypt);
  // The trailer is plain text, so the identifier is written as it is. Both halves are the same, as
  // in a file that was not updated since it was made.
  pdf.SetTrailerExtra("/Info 6 0 R /Encrypt " + (direct ? encrypt : std::string("7 0 R")) +
                      " /ID [" + Hex(kFileID) + " " + Hex(kFileID) + "]");
  return pdf.Build();
}

// revision and keyBytes steer the key computation, while entries is what the file declares. The
// two must agree by hand: Length 56 goes with 7 bytes, Length 96 with 12. When entries has no
// Length, keyBytes has to be the 5 bytes of the default.
struct FixtureCase {
  const char* name;
  int revision;
  std::size_t keyBytes;
  const char* entries;  // V, R, Length, ...
  bool direct;
  const char* described;  // rotulix-cli info
};

const FixtureCase kFixtures[] = {
    {"rc4_56", 3, 7, "/V 2 /R 3 /Length 56", false, "RC4 56-bit (R3)"},
    {"rc4_96", 3, 12, "/V 2 /R 3 /Length 96", false, "RC4 96-bit (R3)"},
    {"rc4_48", 3, 6, "/V 2 /R 3 /Length 48", false, "RC4 48-bit (R3)"},
    // Without Length the key has 40 bits, also under revision 3.
    {"r3_without_length", 3, 5, "/V 2 /R 3", false, "RC4 40-bit (R3)"},
    // Revision 3 has no unencrypted metadata: the flag changes nothing.
    {"r3_encrypt_metadata_false", 3, 16, "/V 2 /R 3 /Length 128 /EncryptMetadata false", false,
     "RC4 128-bit (R3)"},
    {"direct_dictionary", 3, 16, "/V 2 /R 3 /Length 128", true, "RC4 128-bit (R3)"},
    {"direct_dictionary_40", 2, 5, "/V 1 /R 2", true, "RC4 40-bit (R2)"},
};

using test::Cli;

class HandMadeFixtures : public ::testing::TestWithParam<FixtureCase> {};

// Outside tools judge the fixture first, so an error in the key computation above stops the test
// before the library is blamed. Only then is the file described, loaded and saved again, once with
// the user password and once with the owner password.
TEST_P(HandMadeFixtures, OpenDescribeAndResave) {
  const FixtureCase& c = GetParam();
  test::TempDir dir;
  const RC4Keys keys(c.revision, c.keyBytes, "aluno", "diretora", false);
  const auto input = dir.Write("fixture.pdf", ProtectedPdf(keys, c.entries, c.direct));
  // The fixture is what poppler (and, but for a missing Length, which it
  // does not default to 40 bits, qpdf) expects too.
  const std::string entries = c.entries;
  // Of the fixtures listed, only the one with V 2 and no Length skips the qpdf checks.
  if (entries.find("/V 2") == std::string::npos || entries.find("/Length") != std::string::npos) {
    ASSERT_TRUE(test::QpdfAccepts(input.string(), "aluno"));
    ASSERT_TRUE(test::QpdfAccepts(input.string(), "diretora"));
  }
  ASSERT_NE(test::TextOf(input.string(), "aluno").find(kPageText), std::string::npos);

  for (const std::string password : {"aluno", "diretora"}) {
    SCOPED_TRACE(password);
    const auto info =
        Cli("info " + ShellQuote(input.string()) + test::PasswordFileOption(password, dir), dir);
    ASSERT_EQ(info.exitCode, 0) << info.err;
    EXPECT_NE(info.out.find(std::string("Encryption:  ") + c.described + "\n"), std::string::npos)
        << info.out;
    // This is expected for each fixture, including the one with EncryptMetadata false.
    EXPECT_NE(info.out.find("Metadata:    encrypted"), std::string::npos) << info.out;

    TgtPDDocument doc;
    // The password has to be set before loading, because decryption needs it while the file is
    // being read.
    doc.SetPassword(password);
    doc.LoadDocument(input);
    const auto* title = As<TgtPDString>(doc.GetBaseDoc()->GetDocInfo()->LookUp("Title"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->GetBytes(), "Prova secreta");
    const auto output = dir.Path() / "resaved.pdf";
    doc.SaveDocument(output, TgtPDSaveFlags{});
    // The user password is tested in both rounds: opening with the owner password must not cost
    // the output its user password.
    EXPECT_TRUE(test::QpdfAccepts(output.string(), "aluno"));
    // Without this check, a copy saved with no encryption at all could pass unnoticed.
    EXPECT_FALSE(test::QpdfAccepts(output.string()));
    EXPECT_NE(test::TextOf(output.string(), "aluno").find(kPageText), std::string::npos);
    // The output's dictionary is an indirect object, whatever the input had.
    const std::string trailer =
        RunCommand("qpdf --show-object=trailer --password=aluno " + ShellQuote(output.string()))
            .output;
    EXPECT_TRUE(std::regex_search(trailer, std::regex("/Encrypt [0-9]+ 0 R"))) << trailer;
  }
}

// The names become part of the test names, so they must be unique and consist of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Fixtures, HandMadeFixtures, ::testing::ValuesIn(kFixtures),
                         [](const auto& info) { return std::string(info.param.name); });

// An update of a file whose dictionary is direct repeats it in the new
// trailer, so the appended section is protected like the rest.
TEST(HandMadeFixtureTest, UpdateOfDirectDictionaryStaysReadable) {
  test::TempDir dir;
  const RC4Keys keys(3, 16, "aluno", "diretora", false);
  const auto input = dir.Write("direct.pdf", ProtectedPdf(keys, "/V 2 /R 3 /Length 128", true));
  TgtPDDocument doc;
  doc.SetPassword("aluno");
  doc.LoadDocument(input);
  const auto output = dir.Path() / "updated.pdf";
  TgtPDSaveFlags flags;
  flags.Incremental = true;
  doc.SaveDocument(output, flags);
  EXPECT_TRUE(test::QpdfAccepts(output.string(), "aluno"));
  // Object 6 holds the title. Reading it as plain text after the update shows that qpdf still
  // derives the right key for it from the new trailer.
  const std::string info =
      RunCommand("qpdf --show-object=6 --password=aluno " + ShellQuote(output.string())).output;
  EXPECT_NE(info.find("Prova secreta"), std::string::npos) << info;
}

// The bodies are kept minimal so that one defect decides the message. Where two entries are
// damaged, as in the case with short O and U, the message names O, the one checked first. Object 9
// in the dangling case is not added to any of these files.
struct RefusalCase {
  const char* name;
  const char* trailerEncrypt;  // the trailer's Encrypt value
  // With nullptr no object 7 is written. The array case still expects a complaint about the array,
  // so the kind of value is judged without following the reference inside.
  const char* object7;         // body of object 7, or nullptr
  const char* message;
};

// Every refusal comes before a password is tried, so O and U hold nothing.
const RefusalCase kRefusals[] = {
    {"integer", "5", nullptr, "Unsupported encryption: /Encrypt is an integer, not a dictionary"},
    {"array", "[7 0 R]", nullptr, "Unsupported encryption: /Encrypt is an array, not a dictionary"},
    {"string", "(secret)", nullptr,
     "Unsupported encryption: /Encrypt is a string, not a dictionary"},
    {"dangling", "9 0 R", nullptr, "Unsupported encryption: /Encrypt refers to no object"},
    {"indirect_integer", "7 0 R", "42",
     "Unsupported encryption: /Encrypt is an integer, not a dictionary"},
    {"bogus_filter", "7 0 R", "<< /Filter /Bogus /V 2 /R 3 /P -4 /O (o) /U (u) >>",
     "Unsupported encryption: /Filter /Bogus"},
    {"no_filter", "7 0 R", "<< /V 2 /R 3 /P -4 /O (o) /U (u) >>",
     "Unsupported encryption: /Filter missing"},
    {"v3", "7 0 R", "<< /Filter /Standard /V 3 /R 3 /P -4 /O (o) /U (u) >>",
     "Unsupported encryption: /V 3"},
    {"no_v", "7 0 R", "<< /Filter /Standard /R 3 /P -4 /O (o) /U (u) >>",
     "Unsupported encryption: /V missing"},
    {"r7", "7 0 R", "<< /Filter /Standard /V 5 /R 7 /P -4 /O (o) /U (u) >>",
     "Unsupported encryption: /R 7"},
    {"r5_with_v2", "7 0 R", "<< /Filter /Standard /V 2 /R 5 /P -4 /O (o) /U (u) >>",
     "Unsupported encryption: /R 5 with /V 2"},
    {"length_132", "7 0 R", "<< /Filter /Standard /V 2 /R 3 /Length 132 /P -4 /O (o) /U (u) >>",
     "Unsupported encryption: /Length 132"},
    {"length_44", "7 0 R", "<< /Filter /Standard /V 2 /R 3 /Length 44 /P -4 /O (o) /U (u) >>",
     "Unsupported encryption: /Length 44"},
    {"unknown_method", "7 0 R",
     "<< /Filter /Standard /V 4 /R 4 /CF << /StdCF << /CFM /Foo >> >> /StmF /StdCF /StrF /StdCF"
     " /P -4 /O (o) /U (u) >>",
     "Unsupported encryption: crypt filter method /Foo with /V 4"},
    {"undefined_filter", "7 0 R",
     "<< /Filter /Standard /V 4 /R 4 /CF << /StdCF << /CFM /AESV2 >> >> /StmF /Other"
     " /StrF /StdCF /P -4 /O (o) /U (u) >>",
     "Unsupported encryption: crypt filter /Other is not defined"},
    {"no_o", "7 0 R", "<< /Filter /Standard /V 2 /R 3 /P -4 /U (u) >>",
     "Encrypted PDF: missing or damaged password entry /O"},
    {"no_u", "7 0 R", "<< /Filter /Standard /V 1 /R 2 /P -4 /O (o) >>",
     "Encrypted PDF: missing or damaged password entry /U"},
    {"aes256_short_u", "7 0 R",
     "<< /Filter /Standard /V 5 /R 6 /CF << /StdCF << /CFM /AESV3 >> >> /StmF /StdCF /StrF /StdCF"
     " /P -4 /O <00> /U <00> >>",
     "Encrypted PDF: missing or damaged password entry /O"},
};

TEST(EncryptionRefusalTest, EachDictionaryIsRefusedByName) {
  test::TempDir dir;
  for (const RefusalCase& c : kRefusals) {
    SCOPED_TRACE(c.name);
    test::PdfBuilder pdf;
    pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.Add(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    if (c.object7) pdf.Add(7, c.object7);
    // The Encrypt value is inserted as raw text, which lets a case put a number, an array, a
    // string or a reference there.
    pdf.SetTrailerExtra(std::string("/Encrypt ") + c.trailerEncrypt + " /ID [<00> <00>]");
    const auto input = dir.Write(std::string(c.name) + ".pdf", pdf.Build());
    TgtPDDocument doc;
    doc.SetPassword("anything");
    try {
      doc.LoadDocument(input);
      // Reached only if loading succeeds; without it a file wrongly accepted would go unreported.
      ADD_FAILURE() << "loaded";
    } catch (const ExPDFError& error) {
      // The library's message must match in full, whereas the command line below only has to
      // contain it among its error output.
      EXPECT_EQ(std::string(error.what()), c.message);
    }
    // The command line writes nothing and says why.
    const auto output = dir.Path() / (std::string(c.name) + "-out.pdf");
    const auto result =
        Cli("resave " + ShellQuote(input.string()) + " " + ShellQuote(output.string()) +
                test::PasswordFileOption("anything", dir),
            dir);
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    // The refusal must come before the output file is created, so not even an empty one may
    // remain.
    EXPECT_FALSE(std::filesystem::exists(output));
  }
}

TEST(EncryptionRefusalTest, AWrongPasswordIsCalledSoAndNoneAsksForOne) {
  test::TempDir dir;
  const RC4Keys keys(3, 7, "aluno", "diretora", false);
  const auto input = dir.Write("rc4.pdf", ProtectedPdf(keys, "/V 2 /R 3 /Length 56", false));
  // The candidates are no password, a user password one letter short and an owner password with a
  // trailing space. The last shows that passwords are neither trimmed nor compared by prefix. An
  // empty password gets its own message, because it is treated as none having been given.
  for (const std::string wrong : {"", "alun", "diretora "}) {
    TgtPDDocument doc;
    doc.SetPassword(wrong);
    try {
      doc.LoadDocument(input);
      ADD_FAILURE() << "opened with " << wrong;
    } catch (const ExPDFError& error) {
      EXPECT_STREQ(error.what(), wrong.empty() ? "Encrypted PDF: Password required for loading"
                                               : "Encrypted PDF: wrong password");
    }
  }
}

// "Perms" seals "P" at AES-256: a file whose "P" was raised afterwards is
// refused, not opened with the raised permissions.
TEST(EncryptionRefusalTest, AES256FileWithChangedPIsRefused) {
  test::TempDir dir;
  test::PdfBuilder plain;
  plain.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  plain.Add(2, "<< /Type /Pages /Kids [] /Count 0 >>");
  const auto source = dir.Write("plain.pdf", plain.Build());
  const auto protectedFile = dir.Path() / "aes256.pdf";
  ASSERT_EQ(RunCommand("qpdf --encrypt u o 256 --print=none -- " + ShellQuote(source.string()) +
                       " " + ShellQuote(protectedFile.string()))
                .exitCode,
            0);
  std::string bytes = test::ReadFile(protectedFile);
  std::smatch match;
  // The search works on the raw bytes, as the permissions stand unencrypted in the file. The match
  // refers into this string, so the string must not change until the match has been used.
  ASSERT_TRUE(std::regex_search(bytes, match, std::regex("/P -([0-9]+)")));
  // Same number of digits, print bit set: the offsets stay right.
  const std::string raised = std::to_string(std::stol(match[1].str()) - 4);
  // A number such as 1000 would shrink to 996 and shift the bytes after it, so the test stops in
  // that case.
  ASSERT_EQ(raised.size(), match[1].length());
  // Group 1 starts after the minus sign, so only the digits are replaced.
  bytes.replace(static_cast<std::size_t>(match.position(1)), raised.size(), raised);
  const auto tampered = dir.Write("tampered.pdf", bytes);
  for (const std::string password : {"u", "o"}) {
    TgtPDDocument good;
    good.SetPassword(password);
    // The unchanged file must open with the same password, which ties the refusal below to the
    // altered number alone.
    EXPECT_NO_THROW(good.LoadDocument(protectedFile));
    TgtPDDocument doc;
    doc.SetPassword(password);
    try {
      doc.LoadDocument(tampered);
      ADD_FAILURE() << "opened";
    } catch (const ExUnsupportedEncryption& error) {
      EXPECT_STREQ(error.what(), "Unsupported encryption: /Perms does not match /P");
    }
  }
}

}  // namespace
}  // namespace rotulix::pdf
