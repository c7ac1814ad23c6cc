// The writer's output, byte for byte where the layout is fixed, and its
// stream rules checked on the written file.
#include <gtest/gtest.h>

#include "pdf/bytes/MemoryStream.h"
#include "pdf/core/PDArray.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDInteger.h"
#include "pdf/core/PDName.h"
#include "pdf/core/PDOutputXRef.h"
#include "pdf/core/PDStream.h"
#include "pdf/core/Producer.h"
#include "pdf/document/PDDocument.h"
#include "pdf/filters/FlateEncode.h"
#include "tests/support/PdfBuilder.h"

namespace rotulix::pdf {
namespace {

// Small documents are built as strings, loaded, saved into a memory stream and checked there, so
// no test here touches the disk. Where the layout is fixed, the expected text is compared whole or
// searched for fragments. Where the meaning of an object counts, Reloaded parses the written bytes
// again and hands out objects by their output number. FullSave serves the tests that only need
// input and output; those that edit an object first, or save incrementally, keep the document
// themselves.
std::string FullSave(const std::string& input) {
  TgtPDDocument doc;
  doc.LoadDocument(std::make_shared<TgtMemoryStream>(input));
  TgtMemoryStream out;
  doc.SaveDocument(out, TgtPDSaveFlags{});
  return out.Data();
}

// Loads the written bytes back and returns the object with this number.
class Reloaded {
 public:
  explicit Reloaded(const std::string& bytes) {
    FDoc.LoadDocument(std::make_shared<TgtMemoryStream>(bytes), "");
  }
  TgtPDStream* Stream(std::uint32_t number) { return As<TgtPDStream>(FDoc.GetObject(number)); }
  TgtPDDictionary* Dict(std::uint32_t number) { return As<TgtPDDictionary>(FDoc.GetObject(number)); }

