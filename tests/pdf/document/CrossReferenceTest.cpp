// Loading every form of cross-reference information, damaged ones included,
// then writing the document back and letting qpdf and pdftotext judge it.
#include <gtest/gtest.h>

#include <functional>

#include "pdf/bytes/MemoryStream.h"
#include "pdf/bytes/PDExceptions.h"
#include "pdf/core/PDBaseDoc.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDStream.h"
#include "pdf/document/PDDocument.h"
#include "tests/pdf/document/DocumentFixtures.h"
#include "tests/support/TempFiles.h"

namespace rotulix::pdf {
namespace {

using test::MarkedDocument;
using test::PageText;

// Returns the bytes qpdf wrote, read back from its output file. Both file names are fixed, so a
// second call with the same directory replaces the first result; they differ from input.pdf, which
// the parameterized test writes to that directory too.
std::string Qpdf(const std::string& options, const std::string& bytes, test::TempDir& dir) {
  const auto in = dir.Write("qpdf-in.pdf", bytes);
  const auto out = dir.Path() / "qpdf-out.pdf";
  test::RunCommand("qpdf " + options + " " + test::ShellQuote(in.string()) + " " +
                   test::ShellQuote(out.string()) + " 2>/dev/null");
  return test::ReadFile(out);
}

// Appends an incremental update: replacement bodies for some objects, and
// objects to mark free.
std::string AppendUpdate(const std::string& original, const std::map<int, std::string>& bodies,
                         const std::vector<int>& freed, int size, const std::string& extra) {
  std::string out = original;
  // The last startxref belongs to the newest section. The keyword and its line end take 10 bytes,
  // so the offset's digits run from prev + 10 to the next line end.
  const auto prev = original.rfind("startxref");
  const std::string prevOffset =
      original.substr(prev + 10, original.find('\n', prev + 10) - (prev + 10));
  std::map<int, std::size_t> offsets;
  for (const auto& [number, body] : bodies) {
    // The offset is noted before the body is appended, because a table entry has to point at the
    // first digit of "N 0 obj".
    offsets[number] = out.size();
    out += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
  }
  const std::size_t xref = out.size();
  out += "xref\n";
  char line[32];
  // Each object gets a subsection of its own, "7 1" for object 7 alone, so the numbers need not be
  // consecutive. An entry is exactly 20 bytes: 10 digits, space, 5 digits, space, letter and a
  // two-byte line end.
  for (const auto& [number, offset] : offsets) {
    std::snprintf(line, sizeof line, "%010zu 00000 n\r\n", offset);
    out += std::to_string(number) + " 1\n" + line;
  }
  // A number must not be in both bodies and freed, or the new table would list it twice.
  for (int number : freed) {
    out += std::to_string(number) + " 1\n0000000000 00001 f\r\n";
  }
  out += "trailer\n<< /Size " + std::to_string(size) + " /Root 1 0 R /Prev " + prevOffset + " " +
         extra + " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return out;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, so a replacement that contains the searched text
  // ends normally: "/Root 1 0 R" becoming "/Root 1 0 R /Prev ..." is changed once per occurrence.
  // The searched text must not be empty, since it would then match at each step.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

struct LoadCase {
  const char* label;
  // Runs inside the test, not when the cases are registered, so that it can use the test's own
  // temporary directory for qpdf's files.
  std::function<std::string(test::TempDir&)> make;
  int pages;
  std::vector<std::string> texts;      // expected in the resaved file, in order
  std::vector<std::string> absent;     // must not appear
  // Whether the loader is expected to rebuild the table by scanning. False makes a case stricter:
  // the right pages found by way of a rebuild still fail it.
  bool repaired;
};

class LoadAndResaveTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadAndResaveTest, OpensRepairsAndWritesAFileQpdfAccepts) {
  test::TempDir dir;
  const auto input = dir.Write("input.pdf", GetParam().make(dir));
  TgtPDDocument doc;
  doc.LoadDocument(input);
  EXPECT_EQ(doc.GetBaseDoc()->XRefWasRebuilt(), GetParam().repaired);
  EXPECT_EQ(doc.GetPageCount(), GetParam().pages);
  const auto output = dir.Path() / "resaved.pdf";
  doc.SaveDocument(output, TgtPDSaveFlags{});
  EXPECT_TRUE(test::QpdfAccepts(output.string()));
  EXPECT_EQ(test::QpdfPageCount(output.string()), GetParam().pages);
  const std::string text = test::TextOf(output.string());
  std::size_t from = 0;
  // Each search starts where the last text was found, which checks the order of the pages. A text
  // that is not found leaves the start where it was, so the remaining ones are still looked for.
  for (const std::string& expected : GetParam().texts) {
    const std::size_t at = text.find(expected, from);
    EXPECT_NE(at, std::string::npos) << expected << " in\n" << text;
    if (at != std::string::npos) from = at;
  }
  for (const std::string& gone : GetParam().absent) EXPECT_EQ(text.find(gone), std::string::npos);
}

// Takes the directory it does not need so that it fits LoadCase::make directly.
std::string ThreePages(test::TempDir&) { return MarkedDocument(3).Build(); }

INSTANTIATE_TEST_SUITE_P(
    Forms, LoadAndResaveTest,
    ::testing::Values(
        LoadCase{"classic_table", ThreePages, 3, {PageText(1), PageText(2), PageText(3)}, {}, false},
        LoadCase{"xref_and_object_streams",
                 [](test::TempDir& dir) {
                   // With this option qpdf packs objects into object streams, which a classic
                   // table cannot address, so the result carries a cross-reference stream instead.
                   return Qpdf("--object-streams=generate", MarkedDocument(3).Build(), dir);
                 },
                 3, {PageText(1), PageText(2), PageText(3)}, {}, false},
        LoadCase{"update_changes_and_frees",
                 [](test::TempDir&) {
                   // Page objects are 4 and 6, their contents 5 and 7. The old text of page 2 must
                   // vanish because object 7 is redefined, that of page 1 because object 4 is no
                   // longer among the kids.
                   const std::string base = MarkedDocument(2).Build();
                   // Page 2's content replaced; page 1 dropped from the tree
                   // and its content object freed.
                   return AppendUpdate(base,
                                       {{7, "<< /Length 40 >>\nstream\nBT /F1 12 Tf 72 700 Td "
                                            "(Updated two) Tj ET\nendstream"},
                                        {2, "<< /Type /Pages /Kids [6 0 R] /Count 1 >>"}},
                                       {5}, 9, "");
                 },
                 1, {"Updated two"}, {PageText(1), PageText(2)}, false},
        LoadCase{"two_startxref_in_the_tail",
                 [](test::TempDir&) {
                   // The update is so short that the old startxref still stands close to the end
                   // of the file, in front of the new one. It changes just the font, so the page
                   // text stays that of the base.
                   return AppendUpdate(MarkedDocument(1).Build(),
                                       {{3, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>"}},
                                       {}, 7, "");
                 },
                 1, {PageText(1)}, {}, false},
        LoadCase{"prev_loop",
                 [](test::TempDir&) {
                   // The table's Prev is set to the table's own offset. The trailer lies behind
                   // the table, so the insertion moves neither the table nor an object, and the
                   // loader has to notice the loop without resorting to a rebuild.
                   std::string bytes = MarkedDocument(2).Build();
                   const auto xref = bytes.rfind("startxref");
                   const std::string offset =
                       bytes.substr(xref + 10, bytes.find('\n', xref + 10) - (xref + 10));
                   return ReplaceAll(bytes, "/Root 1 0 R", "/Root 1 0 R /Prev " + offset);
                 },
                 2, {PageText(1), PageText(2)}, {}, false},
        LoadCase{"trailing_garbage",
                 [](test::TempDir&) {
                   // The garbage puts startxref more than 5000 bytes before the end, so a look at
                   // just the last kilobyte would not find it, and a rebuild is not accepted here.
                   return MarkedDocument(2).Build() + std::string(5000, 'x') + "\n";
                 },
                 2, {PageText(1), PageText(2)}, {}, false}),
    [](const auto& info) { return std::string(info.param.label); });

INSTANTIATE_TEST_SUITE_P(
    Damaged, LoadAndResaveTest,
    ::testing::Values(
        LoadCase{"wrong_startxref",
                 [](test::TempDir&) {
                   std::string bytes = MarkedDocument(2).Build();
                   // "startxref\n" is 10 bytes long, so this is the first digit of the offset.
                   // Only the number is replaced; byte 17 lies near the header, far ahead of the
                   // table, while all table entries stay correct.
                   const auto at = bytes.rfind("startxref\n") + 10;
                   bytes.replace(at, bytes.find('\n', at) - at, "17");
                   return bytes;
                 },
                 2, {PageText(1), PageText(2)}, {}, true},
        LoadCase{"shifted_offsets",
                 [](test::TempDir&) {
                   // Three bytes inserted after the header move every object.
                   std::string bytes = MarkedDocument(2).Build();
                   // The inserted line is a PDF comment, so the syntax stays valid while each
                   // table offset and the startxref value now fall three bytes short.
                   bytes.insert(bytes.find('\n') + 1, "% \n");
                   return bytes;
                 },
                 2, {PageText(1), PageText(2)}, {}, true},
        LoadCase{"no_xref_at_all",
                 [](test::TempDir&) {
                   std::string bytes = MarkedDocument(2).Build();
                   // The first "xref\n" is the table's keyword, since the one within "startxref\n"
                   // comes later. The cut takes the table, the trailer and startxref, so nothing
                   // names the catalog and it has to be recognized among the scanned objects.
                   return bytes.substr(0, bytes.find("xref\n"));
                 },
                 2, {PageText(1), PageText(2)}, {}, true},
        LoadCase{"stream_xref_with_bad_offset",
                 [](test::TempDir& dir) {
                   std::string bytes =
                       Qpdf("--object-streams=generate", MarkedDocument(2).Build(), dir);
                   // No classic table or trailer exists to fall back on. Objects packed in object
                   // streams have no "N 0 obj" of their own, so the rebuild has to look inside
                   // those streams as well.
                   const auto at = bytes.rfind("startxref\n") + 10;
                   bytes.replace(at, bytes.find('\n', at) - at, "99");
                   return bytes;
                 },
                 2, {PageText(1), PageText(2)}, {}, true},
        LoadCase{"later_redefinition_wins",
                 [](test::TempDir&) {
                   // Object 5 written twice, no usable table: the scan keeps
                   // the last definition.
                   std::string bytes = MarkedDocument(1).Build();
                   bytes = bytes.substr(0, bytes.find("xref\n"));
                   // The trailer names the root but no startxref follows, so the places of the
                   // objects can come from the scan alone.
                   bytes += "5 0 obj\n<< /Length 38 >>\nstream\nBT /F1 12 Tf 72 700 Td "
                            "(Second copy) Tj ET\nendstream\nendobj\ntrailer\n<< /Root 1 0 R "
                            "/Size 7 >>\n%%EOF\n";
                   return bytes;
                 },
                 1, {"Second copy"}, {PageText(1)}, true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(CrossReferenceTest, LabelledOneTableListsObjectZeroFirst) {
  std::string bytes = MarkedDocument(1).Build();
  // "0 N" becomes "1 N": the free entry of object 0 is still the first line.
  const auto at = bytes.rfind("xref\n0 ");
  // "xref\n" is five bytes, so at + 5 is the subsection's first number. Changing one digit for
  // another keeps all offsets right.
  bytes.replace(at + 5, 1, "1");
  TgtPDDocument doc;
  doc.LoadDocument(std::make_shared<TgtMemoryStream>(bytes));
  EXPECT_FALSE(doc.GetBaseDoc()->WasRepaired());
  EXPECT_EQ(doc.GetPageCount(), 1);
  // Taken literally, a start of 1 would give each object the entry of the number before it, and
  // object 3 would be looked up at the offset of object 2. Finding the font under 3 shows that the
  // numbering was corrected.
  auto* font = As<TgtPDDictionary>(doc.GetBaseDoc()->GetObject(3));
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->LookUpName("BaseFont"), "Helvetica");
}

// Hybrid file: object 4 (the page) and 5 (its content) live in an object
// stream listed only by the XRefStm stream; the classic table marks them free.
std::string HybridFile() {
  std::string out = "%PDF-1.5\n";
  std::map<int, std::size_t> offsets;
  // Notes the offset before writing, so later parts can refer to it: the stream's entries need
  // that of object 5, the trailer that of object 7.
  auto add = [&](int n, const std::string& body) {
    offsets[n] = out.size();
    out += std::to_string(n) + " 0 obj\n" + body + "\nendobj\n";
  };
  add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  add(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
  add(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  add(5, "<< /Length 43 >>\nstream\nBT /F1 12 Tf 72 700 Td (Hybrid page) Tj ET\nendstream");
  const std::string page =
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> "
      ">> /Contents 5 0 R >>";
  // An object stream starts with pairs of number and offset, the offset counted from First. "4 0 "
  // says that object 4 starts at 0, and its four bytes make First 4.
  const std::string header = "4 0 ";
  add(6, "<< /Type /ObjStm /N 1 /First " + std::to_string(header.size()) + " /Length " +
             std::to_string(header.size() + page.size()) + " >>\nstream\n" + header + page +
             "\nendstream");
  // Cross-reference stream: W [1 2 1], entries for objects 4 and 5 only.
  std::string entries;
  // Writes one entry of 1 + 2 + 1 bytes, high byte first, to match W [1 2 1]. Two bytes hold
  // offsets up to 65535, which this small file does not reach.
  auto entry = [&](int type, std::size_t second, int third) {
    entries.push_back(static_cast<char>(type));
    entries.push_back(static_cast<char>((second >> 8) & 0xFF));
    entries.push_back(static_cast<char>(second & 0xFF));
    entries.push_back(static_cast<char>(third));
  };
  // The order follows Index [4 2]. Object 4 comes first, as type 2 in stream 6 at index 0, that is
  // the bytes 2, 0, 6, 0; object 5 follows as type 1 with its offset in the file.
  entry(2, 6, 0);
  entry(1, offsets[5], 0);
  add(7, "<< /Type /XRef /Size 8 /W [1 2 1] /Index [4 2] /Length " +
             std::to_string(entries.size()) + " >>\nstream\n" + entries + "\nendstream");
  const std::size_t xref = out.size();
  out += "xref\n0 8\n0000000000 65535 f\r\n";
  char line[32];
  for (int n = 1; n < 8; ++n) {
    // Object 4 and object 5 are left out, so the table alone leads to a page tree whose only kid
    // is free.
    const bool listed = n == 1 || n == 2 || n == 3 || n == 6 || n == 7;
    std::snprintf(line, sizeof line, "%010zu 00000 %c\r\n", listed ? offsets[n] : 0,
                  listed ? 'n' : 'f');
    out += line;
  }
  out += "trailer\n<< /Size 8 /Root 1 0 R /XRefStm " + std::to_string(offsets[7]) +
         " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return out;
}

TEST(CrossReferenceTest, HybridFileTakesObjectsTheTableLeavesFreeFromItsStream) {
  test::TempDir dir;
  const auto input = dir.Write("hybrid.pdf", HybridFile());
  ASSERT_EQ(test::QpdfPageCount(input.string()), 1);  // the oracle agrees on the fixture
  TgtPDDocument doc;
  doc.LoadDocument(input);
  // No repair is allowed, so the page must have been reached through XRefStm and not by scanning
  // the file.
  EXPECT_FALSE(doc.GetBaseDoc()->WasRepaired());
  ASSERT_EQ(doc.GetPageCount(), 1);
  const auto output = dir.Path() / "out.pdf";
  doc.SaveDocument(output, TgtPDSaveFlags{});
  EXPECT_TRUE(test::QpdfAccepts(output.string()));
  EXPECT_NE(test::TextOf(output.string()).find("Hybrid page"), std::string::npos);
}

TEST(CrossReferenceTest, RefusesWhatIsNotAPdf) {
  // Empty input has its own message. Text without objects and a file whose only object is no
  // catalog share the other one, since in both the scan ends without a root.
  const std::pair<std::string, std::string> cases[] = {
      {"", "Invalid PDF Document"},
      {"just some text, no objects at all\n", "Improper Cross reference Table or Stream"},
      {"%PDF-1.4\n1 0 obj << /Type /Pages >> endobj\n%%EOF", "Improper Cross reference Table or Stream"},
  };
  for (const auto& [bytes, message] : cases) {
    TgtPDDocument doc;
    try {
      doc.LoadDocument(std::make_shared<TgtMemoryStream>(bytes));
      ADD_FAILURE() << "loaded: " << bytes;
    } catch (const ExPDFError& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
  }
  TgtPDDocument doc;
  EXPECT_THROW(doc.LoadDocument(std::filesystem::path("/nonexistent/x.pdf")), ExFileNotFound);
}

TEST(CrossReferenceTest, CatalogWithoutPagesIsRefused) {
  test::PdfBuilder pdf;
  // Here a catalog is found but has no Pages entry, which is told apart by an exception type of
  // its own.
  pdf.Add(1, "<< /Type /Catalog >>");
  TgtPDDocument doc;
  EXPECT_THROW(doc.LoadDocument(std::make_shared<TgtMemoryStream>(pdf.Build())), ExNoPageTreeObj);
}

TEST(CrossReferenceTest, VersionComesFromTheHeader) {
  const std::pair<std::string, TgtPDVersion> cases[] = {
      {"%PDF-1.6", TgtPDVersion::v16}, {"%PDF-1.3", TgtPDVersion::v13}, {"%PDF-2.0", TgtPDVersion::v10}};
  for (const auto& [header, version] : cases) {
    std::string bytes = MarkedDocument(1).Build();
    // Header and replacement are both 8 bytes, so the offsets stay right and the version is the
    // one difference. A 2.0 header is expected to load and to be reported as v10.
    bytes.replace(0, 8, header);
    TgtPDDocument doc;
    doc.LoadDocument(std::make_shared<TgtMemoryStream>(bytes));
    EXPECT_EQ(doc.GetVersion(), version) << header;
  }
}

TEST(CrossReferenceTest, ObjectsAreFetchedOnlyWhenResolved) {
  TgtPDBaseDoc doc;
  doc.LoadDocument(std::make_shared<TgtMemoryStream>(MarkedDocument(3).Build()), "");
  // Loading alone resolves nothing into a collection. It is there by the end of the test, after
  // objects have been asked for.
  EXPECT_EQ(doc.GetCollection(), nullptr);
  auto* content = As<TgtPDStream>(doc.GetObject(5));
  ASSERT_NE(content, nullptr);
  EXPECT_NE(content->GetDecodedData().find(PageText(1)), std::string::npos);
  EXPECT_EQ(doc.GetObject(5), content);  // kept, not parsed again
  EXPECT_EQ(doc.GetObject(999), nullptr);
  // The collection answers just from what was already resolved, whereas doc.GetObject(4) would
  // fetch the page. Asking for it earlier in this test would break the check.
  EXPECT_EQ(doc.GetCollection()->GetObject(4), nullptr);  // never asked for
}

}  // namespace
}  // namespace rotulix::pdf
