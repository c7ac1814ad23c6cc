// Real-world damage that other readers take in their stride: each file is
// loaded, written back whole, and judged by qpdf (check and page count),
// pdftotext (the text of every page, in order) and pdfinfo (Title, Author).
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "pdf/bytes/MemoryStream.h"
#include "pdf/bytes/PDExceptions.h"
#include "pdf/core/PDArray.h"
#include "pdf/core/PDBaseDoc.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDInteger.h"
#include "pdf/core/PDStream.h"
#include "pdf/document/PDDocument.h"
#include "tests/pdf/document/DocumentFixtures.h"
#include "tests/support/TempFiles.h"

namespace rotulix::pdf {
namespace {

using test::MarkedDocument;
using test::PageText;

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  // A text that is not there fails the test instead of letting an undamaged file pass as a damaged
  // one. EXPECT is needed rather than ASSERT, because ASSERT returns without a value and this
  // function returns a string.
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Gives the exact bytes of a page's content, used both for writing streams and for working out
// their Length. The font name F1 has to match the page's resources.
std::string ContentOf(int page) {
  return "BT /F1 12 Tf 72 700 Td (" + PageText(page) + ") Tj ET";
}

// A two-page document whose first content stream (object 5) is written as
// given, between "5 0 obj" and "endobj"; the table's offsets stay right.
std::string WithFirstContent(const std::string& object) {
  test::PdfBuilder pdf = MarkedDocument(2);
  pdf.Add(5, object);
  return pdf.Build();
}

// An incremental update holding only a new Info dictionary, with the given
// text in place of its Prev value.
std::string UpdateWithPrev(const std::string& base,
                           const std::function<std::string(std::size_t)>& prev) {
  // The update lists object 20 alone, so all else in the document can be reached only through Prev
  // or by scanning.
  std::string out = base;
  const std::size_t info = out.size();
  out += "20 0 obj\n<< /Title (Updated) >>\nendobj\n";
  const std::size_t xref = out.size();
  char line[32];
  std::snprintf(line, sizeof line, "%010zu 00000 n\r\n", info);
  // prev receives the offset of the table being written, which lets a case point that table back
  // at itself.
  out += "xref\n20 1\n" + std::string(line) +
         "trailer\n<< /Size 21 /Root 1 0 R /Info 20 0 R /Prev " + prev(xref) + " >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return out;
}

// A document whose catalog, page tree, font and pages live in object
// streams listed by a cross-reference stream, with the two content streams
// in the open. streams[i] (object 30 + i) holds the given (number, body)
// pairs; compressed maps an object number to the (stream, index) the table
// gives, which may disagree with where the object really is.
std::string ObjectStreamDocument(
    const std::vector<std::vector<std::pair<int, std::string>>>& streams,
    const std::map<int, std::pair<int, int>>& compressed) {
  std::string out = "%PDF-1.5\n";
  std::map<int, std::size_t> offsets;
  for (int page = 1; page <= 2; ++page) {
    // Page 1 gives 5 and page 2 gives 7, the numbers that TwoPageObjects names as Contents.
    const int n = 3 + 2 * page;
    offsets[n] = out.size();
    out += std::to_string(n) + " 0 obj\n<< /Length " + std::to_string(ContentOf(page).size()) +
           " >>\nstream\n" + ContentOf(page) + "\nendstream\nendobj\n";
  }
  int number = 30;
  for (const auto& objects : streams) {
    std::string header;
    std::string body;
    for (const auto& [n, text] : objects) {
      // The offset is the body's size before the object is added, counted from First. The catalog
      // text is 33 bytes plus a line end, so with TwoPageObjects the header starts "1 0 2 34".
      header += std::to_string(n) + " " + std::to_string(body.size()) + " ";
      body += text + "\n";
    }
    offsets[number] = out.size();
    out += std::to_string(number) + " 0 obj\n<< /Type /ObjStm /N " +
           std::to_string(objects.size()) + " /First " + std::to_string(header.size()) +
           " /Length " + std::to_string(header.size() + body.size()) + " >>\nstream\n" + header +
           body + "\nendstream\nendobj\n";
    ++number;
  }
  // The table's own stream takes the number after the last object stream: 31 with one stream, 32
  // with two. Its offset is noted before the entries are built so that it lists itself.
  const int xrefNumber = number;
  offsets[xrefNumber] = out.size();
  std::string entries;
  std::string index;
  for (int n = 0; n <= xrefNumber; ++n) {
    int type = 0;
    std::size_t second = 0;
    int third = 0;
    // The caller's map goes first, so it can hide a true offset. In the case that maps 30 to (30,
    // 0), the entry claims that stream 30 lies inside itself, though the stream stands in the
    // open. Numbers in neither map are passed over and get no entry.
    if (const auto it = compressed.find(n); it != compressed.end()) {
      type = 2;
      second = static_cast<std::size_t>(it->second.first);
      third = it->second.second;
    } else if (const auto at = offsets.find(n); at != offsets.end()) {
      type = 1;
      second = at->second;
    } else {
      continue;
    }
    // One Index pair per listed object keeps gaps in the numbering possible. Its order must be
    // that of the entries, which is why both are appended in the same pass.
    index += std::to_string(n) + " 1 ";
    entries.push_back(static_cast<char>(type));
    // The middle field is three bytes, high byte first, as W [1 3 1] says: offset 300 is written
    // as 0, 1, 44.
    entries.push_back(static_cast<char>((second >> 16) & 0xFF));
    entries.push_back(static_cast<char>((second >> 8) & 0xFF));
    entries.push_back(static_cast<char>(second & 0xFF));
    entries.push_back(static_cast<char>(third));
  }
  const std::size_t xref = offsets[xrefNumber];
  // Root stands in the stream's dictionary, since a file with such a table has no trailer of its
  // own.
  out += std::to_string(xrefNumber) + " 0 obj\n<< /Type /XRef /Size " +
         std::to_string(xrefNumber + 1) + " /Root 1 0 R /W [1 3 1] /Index [" + index +
         "] /Length " + std::to_string(entries.size()) + " >>\nstream\n" + entries +
         "\nendstream\nendobj\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return out;
}

// The objects of a two-page document but its content streams.
std::vector<std::pair<int, std::string>> TwoPageObjects() {
  std::vector<std::pair<int, std::string>> objects = {
      {1, "<< /Type /Catalog /Pages 2 0 R >>"},
      {2, "<< /Type /Pages /Kids [4 0 R 6 0 R] /Count 2 >>"},
      {3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}};
  for (int page = 1; page <= 2; ++page) {
    // Gives 4 and 6 for the pages, each with its content under the next number, 5 and 7.
    const int n = 2 + 2 * page;
    objects.emplace_back(n,
                         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << "
                         "/Font << /F1 3 0 R >> >> /Contents " +
                             std::to_string(n + 1) + " 0 R >>");
  }
  return objects;
}

struct DamageCase {
  const char* label;
  std::function<std::string()> make;
  // Its size is also the page count expected of the output.
  std::vector<std::string> pages;  // text found on each page of the output, in order
  std::string title = {};          // Title pdfinfo reads from the output ("": not checked)
  std::string author = {};
};

class DamagedInputTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedInputTest, ResaveKeepsEveryPageAndItsText) {
  test::TempDir dir;
  const auto input = dir.Write("input.pdf", GetParam().make());
  TgtPDDocument doc;
  // How the document was opened is not asked here: reading the table as it stands and repairing it
  // both pass, as long as the output is right.
  doc.LoadDocument(input);
  const auto output = dir.Path() / "output.pdf";
  doc.SaveDocument(output, TgtPDSaveFlags{});
  EXPECT_TRUE(test::QpdfAccepts(output.string()));
  const auto expected = GetParam().pages;
  EXPECT_EQ(test::QpdfPageCount(output.string()), static_cast<int>(expected.size()));
  const auto texts = test::PageTexts(output.string());
  // ASSERT, because the loop below indexes texts by page and must not run past its end.
  ASSERT_GE(texts.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NE(texts[i].find(expected[i]), std::string::npos)
        << "page " << i + 1 << ": " << texts[i];
  }
  if (!GetParam().title.empty()) {
    EXPECT_EQ(test::PdfInfoField(output.string(), "Title"), GetParam().title);
  }
  if (!GetParam().author.empty()) {
    EXPECT_EQ(test::PdfInfoField(output.string(), "Author"), GetParam().author);
  }
}

const std::vector<std::string> kTwoPages = {PageText(1), PageText(2)};

// Length is passed apart from the data so that a case can state a false one, and the keyword is
// part of the argument so that each case decides what stands between "stream" and the data.
std::string Content(const std::string& keywordAndData, std::size_t length) {
  return "<< /Length " + std::to_string(length) + " >>\n" + keywordAndData;
}

// The first case puts 33 bytes in front of a finished file, so each offset is 33 short and has to
// be counted from the header. In the second, 15 bytes are exchanged for 15 others that hold the
// junk and the header, so the offsets are right from the start of the file, although the header
// now stands at byte 5.
INSTANTIATE_TEST_SUITE_P(
    HeaderAndStreams, DamagedInputTest,
    ::testing::Values(
        DamageCase{
            "junk_before_the_header",
            [] { return "From: gateway\r\nX-Scanned: yes\r\n\r\n" + MarkedDocument(2).Build(); },
            kTwoPages},
        DamageCase{"junk_before_the_header_with_offsets_counting_it",
                   [] {
                     // The generator counted the junk in its offsets: shifting
                     // them fails, and repair finds the objects.
                     return Replace(MarkedDocument(2).Build(), "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n",
                                    "JUNK\n%PDF-1.4\n\n");
                   },
                   kTwoPages},
        DamageCase{"stream_keyword_then_lone_cr",
                   [] {
                     // Length counts the data alone. A reader that took the CR for the first data
                     // byte would end one byte early.
                     return WithFirstContent(
                         Content("stream\r" + ContentOf(1) + "\r\nendstream", ContentOf(1).size()));
                   },
                   kTwoPages},
        DamageCase{"stream_keyword_then_spaces_and_eol",
                   [] {
                     // The spaces and the line end after them all belong to the keyword's line,
                     // not to the data.
                     return WithFirstContent(Content("stream   \r\n" + ContentOf(1) + "\nendstream",
                                                     ContentOf(1).size()));
                   },
                   kTwoPages},
        DamageCase{"stream_keyword_then_spaces_and_data",
                   [] {
                     // There is no line end to wait for, as the data starts on the keyword's own
                     // line. A reader that skipped to the next line would lose the whole content.
                     return WithFirstContent(
                         Content("stream  " + ContentOf(1) + "\nendstream", ContentOf(1).size()));
                   },
                   kTwoPages},
        DamageCase{"stream_keyword_then_data_directly",
                   [] {
                     // Keyword and data run together as "streamBT", so the keyword has to be
                     // recognized by its letters and not as a complete word.
                     return WithFirstContent(
                         Content("stream" + ContentOf(1) + "\nendstream", ContentOf(1).size()));
                   },
                   kTwoPages},
        DamageCase{"correct_length_without_endstream",
                   [] {
                     // With the true Length the data can be taken by count although no endstream
                     // confirms it. In the next case 4000 reaches far beyond the content, so the
                     // end has to be found from endobj instead.
                     return WithFirstContent(
                         Content("stream\n" + ContentOf(1), ContentOf(1).size()));
                   },
                   kTwoPages},
        DamageCase{"wrong_length_without_endstream",
                   [] { return WithFirstContent(Content("stream\n" + ContentOf(1), 4000)); },
                   kTwoPages}),
    [](const auto& info) { return std::string(info.param.label); });

INSTANTIATE_TEST_SUITE_P(Values, DamagedInputTest,
                         ::testing::Values(DamageCase{
                             "keyword_and_error_tokens_as_values",
                             [] {
                               // A bare word, a stray brace and an unknown word in an array stand
                               // where values belong. Pages comes after two of them, so a parser
                               // that gave up on the dictionary there would lose the page tree.
                               // The longer catalog also moves the table, so startxref no longer
                               // fits.
                               return Replace(MarkedDocument(2).Build(),
                                              "<< /Type /Catalog /Pages 2 0 R >>",
                                              "<< /Type /Catalog /Lang abc /Mark } /Pages 2 0 R "
                                              "/ViewerPreferences << /X [1 nope] >> >>");
                             },
                             kTwoPages}),
                         [](const auto& info) { return std::string(info.param.label); });

INSTANTIATE_TEST_SUITE_P(
    CrossReference, DamagedInputTest,
    ::testing::Values(
        DamageCase{"prev_into_the_middle_of_an_object",
                   [] {
                     // Byte 40 lies among the first objects and not at a table. The new section is
                     // sound but incomplete: the pages must come from elsewhere, while the title
                     // "Updated" shows that the newest Info still counts.
                     return UpdateWithPrev(MarkedDocument(2).Build(),
                                           [](std::size_t) { return "40"; });
                   },
                   kTwoPages, "Updated"},
        DamageCase{"prev_loop_that_skips_the_base_table",
                   [] {
                     // Prev leads back to the section it stands in. Stopping the loop is not
                     // enough, because the base table that lists the pages is never reached
                     // through this chain.
                     return UpdateWithPrev(MarkedDocument(2).Build(),
                                           [](std::size_t xref) { return std::to_string(xref); });
                   },
                   kTwoPages, "Updated"},
        DamageCase{"startxref_into_an_object",
                   [] {
                     std::string bytes = MarkedDocument(2).Build();
                     const std::size_t at = bytes.rfind("startxref\n") + 10;
                     // The value is a real offset, but of object 2, so the check has to be on what
                     // stands there and not on whether it lies within the file.
                     return bytes.replace(at, bytes.find('\n', at) - at,
                                          std::to_string(bytes.find("2 0 obj")));
                   },
                   kTwoPages},
        DamageCase{"direct_root_in_the_trailer",
                   [] {
                     // This case and the next two edit the trailer, which lies behind the table,
                     // so the offsets stay right. Here the catalog has no object number. The next
                     // case has no Root at all and the last one names page object 4, so in both
                     // the catalog has to be found among the objects.
                     return Replace(MarkedDocument(2).Build(), "/Root 1 0 R",
                                    "/Root << /Type /Catalog /Pages 2 0 R >>");
                   },
                   kTwoPages},
        DamageCase{"no_root_in_the_trailer",
                   [] { return Replace(MarkedDocument(2).Build(), "/Root 1 0 R", ""); }, kTwoPages},
        DamageCase{"root_naming_a_page",
                   [] { return Replace(MarkedDocument(2).Build(), "/Root 1 0 R", "/Root 4 0 R"); },
                   kTwoPages},
        DamageCase{"object_stream_that_contains_itself",
                   [] {
                     // The table says stream 30 lies inside itself.
                     return ObjectStreamDocument({TwoPageObjects()}, {{1, {30, 0}},
                                                                      {2, {30, 1}},
                                                                      {3, {30, 2}},
                                                                      {4, {30, 3}},
                                                                      {6, {30, 4}},
                                                                      {30, {30, 0}}});
                   },
                   kTwoPages},
        DamageCase{"object_stream_entries_pointing_into_another",
                   [] {
                     // Stream 30 keeps the catalog, the page tree and the font; the two pages go
                     // to stream 31. The copy is made before the list is shortened, or the pages
                     // would be gone.
                     auto objects = TwoPageObjects();
                     std::vector<std::pair<int, std::string>> second(objects.begin() + 3,
                                                                     objects.end());
                     objects.resize(3);
                     // The pages are in stream 31, the table says 30.
                     return ObjectStreamDocument(
                         {objects, second},
                         {{1, {30, 0}}, {2, {30, 1}}, {3, {30, 2}}, {4, {30, 0}}, {6, {30, 1}}});
                   },
                   kTwoPages},
        DamageCase{"first_object_a_stream_without_endstream",
                   [] {
                     // Every offset moves; the scan must get past the open stream.
                     return Replace(
                         MarkedDocument(2).Build(), "%PDF-1.4\n",
                         "%PDF-1.4\n40 0 obj\n<< /Length 5000 >>\nstream\nnot a page\nendobj\n");
                   },
                   kTwoPages}),
    [](const auto& info) { return std::string(info.param.label); });

std::string InfoInADamagedFile() {
  test::PdfBuilder pdf = MarkedDocument(2);
  // This older Info dictionary has the same keys, so picking the first match would give "Old
  // title".
  pdf.Add(9, "<< /Title (Old title) /Author (Nobody) >>");
  // An annotation whose Subject key also occurs in Info dictionaries. It has the highest number of
  // the three, so neither that key nor the highest number may decide.
  pdf.Add(11, "<< /Type /Annot /Subtype /Text /Contents (not the info) /Subject (x) >>");
  std::string bytes = pdf.Build();
  // The cut removes the table and the trailer. Object 10 is then added behind the rest, so it is
  // the newest by position although 11 is the higher number.
  bytes = bytes.substr(0, bytes.find("xref\n"));
  // The newest Info dictionary comes last, and no trailer names one.
  return bytes +
         "10 0 obj\n<< /Title (Physics exam) /Author (Ms Silva) /Producer (Old tool) >>\n"
         "endobj\ntrailer\n<< /Root 1 0 R /Size 12 >>\n%%EOF\n";
}

// Three marked pages under a root node with the given kids and count, and
// more objects when given.
std::string PageTree(const std::string& kids, int count,
                     const std::map<int, std::string>& extra = {}) {
  test::PdfBuilder pdf = MarkedDocument(3);
  // Replaces the root node of the page tree. The count is written as given and not derived from
  // the kids, so the two can disagree; the marked pages 1 to 3 are objects 4, 6 and 8.
  pdf.Add(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) + " >>");
  for (const auto& [number, body] : extra) pdf.Add(number, body);
  return pdf.Build();
}