 private:
  TgtPDBaseDoc FDoc;
};

TEST(WriterTest, FullSaveOfAOnePageDocumentByteForByte) {
  test::PdfBuilder pdf;
  // The keys are already in alphabetical order here, unlike those of objects 2 and 3, whose
  // expected text below is reordered.
  pdf.Add(1, "<< /Pages 2 0 R /Type /Catalog >>");
  pdf.Add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  pdf.Add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
  // This producer must not survive the save: the expected dictionary holds ProducerName() instead.
  pdf.Add(4, "<< /Producer (Someone else) >>");
  pdf.SetTrailerExtra("/Info 4 0 R");

  // Catalog 1, page tree 2, page 3 (pre-order numbering), bytes of a child
  // before its parent, the information dictionary last. The page tree is
  // read before every save (a damaged one is written mended), so its
  // dictionaries come out in key order, as every looked-up dictionary does.
  const std::string header = "%PDF-1.4\r\n\r\n%\xE2\xE3\xCF\xD3\r\n";
  const std::string page = "3 0 obj\r\n<</MediaBox [ 0 0 612 792 ] /Parent 2 0 R /Type /Page >>\r\nendobj\r\n";
  const std::string tree = "2 0 obj\r\n<</Count 1 /Kids [ 3 0 R ] /Type /Pages >>\r\nendobj\r\n";
  const std::string catalog = "1 0 obj\r\n<</Pages 2 0 R /Type /Catalog >>\r\nendobj\r\n";
  const std::string info = "4 0 obj\r\n<</Producer (" + ProducerName() + ") >>\r\nendobj\r\n";
  // Each start is the previous start plus the previous object's size, so these lines must follow
  // the order in which the parts are joined below. The header has 19 bytes and the page object 75,
  // which puts the page at 19 and the page tree at 94.
  std::size_t offset = header.size();
  const std::size_t pageAt = offset;
  const std::size_t treeAt = offset += page.size();
  const std::size_t catalogAt = offset += tree.size();
  const std::size_t infoAt = offset += catalog.size();
  const std::size_t xrefAt = offset += info.size();
  // The objects lie in the file as 3, 2, 1, 4, but the table lists them by number, hence catalog,
  // tree, page, info. Size is 5 because the free entry 0 counts too.
  const std::string expected =
      header + page + tree + catalog + info + "xref\r\n0 5\r\n" + XRefLine(0, 65535, false) +
      XRefLine(static_cast<std::int64_t>(catalogAt), 0, true) +
      XRefLine(static_cast<std::int64_t>(treeAt), 0, true) +
      XRefLine(static_cast<std::int64_t>(pageAt), 0, true) +
      XRefLine(static_cast<std::int64_t>(infoAt), 0, true) +
      "trailer\r\n<</Size 5 /Root 1 0 R /Info 4 0 R >>\r\nstartxref\r\n" +
      std::to_string(xrefAt) + "\r\n%%EOF";
  EXPECT_EQ(FullSave(pdf.Build()), expected);
}

// Ten digits, a space, five digits, a space, the letter and CR LF make 20. The fixed width lets a
// reader compute where an entry lies, so a generation too large for five digits' usual range, such
// as 70000, is capped at 65535.
TEST(WriterTest, CrossReferenceLinesAreTwentyBytes) {
  const std::pair<std::string, std::string> cases[] = {
      {XRefLine(0, 65535, false), "0000000000 65535 f\r\n"},
      {XRefLine(1234567890, 0, true), "1234567890 00000 n\r\n"},
      {XRefLine(17, 70000, true), "0000000017 65535 n\r\n"},
  };
  for (const auto& [line, expected] : cases) {
    EXPECT_EQ(line, expected);
    EXPECT_EQ(line.size(), 20u);
  }
}

TEST(WriterTest, UnreferencedObjectsAreLeftOut) {
  test::PdfBuilder pdf;
  pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  pdf.Add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  pdf.Add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 5 0 R >>");
  pdf.AddStream(4, "", "replaced content, referenced by nothing");
  pdf.AddStream(5, "", "BT ET");
  const std::string out = FullSave(pdf.Build());
  EXPECT_EQ(out.find("replaced content"), std::string::npos);
  // A plain stream would be compressed when written, so the count backs up the text search: entry
  // 0, catalog, page tree, page, contents and information dictionary make 6. With stream 4 kept it
  // would be 7.
  EXPECT_NE(out.find("0 6\r\n"), std::string::npos);  // 5 objects written, info included
}

TEST(WriterTest, StreamsAreCopiedOrReencodedByTheirKind) {
  const std::string flateData = FlateEncode("BT /F1 12 Tf (already compressed) Tj ET");
  const std::string plain = "BT /F1 12 Tf (stored without a filter) Tj ET";
  const std::string jpeg = "\xFF\xD8\xFF\xE0 not really a jpeg \xFF\xD9";
  std::string predicted;  // two rows of 3 bytes, PNG Up filter
  // Each row is a tag byte 2 and three differences from the row above. The first row stands on
  // zeros and gives 1 2 3; the second adds 1 to each and gives 2 3 4.
  predicted += std::string("\x02\x01\x02\x03", 4) + std::string("\x02\x01\x01\x01", 4);
  test::PdfBuilder pdf;
  pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  pdf.Add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  // The page reaches the streams in the order 4, 5, 6, 7, so their numbers are the same in the
  // input and in the output.
  pdf.Add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents [4 0 R 5 0 R] "
             "/Resources << /XObject << /Im1 6 0 R /Im2 7 0 R >> >> >>");
  pdf.AddStream(4, "/Filter /FlateDecode", flateData);
  pdf.AddStream(5, "", plain);
  pdf.AddStream(6, "/Subtype /Image /Filter /DCTDecode /DecodeParms << /ColorTransform 0 >>", jpeg);
  pdf.AddStream(7, "/Subtype /Image /Filter /FlateDecode /DecodeParms << /Predictor 12 /Columns 3 >>",
                FlateEncode(predicted));

  TgtPDDocument doc;
  doc.LoadDocument(std::make_shared<TgtMemoryStream>(pdf.Build()));
  // An edit of the predicted image's dictionary that leaves its filter
  // entries alone keeps its stored bytes.
  auto* image = As<TgtPDStream>(doc.GetBaseDoc()->GetObject(7));
  ASSERT_NE(image, nullptr);
  image->GetDict()->SetKeyValue("Width", std::make_unique<TgtPDInteger>(3));
  TgtMemoryStream out;
  doc.SaveDocument(out, TgtPDSaveFlags{});
  const std::string& bytes = out.Data();

