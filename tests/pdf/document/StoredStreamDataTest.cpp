// When a save copies a stream's stored bytes and when it encodes the data
// again: replacing the data or rewriting the filter entries re-encodes;
// other dictionary edits and page imports keep the bytes as stored, also
// from a protected source into a protected output. Judged on the written
// file by reading it back, by qpdf and by pdftotext.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "pdf/bytes/MemoryStream.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDName.h"
#include "pdf/core/PDStream.h"
#include "pdf/core/PDString.h"
#include "pdf/document/PDDocument.h"
#include "tests/support/OutsideJudges.h"
#include "tests/support/PdfBuilder.h"
#include "tests/support/TempFiles.h"

namespace rotulix::pdf {
namespace {

using test::RunCommand;
using test::ShellQuote;

std::string Content(const std::string& text) {
  return "BT /F1 24 Tf 72 700 Td (" + text + ") Tj ET";
}

// ASCIIHex is stored data our writer never produces (it encodes with
// Flate), so bytes found hex-encoded in the output were copied as stored.
std::string StoredHex(const std::string& data) {
  return BytesToHex(data) + ">";
}

// One page whose contents are one hex-encoded stream (object 4).
std::string OnePagePdf(const std::string& text) {
  test::PdfBuilder pdf;
  pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  pdf.Add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  pdf.Add(3,
          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
          "/Resources << /Font << /F1 5 0 R >> >> >>");
  pdf.AddStream(4, "/Filter /ASCIIHexDecode", StoredHex(Content(text)));
  pdf.Add(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  return pdf.Build();
}

TgtPDStream& ContentsOf(TgtPDDocument& doc, int page) {
  TgtPDDictionary* dict = doc.GetPageBaseObject(page);
  auto* stream = dict ? dict->LookUpAs<TgtPDStream>("Contents") : nullptr;
  if (!stream) throw std::runtime_error("page " + std::to_string(page) + " has no contents stream");
  return *stream;
}

struct WrittenStream {
  std::string filter;
  std::string stored;
  std::string decoded;
};

WrittenStream Written(const std::filesystem::path& path, int page) {
  TgtPDDocument doc;
  doc.LoadDocument(path);
  TgtPDStream& stream = ContentsOf(doc, page);
  return {stream.GetDict()->LookUpName("Filter"), stream.GetRawData(), stream.GetDecodedData()};
}

struct EditCase {
  const char* name;
  std::function<void(TgtPDStream&)> edit;
  bool keepsStoredBytes;
  std::string text;  // what the page shows afterwards
};

TEST(StoredStreamDataTest, EditsOfDataOrFiltersReencodeOthersKeepTheBytes) {
  const EditCase cases[] = {
      {"untouched", [](TgtPDStream&) {}, true, "Kept"},
      {"other entry edited",
       [](TgtPDStream& s) { s.GetDict()->SetKeyValue("Tag", std::make_unique<TgtPDName>("X")); },
       true, "Kept"},
      {"data replaced",
       [](TgtPDStream& s) { s.SetStream(std::make_shared<TgtMemoryStream>(Content("Fresh"))); },
       false, "Fresh"},
      {"filter entry rewritten",  // same filter, short name: no longer the stored entry
       [](TgtPDStream& s) {
         s.GetDict()->SetKeyValue("Filter", std::make_unique<TgtPDName>("AHx"));
       },
       false, "Kept"},
  };
  test::TempDir dir;
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    TgtPDDocument doc;
    doc.LoadDocument(std::make_shared<TgtMemoryStream>(OnePagePdf("Kept")));
    c.edit(ContentsOf(doc, 1));
    const auto path = dir.Path() / (std::string(c.name) + ".pdf");
    doc.SaveDocument(path, TgtPDSaveFlags{});

    const WrittenStream written = Written(path, 1);
    EXPECT_EQ(written.decoded, Content(c.text));
    if (c.keepsStoredBytes) {
      EXPECT_EQ(written.filter, "ASCIIHexDecode");
      EXPECT_EQ(written.stored, StoredHex(Content(c.text)));
    } else {
      EXPECT_EQ(written.filter, "FlateDecode");
    }
    EXPECT_TRUE(test::QpdfAccepts(path.string()));
    EXPECT_NE(test::TextOf(path.string()).find(c.text), std::string::npos);
  }
}

// The same page imported twice: each copy keeps the source's stored bytes
// until its own data changes, and a change to one copy leaves the other
// and the source alone.
TEST(StoredStreamDataTest, ImportedCopiesKeepTheStoredBytesUntilTheirDataChanges) {
  TgtPDDocument source;
  source.LoadDocument(std::make_shared<TgtMemoryStream>(OnePagePdf("Imported")));
  TgtPDDocument target;
  target.LoadDocument(std::make_shared<TgtMemoryStream>(OnePagePdf("Own")));
  target.AppendPages(source, 1, 1);
  target.AppendPages(source, 1, 1);
  ASSERT_EQ(target.GetPageCount(), 3);
  ContentsOf(target, 3).SetStream(std::make_shared<TgtMemoryStream>(Content("Edited")));
  test::TempDir dir;
  const auto path = dir.Path() / "imported.pdf";
  target.SaveDocument(path, TgtPDSaveFlags{});

  const WrittenStream kept = Written(path, 2);
  EXPECT_EQ(kept.filter, "ASCIIHexDecode");
  EXPECT_EQ(kept.stored, StoredHex(Content("Imported")));
  const WrittenStream edited = Written(path, 3);
  EXPECT_EQ(edited.filter, "FlateDecode");
  EXPECT_EQ(edited.decoded, Content("Edited"));
  EXPECT_EQ(ContentsOf(source, 1).GetDecodedData(), Content("Imported"));
  EXPECT_TRUE(test::QpdfAccepts(path.string()));
  const auto pages = test::PageTexts(path.string());
  ASSERT_GE(pages.size(), 3u);
  EXPECT_NE(pages[0].find("Own"), std::string::npos);
  EXPECT_NE(pages[1].find("Imported"), std::string::npos);
  EXPECT_NE(pages[2].find("Edited"), std::string::npos);
}

// qpdf's view of a protected file: the object number of a page's contents
// and that stream's stored bytes with the encryption undone.
std::string ContentsRef(const std::filesystem::path& path, const std::string& password, int page) {
  const auto json = nlohmann::json::parse(
      RunCommand("qpdf --json --json-key=pages --password=" + ShellQuote(password) + " " +
                 ShellQuote(path.string()))
          .output);
  return json.at("pages").at(page - 1).at("contents").at(0).get<std::string>();
}

std::string DecryptedStoredBytes(const std::filesystem::path& path, const std::string& password,
                                 int page) {
  const std::string ref = ContentsRef(path, password, page);
  return RunCommand("qpdf --show-object=" + ShellQuote(ref.substr(0, ref.find(' '))) +
                    " --raw-stream-data --password=" + ShellQuote(password) + " " +
                    ShellQuote(path.string()))
      .output;
}

// A page of an AES-128 file imported into an AES-256 file: the copy carries
// the source's stored bytes, decrypted with the source's key and encrypted
// with the output's.
TEST(StoredStreamDataTest, ProtectedSourceIntoProtectedOutput) {
  test::TempDir dir;
  const auto plainSource = dir.Write("source.pdf", OnePagePdf("Protected"));
  const auto plainTarget = dir.Write("target.pdf", OnePagePdf("Own"));
  const auto lockedSource = dir.Path() / "source-locked.pdf";
  const auto lockedTarget = dir.Path() / "target-locked.pdf";
  for (const auto& [from, to, options] :
       {std::tuple{plainSource, lockedSource, std::string("su so 128 --use-aes=y")},
        std::tuple{plainTarget, lockedTarget, std::string("tu to 256")}}) {
    const auto made =
        RunCommand("qpdf --stream-data=preserve --encrypt " + options + " -- " +
                   ShellQuote(from.string()) + " " + ShellQuote(to.string()) + " 2>&1");
    ASSERT_EQ(made.exitCode, 0) << made.output;
  }
  const std::string sourceBytes = DecryptedStoredBytes(lockedSource, "su", 1);
  ASSERT_EQ(sourceBytes, StoredHex(Content("Protected")));

  TgtPDDocument source;
  source.SetPassword("su");
  source.LoadDocument(lockedSource);
  TgtPDDocument target;
  target.SetPassword("tu");
  target.LoadDocument(lockedTarget);
  target.AppendPages(source, 1, 1);
  const auto out = dir.Path() / "out.pdf";
  target.SaveDocument(out, TgtPDSaveFlags{});

  EXPECT_TRUE(test::QpdfAccepts(out.string(), "tu"));
  EXPECT_EQ(DecryptedStoredBytes(out, "tu", 2), sourceBytes);
  const auto pages = test::PageTexts(out.string(), "tu");
  ASSERT_GE(pages.size(), 2u);
  EXPECT_NE(pages[1].find("Protected"), std::string::npos);
  // The stored bytes are not in the file in the clear.
  EXPECT_EQ(test::ReadFile(out).find(sourceBytes), std::string::npos);
}

}  // namespace
}  // namespace rotulix::pdf
