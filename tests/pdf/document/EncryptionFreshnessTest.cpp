// What makes two protected saves of one document different: a fresh AES
// vector for every string and stream, a fresh second ID string (and for a
// new file a fresh ID altogether), so the same plaintext never gives the
// same cipher text twice.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "pdf/bytes/MemoryStream.h"
#include "pdf/core/PDString.h"
#include "pdf/document/PDDocument.h"
#include "tests/pdf/document/DocumentFixtures.h"
#include "tests/support/OutsideJudges.h"
#include "tests/support/TempFiles.h"

namespace rotulix::pdf {
namespace {

using test::RunCommand;
using test::ShellQuote;

// The encrypted pieces of a file we wrote: hexadecimal strings and stream
// data of every object except the encryption dictionary (the trailer, with
// the ID, is not an object).
std::vector<std::string> CipherPieces(const std::string& bytes) {
  std::vector<std::string> pieces;
  static const std::regex object("[0-9]+ 0 obj\r\n([\\s\\S]*?)\r\nendobj\r\n");
  static const std::regex hex("<([0-9A-F]+)>");
  for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), object);
       it != std::sregex_iterator(); ++it) {
    std::string body = (*it)[1].str();
    if (body.find("/Filter /Standard") != std::string::npos) continue;
    const std::size_t stream = body.find("\r\nstream\r\n");
    if (stream != std::string::npos) {
      const std::size_t start = stream + 10;
      const std::size_t end = body.rfind("\r\nendstream");
      if (end != std::string::npos && end > start)
        pieces.push_back(body.substr(start, end - start));
      body.resize(stream);
    }
    for (auto h = std::sregex_iterator(body.begin(), body.end(), hex); h != std::sregex_iterator();
         ++h) {
      pieces.push_back(HexToBytes((*h)[1].str()));
    }
  }
  return pieces;
}

// Every whole 16-byte block of every piece.
std::set<std::string> Blocks(const std::vector<std::string>& pieces) {
  std::set<std::string> blocks;
  for (const std::string& piece : pieces) {
    for (std::size_t at = 0; at + 16 <= piece.size(); at += 16) blocks.insert(piece.substr(at, 16));
  }
  return blocks;
}

void ExpectNothingShared(const std::string& first, const std::string& second,
                         std::size_t minimumPieces) {
  const auto a = CipherPieces(first);
  const auto b = CipherPieces(second);
  ASSERT_GE(a.size(), minimumPieces);
  ASSERT_EQ(a.size(), b.size());
  std::size_t shared = 0;
  const auto blocksOfB = Blocks(b);
  for (const std::string& block : Blocks(a)) shared += blocksOfB.count(block);
  EXPECT_EQ(shared, 0u);
}

// The two strings of a file's ID, as qpdf reads them.
std::pair<std::string, std::string> IDOf(const std::string& path, const std::string& password) {
  return test::TrailerID(path, password);
}

TgtPDPermissions Protection(std::uint8_t level) {
  TgtPDPermissions wanted;
  wanted.Enable = true;
  wanted.Level = level;
  wanted.UserPassword = "aluno";
  wanted.OwnerPassword = "professora";
  return wanted;
}

const char* kInputID = "00112233445566778899aabbccddeeff";

// A loaded file keeps the first ID string (its keys at RC4 and AES-128 are
// bound to it) and gets a new second one; AES still differs every time.
TEST(EncryptionFreshnessTest, TwoSavesOfALoadedFileShareNoCipherText) {
  test::TempDir dir;
  test::PdfBuilder pdf = test::MarkedDocument(2);
  pdf.SetTrailerExtra("/Info 8 0 R /ID [<" + std::string(kInputID) + "> <" + kInputID + ">]");
  const auto input = dir.Write("in.pdf", pdf.Build());
  for (std::uint8_t level : {2, 3}) {
    SCOPED_TRACE(int(level));
    std::string saved[2];
    for (int i = 0; i < 2; ++i) {
      TgtPDDocument doc;
      doc.LoadDocument(input);
      doc.Authorize(Protection(level), "");
      const auto output = dir.Path() / ("out" + std::to_string(i) + ".pdf");
      doc.SaveDocument(output, TgtPDSaveFlags{});
      saved[i] = test::ReadFile(output);
      EXPECT_NE(test::TextOf(output.string(), "aluno").find(test::PageText(2)), std::string::npos);
      const auto [permanent, instance] = IDOf(output.string(), "aluno");
      EXPECT_EQ(permanent, kInputID);
      EXPECT_EQ(instance.size(), 32u);
      EXPECT_NE(instance, kInputID);
    }
    ExpectNothingShared(saved[0], saved[1], 4);  // two pages, title, producer
    EXPECT_NE(IDOf((dir.Path() / "out0.pdf").string(), "aluno").second,
              IDOf((dir.Path() / "out1.pdf").string(), "aluno").second);
  }
}

// A new file's ID is random: even RC4, which has no vector, then encrypts
// with other keys each time.
TEST(EncryptionFreshnessTest, NewFilesGetARandomID) {
  test::TempDir dir;
  for (std::uint8_t level : {0, 1, 2, 3}) {
    SCOPED_TRACE(int(level));
    std::string saved[2];
    std::string ids[2];
    for (int i = 0; i < 2; ++i) {
      TgtPDDocument doc;
      doc.NewDocument(TgtPDRect(0, 0, 595, 842));
      doc.Authorize(Protection(level), "");
      const auto output = dir.Path() / ("new" + std::to_string(i) + ".pdf");
      doc.SaveDocument(output, TgtPDSaveFlags{});
      saved[i] = test::ReadFile(output);
      EXPECT_TRUE(test::QpdfAccepts(output.string(), "aluno"));
      const auto [permanent, instance] = IDOf(output.string(), "aluno");
      EXPECT_EQ(permanent.size(), 32u);
      EXPECT_EQ(permanent, instance);
      ids[i] = permanent;
    }
    EXPECT_NE(ids[0], ids[1]);
    ExpectNothingShared(saved[0], saved[1], 1);  // the producer
  }
}

// A protected input saved twice with the protection it came with: at
// AES-256 opened by its owner the file key is kept, yet nothing repeats.
TEST(EncryptionFreshnessTest, TwoResavesOfAProtectedFileShareNoCipherText) {
  test::TempDir dir;
  const auto plain = dir.Write("plain.pdf", test::MarkedDocument(2).Build());
  for (const char* options : {"128 --use-aes=y", "256"}) {
    SCOPED_TRACE(options);
    const auto input = dir.Path() / "protected.pdf";
    ASSERT_EQ(RunCommand(std::string("qpdf --encrypt aluno professora ") + options + " -- " +
                         ShellQuote(plain.string()) + " " + ShellQuote(input.string()))
                  .exitCode,
              0);
    std::string saved[2];
    for (int i = 0; i < 2; ++i) {
      TgtPDDocument doc;
      doc.SetPassword("professora");
      doc.LoadDocument(input);
      const auto output = dir.Path() / ("resaved" + std::to_string(i) + ".pdf");
      doc.SaveDocument(output, TgtPDSaveFlags{});
      saved[i] = test::ReadFile(output);
      EXPECT_TRUE(test::QpdfAccepts(output.string(), "aluno"));
      EXPECT_TRUE(test::QpdfAccepts(output.string(), "professora"));
    }
    ExpectNothingShared(saved[0], saved[1], 4);
  }
}

}  // namespace
}  // namespace rotulix::pdf
