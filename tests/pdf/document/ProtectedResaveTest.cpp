// Protected files from qpdf at every level it writes, opened by their user
// and by their owner, saved again, and read back by qpdf and pdftotext with
// the same passwords: the output keeps the level, the text and the metadata.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "pdf/bytes/PDExceptions.h"
#include "pdf/document/PDDocument.h"
#include "tests/pdf/document/DocumentFixtures.h"
#include "tests/support/OutsideJudges.h"
#include "tests/support/TempFiles.h"

namespace rotulix::pdf {
namespace {

using L = TgtPDFEncryptionLevel;
using test::RunCommand;
using test::ShellQuote;

const char* kMetadata =
    "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?><x:xmpmeta xmlns:x='adobe:ns:meta/'>"
    "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'/></x:xmpmeta>"
    "<?xpacket end='w'?>";

// Two marked pages, an information dictionary and an XMP metadata stream.
std::string SourcePdf() {
  test::PdfBuilder pdf = test::MarkedDocument(2);
  pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R /Metadata 10 0 R >>");
  pdf.AddStream(10, "/Type /Metadata /Subtype /XML", kMetadata);
  return pdf.Build();
}

struct LevelCase {
  const char* name;
  const char* qpdfOptions;  // key length and options after the passwords
  L level;                  // what we read it as, and write it back as
};

const LevelCase kLevels[] = {
    {"rc4_40", "40", L::elRC4_40Bit},
    {"rc4_128", "128", L::elRC4_128Bit},
    {"aes_128", "128 --use-aes=y", L::elAES_128Bit},
    {"aes_256", "256", L::elAES_256Bit},
    {"aes_256_r5", "256 --force-R5", L::elAES_256Bit},
    {"aes_256_clear_metadata", "256 --cleartext-metadata", L::elAES_256Bit},
};

struct ResaveCase {
  LevelCase level;
  bool emptyUser;
  bool openAsOwner;
  bool incremental;
};

std::string CaseName(const ::testing::TestParamInfo<ResaveCase>& info) {
  const ResaveCase& c = info.param;
  return std::string(c.level.name) + (c.emptyUser ? "_empty_user" : "_user") +
         (c.openAsOwner ? "_by_owner" : "_by_user") + (c.incremental ? "_update" : "_full");
}

std::vector<ResaveCase> AllCases() {
  std::vector<ResaveCase> cases;
  for (const LevelCase& level : kLevels) {
    for (bool emptyUser : {true, false}) {
      for (bool owner : {false, true}) {
        for (bool incremental : {false, true})
          cases.push_back({level, emptyUser, owner, incremental});
      }
    }
  }
  return cases;
}

// The decoded metadata stream of a file whose catalog is object 1.
std::string QpdfMetadata(const std::string& file, const std::string& password) {
  const std::string pw = test::PasswordOption("--password=", password);
  const std::string catalog =
      RunCommand("qpdf --show-object=1 " + pw + ShellQuote(file) + " 2>/dev/null").output;
  std::smatch match;
  if (!std::regex_search(catalog, match, std::regex("/Metadata ([0-9]+) 0 R"))) return "";
  return RunCommand("qpdf --show-object=" + match[1].str() + " --filtered-stream-data " + pw +
                    ShellQuote(file) + " 2>/dev/null")
      .output;
}

class ProtectedResave : public ::testing::TestWithParam<ResaveCase> {};

TEST_P(ProtectedResave, OutputKeepsLevelTextAndPasswords) {
  const ResaveCase& c = GetParam();
  test::TempDir dir;
  const std::string user = c.emptyUser ? "" : "aluno 1";
  const std::string owner = "professora 2";
  const auto plain = dir.Write("plain.pdf", SourcePdf());
  const auto input = dir.Path() / "protected.pdf";
  ASSERT_EQ(RunCommand("qpdf --allow-weak-crypto --encrypt " + ShellQuote(user) + " " +
                       ShellQuote(owner) + " " + c.level.qpdfOptions + " -- " +
                       ShellQuote(plain.string()) + " " + ShellQuote(input.string()))
                .exitCode,
            0);

  const std::string opening = c.openAsOwner ? owner : user;
  TgtPDDocument doc;
  doc.SetPassword(opening);
  doc.LoadDocument(input);
  ASSERT_EQ(doc.GetEncryptionLevel(), c.level.level);
  EXPECT_EQ(doc.GetBaseDoc()->GetIsOwner(), c.openAsOwner || owner == user);
  const std::string protection = test::QpdfProtection(input.string(), opening);
  ASSERT_NE(protection.find("R = "), std::string::npos) << protection;
  ASSERT_NE(protection.find("P = "), std::string::npos) << protection;

  const auto output = dir.Path() / "resaved.pdf";
  TgtPDSaveFlags flags;
  flags.Incremental = c.incremental;
  flags.Full = !c.incremental;
  doc.SaveDocument(output, flags);
  const std::string out = output.string();

  // Whichever password opened it, the output keeps the file's protection:
  // both passwords, the revision, the version and the permissions.
  for (const std::string& password : {user, owner}) {
    SCOPED_TRACE(password);
    EXPECT_TRUE(test::QpdfAccepts(out, password));
    EXPECT_EQ(test::QpdfProtection(out, password), protection);
    // pdftotext takes an owner password only as such.
    const bool isOwner = password != user;
    const std::string text =
        RunCommand("pdftotext -q " + test::PasswordOption(isOwner ? "-opw " : "-upw ", password) +
                   ShellQuote(out) + " - 2>/dev/null")
            .output;
    EXPECT_LT(text.find(test::PageText(1)), text.find(test::PageText(2))) << text;
    EXPECT_NE(text.find(test::PageText(2)), std::string::npos) << text;
    EXPECT_EQ(QpdfMetadata(out, password), kMetadata);
  }
  if (!user.empty()) {
    EXPECT_FALSE(test::QpdfAccepts(out, "not the password"));
  }

  // And we read our own output at the same level.
  TgtPDDocument again;
  again.SetPassword(user);
  again.LoadDocument(output);
  EXPECT_EQ(again.GetEncryptionLevel(), c.level.level);
  EXPECT_EQ(again.GetPageCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(Levels, ProtectedResave, ::testing::ValuesIn(AllCases()), CaseName);

}  // namespace
}  // namespace rotulix::pdf
