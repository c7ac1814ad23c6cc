// Protecting a document on save, reading permissions back, and the small
// document-level entry points around saving.
#include <gtest/gtest.h>

#include "pdf/bytes/MemoryStream.h"
#include "pdf/bytes/PDExceptions.h"
#include "pdf/document/PDDocument.h"
#include "tests/pdf/document/DocumentFixtures.h"
#include "tests/support/TempFiles.h"

namespace rotulix::pdf {
namespace {

using test::RunCommand;
using test::ShellQuote;

// One row per encryption level. The level and the print flag go into Authorize, and the same row
// then says what qpdf must report: {1, "R = 3", false} is saved with Level 1 and has to show "R =
// 3" and "print low resolution: not allowed".
struct ProtectCase {
  std::uint8_t level;
  const char* qpdfRevision;  // "R = N" in qpdf --show-encryption
  bool print;
};

class AuthorizeTest : public ::testing::TestWithParam<ProtectCase> {};

TEST_P(AuthorizeTest, SavedFileNeedsThePasswordsAndCarriesThePermissions) {
  test::TempDir dir;
  TgtPDDocument doc;
  doc.LoadDocument(std::make_shared<TgtMemoryStream>(test::MarkedDocument(2).Build()));
  TgtPDPermissions wanted;
  wanted.Enable = true;
  wanted.Level = GetParam().level;
  wanted.UserPassword = "aluno";
  wanted.OwnerPassword = "professora";
  wanted.Print = GetParam().print;
  // False in each row, so the checks on text extraction below need no case distinction.
  wanted.CopyText = false;
  // Has to come before SaveDocument, since the file written there is the one that must carry the
  // protection.
  doc.Authorize(wanted, "");
  const auto output = dir.Path() / "protected.pdf";
  doc.SaveDocument(output, TgtPDSaveFlags{});

  // Without this refusal the two acceptances below would prove little, as qpdf also opens a plain
  // file when given a password.
  EXPECT_FALSE(test::QpdfAccepts(output.string()));
  EXPECT_TRUE(test::QpdfAccepts(output.string(), "aluno"));
  EXPECT_TRUE(test::QpdfAccepts(output.string(), "professora"));
  const std::string shown = RunCommand("qpdf --show-encryption --password=aluno " +
                                       ShellQuote(output.string())).output;
  EXPECT_NE(shown.find(GetParam().qpdfRevision), std::string::npos) << shown;
  // Neither phrase contains the other, so a "not allowed" line cannot satisfy the search for
  // "allowed".
  EXPECT_NE(shown.find(GetParam().print ? "print low resolution: allowed"
                                        : "print low resolution: not allowed"),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("extract for any purpose: not allowed"), std::string::npos) << shown;
  const std::string text = test::TextOf(output.string(), "aluno");
  EXPECT_NE(text.find(test::PageText(2)), std::string::npos) << text;

  // Our own reader agrees, opened as user and as owner.
  TgtPDDocument user;
  // The password is set before the load, which needs it to open the file.
  user.SetPassword("aluno");
  user.LoadDocument(output);
  EXPECT_EQ(user.GetPermissions().Print, GetParam().print);
  EXPECT_FALSE(user.GetPermissions().CopyText);
  TgtPDDocument owner;
  owner.SetPassword("professora");
  owner.LoadDocument(output);
  EXPECT_TRUE(owner.GetBaseDoc()->GetIsOwner());
  // The file was saved with CopyText false, yet its owner reads true: the permissions reported
  // depend on the password that opened the file, not just on what is stored in it.
  EXPECT_TRUE(owner.GetPermissions().CopyText);
}

// Print alternates, so both outcomes are tested: allowed at levels 0 and 2, refused at 1 and 3.
INSTANTIATE_TEST_SUITE_P(Levels, AuthorizeTest,
                         ::testing::Values(ProtectCase{0, "R = 2", true},
                                           ProtectCase{1, "R = 3", false},
                                           ProtectCase{2, "R = 4", true},
                                           ProtectCase{3, "R = 6", false}));

TEST(DocumentTest, NewDocumentHasOnePageOfTheGivenSize) {
  test::TempDir dir;
  TgtPDDocument doc;
  doc.NewDocument(TgtPDRect(0, 0, 595, 842));
  EXPECT_EQ(doc.GetPageCount(), 1);
  const auto output = dir.Path() / "new.pdf";
  doc.SaveDocument(output, TgtPDSaveFlags{});
  EXPECT_TRUE(test::QpdfAccepts(output.string()));
  const std::string info = RunCommand("pdfinfo " + ShellQuote(output.string())).output;
  EXPECT_NE(info.find("595 x 842 pts"), std::string::npos) << info;
}

TEST(DocumentTest, CopyToFileWithoutChangesCopiesTheInputBytes) {
  test::TempDir dir;
  const std::string original = test::MarkedDocument(1).Build();
  const auto input = dir.Write("in.pdf", original);
  TgtPDDocument doc;
  doc.LoadDocument(input);
  const auto copy = dir.Path() / "copy.pdf";
  doc.CopyToFile(copy, false);
  EXPECT_EQ(test::ReadFile(copy), original);
  EXPECT_THROW(doc.CopyToFile("", false), ExInvalidFileName);
  const auto saved = dir.Path() / "saved.pdf";
  doc.CopyToFile(saved, true);
  // Different bytes show that true writes the document anew instead of copying the input; qpdf
  // then confirms that the result is still a sound file.
  EXPECT_NE(test::ReadFile(saved), original);
  EXPECT_TRUE(test::QpdfAccepts(saved.string()));
}

}  // namespace
}  // namespace rotulix::pdf
