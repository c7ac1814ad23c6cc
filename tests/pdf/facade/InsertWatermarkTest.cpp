// Watermarks over a page range, and the TrueType data a text watermark
// embeds.
#include <gtest/gtest.h>

#include "pdf/bytes/MemoryStream.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/document/PDDocument.h"
#include "pdf/facade/PDFDocument.h"
#include "pdf/facade/PageRange.h"
#include "pdf/facade/TextWatermarkTemplate.h"
#include "pdf/page/PDContentStream.h"
#include "pdf/page/PDContents.h"
#include "pdf/page/PDPage.h"
#include "pdf/page/PDResource.h"
#include "platform/FontLookup.h"
#include "tests/pdf/document/DocumentFixtures.h"

namespace rotulix::pdf {
namespace {

// Template shared by the watermark tests. It asks for Calibri, so the tests that read embedded
// font data depend on what the platform finds for that family.
TgtTextWatermarkTemplate Label() {
  TgtTextWatermarkTemplate text;
  text.FText = "Aluno";
  text.SetFont({"Calibri", 12, 0, 0, 0});
  return text;
}

TEST(InsertWatermarkTest, PagesOfTheRangeInOrderAndNothingBeforeALoad) {
  const TgtTextWatermarkTemplate label = Label();
  TgtPDFDocument empty;
  // Without a loaded document the call does nothing; even page "1", which does not exist here,
  // raises no error.
  EXPECT_NO_THROW(empty.InsertWatermark(label, "1"));

  TgtPDFDocument doc;
  TgtMemoryStream source(test::MarkedDocument(3).Build());
  ASSERT_TRUE(doc.LoadFromStream(source));
  // Page 2 exists and page 9 does not, so the list must be checked as a whole before the first
  // stamp.
  EXPECT_THROW(doc.InsertWatermark(label, "2,9"), EInvalidPageError);
  // Refused before any page is stamped.
  EXPECT_EQ(doc.GetPDDocument()->GetPage(2)->GetCurrentContentStream(), nullptr);

  doc.InsertWatermark(label, "3,1,3");
  const auto streams = [&](int page) {
    return doc.GetPDDocument()->GetPage(page)->GetContents()->GetStreamCount();
  };
  // How many streams one stamp adds is left open; page 1's surplus over its original single stream
  // serves as the unit for page 3 below.
  EXPECT_GT(streams(1), 1u);
  EXPECT_EQ(streams(2), 1u);
  // Page 3 is named twice and stamped twice, each time as page 1 was.
  EXPECT_EQ(streams(3) - 1, 2 * (streams(1) - 1));
}

TEST(TrueTypeFontDataTest, CompleteInstalledFileOrNothing) {
  TgtMemoryStream data;
  TgtPDFDocument::GetTrueTypeFontData({"Calibri", 12, 0, 0, 0}, data);
  // Same family, neither bold nor italic, looked up directly, so the bytes can be compared with
  // the file itself.
  const auto installed = platform::FindInstalledFont("Calibri", false, false);
  ASSERT_TRUE(installed);
  EXPECT_EQ(data.Data(), installed->bytes);

  // Filled beforehand, because an empty stream could not show whether an unknown family leaves the
  // target alone or clears it.
  TgtMemoryStream untouched("kept");
  TgtPDFDocument::GetTrueTypeFontData({"No Such Family Rotulix", 12, 0, 0, 0}, untouched);
  EXPECT_EQ(untouched.Data(), "kept");
}

TEST(TrueTypeFontDataTest, FullEmbeddingPutsTheFileIntoTheDescriptor) {
  TgtPDFDocument doc;
  TgtMemoryStream source(test::MarkedDocument(1).Build());
  ASSERT_TRUE(doc.LoadFromStream(source));
  TgtTextWatermarkTemplate text = Label();
  text.FEmbedTrueTypeFonts = TgtFontEmbedding::tfeFull;
  doc.InsertWatermark(text, "1");
  TgtPDPage& page = *doc.GetPDDocument()->GetPage(1);
  const TgtPDDictionary* fonts = page.GetResource()->GetSubDictionary(TgtPDResourceType::resFont);
  ASSERT_NE(fonts, nullptr);
  const TgtPDDictionary* font = nullptr;
  for (std::size_t i = 0; i < fonts->GetLength(); ++i) {
    // rfind with position 0 is a prefix test: it accepts keys that start with PPFnt, the font the
    // watermark added, and passes over other fonts of the page.
    if (fonts->GetKey(i)->rfind("PPFnt", 0) == 0) font = As<TgtPDDictionary>(fonts->GetValue(i));
  }
  ASSERT_NE(font, nullptr);
  const auto* descriptor = font->LookUpAs<TgtPDDictionary>("FontDescriptor");
  ASSERT_NE(descriptor, nullptr);
  // FontFile2 is the descriptor key under which PDF stores a TrueType font program.
  EXPECT_NE(descriptor->LookUp("FontFile2"), nullptr);
}

}  // namespace
}  // namespace rotulix::pdf