  // Output numbers: catalog 1, pages 2, page 3, then the streams in the
  // order the page reaches them.
  Reloaded reloaded(bytes);
  auto* copied = reloaded.Stream(4);
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->GetRawData(), flateData);  // unchanged and filtered: byte for byte
  auto* compressed = reloaded.Stream(5);
  ASSERT_NE(compressed, nullptr);
  EXPECT_EQ(compressed->GetDict()->LookUpName("Filter"), "FlateDecode");
  // FlateEncode gives the expected bytes as well, so this holds only while the writer compresses
  // with the same settings.
  EXPECT_EQ(compressed->GetRawData(), FlateEncode(plain));
  // The default of -1 can equal no size, so a missing Length fails the check.
  EXPECT_EQ(compressed->GetDict()->LookUpInteger("Length", -1),
            static_cast<std::int64_t>(FlateEncode(plain).size()));
  auto* dct = reloaded.Stream(6);
  ASSERT_NE(dct, nullptr);
  // The data is no real JPEG, so it can only come through intact if the writer copies it without
  // decoding.
  EXPECT_EQ(dct->GetRawData(), jpeg);
  EXPECT_NE(dct->GetDict()->LookUp("DecodeParms"), nullptr);
  auto* edited = reloaded.Stream(7);
  ASSERT_NE(edited, nullptr);
  EXPECT_EQ(edited->GetRawData(), FlateEncode(predicted));
  EXPECT_NE(edited->GetDict()->LookUp("DecodeParms"), nullptr);
  EXPECT_EQ(edited->GetDict()->LookUpInteger("Width", 0), 3);
  // The stored rows still carry their tags and differences. Only with Predictor and Columns kept
  // in DecodeParms do the 8 inflated bytes turn into these 6.
  EXPECT_EQ(edited->GetDecodedData(), std::string("\x01\x02\x03\x02\x03\x04", 6));
}

TEST(WriterTest, IncrementalUpdateAfterABareLineFeed) {
  test::PdfBuilder pdf;
  pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  pdf.Add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  pdf.Add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
  const std::string original = pdf.Build();  // ends with "%%EOF\n"
  TgtPDDocument doc;
  doc.LoadDocument(std::make_shared<TgtMemoryStream>(original));
  auto* page = As<TgtPDDictionary>(doc.GetBaseDoc()->GetObject(3));
  // The only change made, so the page is the object the update has to carry.
  page->SetKeyValue("Rotate", std::make_unique<TgtPDInteger>(90));
  TgtMemoryStream out;
  TgtPDSaveFlags flags;
  flags.Incremental = true;
  doc.SaveDocument(out, flags);
  const std::string& bytes = out.Data();
  // An incremental save appends: every original byte must stay in place, or the offsets in the old
  // cross-reference table would no longer fit.
  ASSERT_EQ(bytes.compare(0, original.size(), original), 0);
  EXPECT_EQ(bytes.substr(original.size(), 2), "\r\n");
  // The update ends with a line break after the marker, while the full save above stops right at
  // %%EOF.
  EXPECT_EQ(bytes.substr(bytes.size() - 7), "%%EOF\r\n");
  // Searched apart from the original, which has a page object 3 of its own.
  const std::string update = bytes.substr(original.size());
  EXPECT_NE(update.find("3 0 obj\r\n"), std::string::npos);  // the page, under its own number
  // Prev leads to the older table, through which a reader finds the objects that the update does
  // not repeat.
  EXPECT_NE(update.find("/Prev "), std::string::npos);
  Reloaded reloaded(bytes);
  ASSERT_NE(reloaded.Dict(3), nullptr);
  EXPECT_EQ(reloaded.Dict(3)->LookUpInteger("Rotate", 0), 90);
}

}  // namespace
}  // namespace rotulix::pdf