// In the second case the root lists itself, and the walk has to drop that kid yet go on to 6 and
// 8. In the fourth, null and the dangling 99 drop out of five kids, leaving three pages, while the
// repeated 8 counts twice. A page met again is thus kept, unlike a node met again below itself.
INSTANTIATE_TEST_SUITE_P(
    RepairedStructure, DamagedInputTest,
    ::testing::Values(
        DamageCase{"info_found_by_the_scan", InfoInADamagedFile, kTwoPages, "Physics exam",
                   "Ms Silva"},
        DamageCase{"kid_pointing_back_at_its_ancestor",
                   [] { return PageTree("4 0 R 2 0 R 6 0 R 8 0 R", 4); },
                   {PageText(1), PageText(2), PageText(3)}},
        DamageCase{"count_disagreeing_with_the_pages",
                   [] { return PageTree("4 0 R 6 0 R 8 0 R", 7); },
                   {PageText(1), PageText(2), PageText(3)}},
        DamageCase{"null_dangling_and_repeated_kids",
                   [] { return PageTree("8 0 R null 99 0 R 4 0 R 8 0 R", 5); },
                   // The page listed again is a page again, as other readers have it.
                   {PageText(3), PageText(1), PageText(3)}},
        DamageCase{"nested_node_with_a_wrong_count",
                   [] {
                     // The root's count of 3 is right, but node 20 claims 9 pages for its two
                     // kids, so page numbers cannot be worked out from the counts of the nodes.
                     return PageTree(
                         "4 0 R 20 0 R", 3,
                         {{20, "<< /Type /Pages /Parent 2 0 R /Kids [6 0 R 8 0 R] /Count 9 >>"}});
                   },
                   {PageText(1), PageText(2), PageText(3)}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(DamagedInputTest, StreamWithoutEndstreamKeepsItsOwnBytesOnly) {
  // The three lengths end at the data's end, far behind it and inside "BT ". Each must lead to the
  // same bytes, so Length alone can't settle where the stream ends.
  const std::pair<std::size_t, const char*> lengths[] = {
      {ContentOf(1).size(), "correct"}, {4000, "too long"}, {3, "too short"}};
  for (const auto& [length, label] : lengths) {
    SCOPED_TRACE(label);
    TgtPDBaseDoc doc;
    doc.LoadDocument(std::make_shared<TgtMemoryStream>(
                         WithFirstContent(Content("stream\n" + ContentOf(1), length))),
                     "");
    const auto* content = As<TgtPDStream>(doc.GetObject(5));
    ASSERT_NE(content, nullptr);
    // Compared as a whole, because a search for the page text would also pass if the line end,
    // endobj or later objects had slipped into the data.
    EXPECT_EQ(content->GetDecodedData(), ContentOf(1));
    // The objects after it are still there, and not inside the stream.
    EXPECT_NE(As<TgtPDDictionary>(doc.GetObject(6)), nullptr);
  }
}

TEST(DamagedInputTest, IntegersKeepAll64Bits) {
  test::TempDir dir;
  test::PdfBuilder pdf = MarkedDocument(1);
  // The outer values lie just beyond the 32-bit range. The others would look right if cut to 32
  // bits: 4294967908 is 2^32 + 612 and would become a common page width of 612, and 1099511627866
  // is 2^40 + 90 and would become a rotation of 90. The Huge numbers do not fit 64 bits.
  pdf.Add(4,
          "<< /Type /Page /Parent 2 0 R /MediaBox [-2147483649 0 4294967908 2147483648] "
          "/Rotate 1099511627866 /Resources << /Font << /F1 3 0 R >> >> /Contents 5 0 R "
          "/Huge [18446744073709551616 -99999999999999999999] >>");
  const auto input = dir.Write("input.pdf", pdf.Build());
  TgtPDDocument doc;
  doc.LoadDocument(input);
  const auto output = dir.Path() / "output.pdf";
  doc.SaveDocument(output, TgtPDSaveFlags{});
  EXPECT_TRUE(test::QpdfAccepts(output.string()));
  const std::string bytes = test::ReadFile(output);
  // Looks for the digits in the raw output, which checks the writer on its own before the file is
  // loaded again. This relies on a default save writing the page dictionary as plain text.
  for (const char* kept : {"-2147483649", "4294967908", "2147483648", "1099511627866"}) {
    EXPECT_NE(bytes.find(kept), std::string::npos) << kept;
  }
  TgtPDDocument reread;
  reread.LoadDocument(output);
  // Pages are counted from 1 here, so this is the document's only page.
  const TgtPDDictionary* page = reread.GetPageBaseObject(1);
  ASSERT_NE(page, nullptr);
  const auto* box = page->LookUpAs<TgtPDArray>("MediaBox");
  ASSERT_NE(box, nullptr);
  const std::int64_t expected[] = {-2147483649LL, 0, 4294967908LL, 2147483648LL};
  for (std::size_t i = 0; i < 4; ++i) {
    const auto* value = As<TgtPDInteger>(box->Get(i));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->GetValue(), expected[i]);
  }
  EXPECT_EQ(page->LookUpInteger("Rotate", 0), 1099511627866LL);
  // Beyond 64 bits the numbers come back as reals of the same size.
  const auto* huge = page->LookUpAs<TgtPDArray>("Huge");
  ASSERT_NE(huge, nullptr);
  // Neighbouring doubles of this size are thousands apart, 4096 from 2^64 upwards and 16384 around
  // 1e20, so the tolerance of a million allows a few rounding steps in writing and reading.
  EXPECT_NEAR(huge->Get(0)->GetNumber(0), 18446744073709551616.0, 1e6);
  EXPECT_NEAR(huge->Get(1)->GetNumber(0), -1e20, 1e6);
}

// A load that fails leaves the document closed: neither the file loaded
// before nor a half of the one that failed stays behind.
TEST(DamagedInputTest, AFailedLoadLeavesNothingLoaded) {
  // Each input fails in another way: a catalog that leads to no pages, an object but no catalog,
  // and no object at all.
  test::PdfBuilder noPageTree;
  noPageTree.Add(1, "<< /Type /Catalog >>");
  const std::string noCatalog = "%PDF-1.4\n1 0 obj\n<< /Kids [] >>\nendobj\n%%EOF\n";
  const std::pair<std::string, const char*> failures[] = {
      {noPageTree.Build(), "catalog without a page tree"},
      {noCatalog, "no catalog at all"},
      {"plain text, not a PDF\n", "not a PDF"}};
  for (const auto& [bytes, label] : failures) {
    SCOPED_TRACE(label);
    TgtPDDocument doc;
    // A good document is loaded into the same object first, so that there is something a failed
    // load could leave behind.
    doc.LoadDocument(std::make_shared<TgtMemoryStream>(MarkedDocument(2).Build()));
    ASSERT_EQ(doc.GetPageCount(), 2);
    EXPECT_THROW(doc.LoadDocument(std::make_shared<TgtMemoryStream>(bytes)), ExPDFError);
    // The base document and catalog are null after the failure, and asking for the page count
    // gives 0 instead of throwing.
    EXPECT_EQ(doc.GetBaseDoc(), nullptr);
    EXPECT_EQ(doc.GetCatalog(), nullptr);
    EXPECT_EQ(doc.GetPageCount(), 0);
  }
  // What was mended before a load gave up is told until the next load.
  const std::string built = noPageTree.Build();
  // Without its table the file has to be mended first, and only then does the load fail for want
  // of a page tree, so there are warnings to keep.
  TgtPDDocument doc;
  EXPECT_THROW(doc.LoadDocument(std::make_shared<TgtMemoryStream>(
                   built.substr(0, built.find("xref")))),
               ExPDFError);
  EXPECT_FALSE(doc.GetFailedLoadWarnings().Items().empty());
  // The same document object is used again on purpose. This load fails at opening the file, with
  // nothing to mend, so an empty list shows that the earlier warnings were cleared.
  EXPECT_THROW(doc.LoadDocument(std::filesystem::path("/nonexistent/rotulix.pdf")), ExPDFError);
  EXPECT_TRUE(doc.GetFailedLoadWarnings().Items().empty());
}

}  // namespace
}  // namespace rotulix::pdf
