// Page size, the top-down Y conversion, resource lists and adding named
// resources to a page, judged through the object model and the saved file.
#include <regex>
#include <set>

#include "pdf/core/PDBaseDoc.h"
#include "pdf/core/PDIndirectRef.h"
#include "pdf/core/PDName.h"
#include "pdf/core/PDReal.h"
#include "pdf/font/PDFont.h"
#include "pdf/page/PDColorSpace.h"
#include "pdf/page/PDGState.h"
#include "pdf/page/PDResource.h"
#include "pdf/page/PDXObject.h"
#include "pdf/page/ResourceNames.h"
#include "tests/pdf/page/PageTreeFixtures.h"

namespace rotulix::pdf::pagetest {
namespace {

// One page whose own dictionary gets pageEntries, with the size expected from it. y is a position
// counted down from the top of the page and nativeY the same position counted up from the bottom.
struct GeometryCase {
  const char* name;
  const char* pageEntries;
  double width, height;
  double y, nativeY;
};

class PageGeometryTest : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(PageGeometryTest, SizeAndNativeY) {
  const GeometryCase& c = GetParam();
  // In the shape string, braces right after an opening bracket add entries to that node, and
  // braces after a number add them to that page. The null MediaBox on the root keeps the fixture's
  // inherited box out, so the case's own entries decide the size.
  auto doc =
      LoadBytes(TreePdf(std::string("[{/MediaBox null} 1 {") + c.pageEntries + "}]").Build());
  TgtPDPage* page = doc->GetPage(1);
  ASSERT_NE(page, nullptr);
  EXPECT_DOUBLE_EQ(page->GetPageWidth(), c.width);
  EXPECT_DOUBLE_EQ(page->GetPageHeight(), c.height);
  // The result is the page height minus y, or the width minus y when the page is turned by a
  // quarter: with 612 by 792 and Rotate 90, y 10 gives 612 - 10 = 602.
  EXPECT_DOUBLE_EQ(page->GetNativeYPos(c.y), c.nativeY);
}

// The size ignores Rotate, so the turned pages still report 612 by 792. Angles are reduced to one
// turn first: -90 counts as 270 and 450 as 90. CropBoxWins measures within the crop box, 630 - 30
// = 600, without adding its lower edge back. BelowTheBottomIsMirrored gives 100 - 150 = -50,
// returned as 50. NoBoxes falls back to 612 by 792.
INSTANTIATE_TEST_SUITE_P(
    Boxes, PageGeometryTest,
    ::testing::Values(
        GeometryCase{"A4MediaBox", "/MediaBox [0 0 595 842]", 595, 842, 10, 832},
        GeometryCase{"CropBoxWins", "/MediaBox [0 0 612 792] /CropBox [20 30 420 630]", 400, 600,
                     600, 0},
        GeometryCase{"Rotate90UsesWidth", "/MediaBox [0 0 612 792] /Rotate 90", 612, 792, 10, 602},
        GeometryCase{"RotateMinus90CountsAs270", "/MediaBox [0 0 612 792] /Rotate -90", 612, 792,
                     10, 602},
        GeometryCase{"Rotate450CountsAs90", "/MediaBox [0 0 612 792] /Rotate 450", 612, 792, 10,
                     602},
        GeometryCase{"Rotate180UsesHeight", "/MediaBox [0 0 612 792] /Rotate 180", 612, 792, 10,
                     782},
        GeometryCase{"ReversedCorners", "/MediaBox [612 792 0 0]", 612, 792, 92, 700},
        GeometryCase{"NoBoxes", "", 612, 792, 0, 792},
        GeometryCase{"BelowTheBottomIsMirrored", "/MediaBox [0 0 100 100]", 100, 100, 150, 50}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PageResourceTest, AddingToAPageWithoutResourcesMakesAnIndirectDictionary) {
  auto doc = LoadBytes(TreePdf("[{/Resources null} 1]").Build());
  TgtPDPage* page = doc->GetPage(1);
  // The null on the root leaves nothing to inherit. Without this precondition the test would
  // exercise an existing dictionary instead of the creation of a new one.
  ASSERT_EQ(page->GetResource(), nullptr);
  // The new object number makes the font an indirect object, so the page can refer to it.
  // AddToCollection then takes ownership, and the raw pointer it returns serves for the rest of
  // the test.
  auto font =
      std::make_unique<TgtPDDictionary>(doc->GetBaseDoc(), doc->GetBaseDoc()->NewObjectNumber(), 0);
  font->Add("Type", std::make_unique<TgtPDName>("Font"));
  font->Add("Subtype", std::make_unique<TgtPDName>("Type1"));
  font->Add("BaseFont", std::make_unique<TgtPDName>("Courier"));
  TgtPDBaseObject* added = doc->GetBaseDoc()->AddToCollection(std::move(font));

  page->AddResource(TgtPDResourceType::resFont, "PPFnt123", added);

  const auto* ref = As<TgtPDIndirectRef>(page->GetPageDict()->LookupRefObj("Resources"));
  ASSERT_NE(ref, nullptr) << "the new resource dictionary is an indirect object";
  TgtPDResource* resource = page->GetResource();
  ASSERT_NE(resource, nullptr);
  TgtPDDictionary* fonts = resource->GetSubDictionary(TgtPDResourceType::resFont);
  ASSERT_NE(fonts, nullptr);
  // LookupRefObj hands back the entry as stored, without following the reference. That is what
  // lets the test tell a reference to the added font from a copy placed directly in the
  // dictionary.
  const auto* entry = As<TgtPDIndirectRef>(fonts->LookupRefObj("PPFnt123"));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->ObjNumber(), added->ObjNumber());

  const WrittenFile file = Inspect(Save(*doc, "font"));
  EXPECT_EQ(file.checkExit, 0) << file.checkOutput;
  // pdffonts reads the saved file on its own, so the font must be reachable from the page there
  // and not just in the object model.
  const auto fontsUsed = RunCommand("pdffonts " + ShellQuote(TempPdf("font").string()));
  EXPECT_NE(fontsUsed.output.find("Courier"), std::string::npos) << fontsUsed.output;
}

// Both pages inherit one resource dictionary from the root. AddResource on page 1 writes into that
// shared dictionary and gives the page no private one, so an added name becomes visible on page 2
// as well.
TEST(PageResourceTest, InheritedResourcesReceiveTheEntryForEveryPage) {
  auto doc = LoadBytes(TreePdf("[1 2]").Build());
  auto state =
      std::make_unique<TgtPDDictionary>(doc->GetBaseDoc(), doc->GetBaseDoc()->NewObjectNumber(), 0);
  state->Add("ca", std::make_unique<TgtPDReal>(0.5));
  TgtPDBaseObject* added = doc->GetBaseDoc()->AddToCollection(std::move(state));

  doc->GetPage(1)->AddResource(TgtPDResourceType::resExtGState, "PPGS7", added);

  TgtPDGState* seenFromPage2 = doc->GetPage(2)->GetResource()->LookUpGState("PPGS7");
  ASSERT_NE(seenFromPage2, nullptr);
  EXPECT_DOUBLE_EQ(seenFromPage2->GetNonStrokeAlpha(), 0.5);
  // The state sets ca and not CA, which differ in case alone. -1 reports that an entry is absent,
  // which keeps it apart from a real alpha of 0.
  EXPECT_DOUBLE_EQ(seenFromPage2->GetStrokeAlpha(), -1.0);
}

TEST(PageResourceTest, ListsFollowTheSubDictionaryOrderAndLaterAdditions) {
  auto doc = LoadBytes(
      TreePdf("[{/Resources << /ExtGState << /A << /CA 1 >> /B << /CA 0.25 >> >> /ColorSpace << "
              "/CS0 [/ICCBased 2 0 R] /CS1 /DeviceGray >> >>} 1]")
          .Build());
  // This pointer is kept across the later AddResource, so the third state has to appear in the
  // lists of the same resource object.
  TgtPDResource* resource = doc->GetPage(1)->GetResource();
  ASSERT_EQ(resource->GetGStateCount(), 2u);
  EXPECT_EQ(resource->GetGState(0)->GetTag(), "A");
  EXPECT_DOUBLE_EQ(resource->GetGState(0)->GetStrokeAlpha(), 1.0);
  EXPECT_DOUBLE_EQ(resource->LookUpGState("B")->GetStrokeAlpha(), 0.25);
  EXPECT_EQ(resource->LookUpGState("b"), nullptr) << "tags are case-sensitive";
  ASSERT_EQ(resource->GetColorSpaceCount(), 2u);
  // The family is the first name of an array such as the one under CS0, or the bare name itself as
  // under CS1.
  EXPECT_EQ(resource->LookUpColorSpace("CS0")->GetFamily(), "ICCBased");
  EXPECT_EQ(resource->LookUpColorSpace("CS1")->GetFamily(), "DeviceGray");

  // An empty dictionary is enough to count as a graphics state. The addition goes to the end of
  // the list, so it is found at index 2 after A and B.
  auto state =
      std::make_unique<TgtPDDictionary>(doc->GetBaseDoc(), doc->GetBaseDoc()->NewObjectNumber(), 0);
  TgtPDBaseObject* added = doc->GetBaseDoc()->AddToCollection(std::move(state));
  const std::string name = resource->GetResourceName(TgtPDResourceType::resExtGState);
  doc->GetPage(1)->AddResource(TgtPDResourceType::resExtGState, name, added);
  ASSERT_EQ(resource->GetGStateCount(), 3u);
  EXPECT_EQ(resource->GetGState(2)->GetTag(), name);
}

TEST(ResourceNameTest, NamesHaveThePrefixAndADecimalSuffixInRange) {
  auto doc = LoadBytes(TreePdf("[1]").Build());
  TgtPDResource* resource = doc->GetPage(1)->GetResource();
  const std::pair<TgtPDResourceType, std::string> kinds[] = {
      {TgtPDResourceType::resExtGState, "PPGS"}, {TgtPDResourceType::resColorSpace, "PPCS"},
      {TgtPDResourceType::resXObject, "PPXbj"},  {TgtPDResourceType::resFont, "PPFnt"},
      {TgtPDResourceType::resPattern, "PPPtrn"}, {TgtPDResourceType::resShading, "PPShd"}};
  std::set<std::string> seen;
  for (const auto& [kind, prefix] : kinds) {
    for (int i = 0; i < 50; ++i) {
      const std::string name = resource->GetResourceName(kind);
      // The suffix is a plain decimal number: 0 by itself is allowed, leading zeros are not.
      // regex_match has to cover the whole name, so trailing characters fail too.
      const std::regex form(prefix + "(0|[1-9][0-9]*)");
      std::smatch m;
      ASSERT_TRUE(std::regex_match(name, m, form)) << name;
      EXPECT_LE(std::stoull(m[1]), kMaxResourceNameSuffix);
      seen.insert(name);
    }
  }
  // Six kinds with 50 names each make 300. The names are not added to the page, so its dictionary
  // cannot be what keeps them apart.
  EXPECT_EQ(seen.size(), 300u) << "names drawn in one run differ";
}

// The predicate answers whether a candidate is taken. It says yes to calls 1 and 2 and no to call
// 3, so the third candidate is returned and the predicate is not asked again.
TEST(ResourceNameTest, ATakenNameIsDrawnAgain) {
  int calls = 0;
  const std::string name = NewResourceName("PPFnt", [&calls](const std::string&) {
    return ++calls < 3;  // the first two candidates are taken
  });
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(name.rfind("PPFnt", 0), 0u);
}


// GetFontByName compares BaseFont, while LookUpFont compares the tag in the resource dictionary.
// Mixing them up would make F1 findable by name or Calibri by tag.
TEST(PageResourceTest, FontsAreFoundByBaseFontNameNotByTag) {
  auto doc = LoadBytes(
      TreePdf("[{/Resources << /Font << /F1 << /Type /Font /Subtype /TrueType /BaseFont /Calibri "
              ">> /F2 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> /F3 << /Type /Font "
              ">> >> >>} 1]")
          .Build());
  TgtPDResource* resource = doc->GetPage(1)->GetResource();
  EXPECT_EQ(resource->GetFontCount(), 2u) << "a font without Subtype is no font";
  ASSERT_NE(resource->GetFontByName("Calibri"), nullptr);
  EXPECT_EQ(resource->GetFontByName("Calibri")->GetTag(), "F1");
  EXPECT_EQ(resource->GetFontByName("F1"), nullptr);
  EXPECT_EQ(resource->LookUpFont("F2")->GetName(), "Helvetica");
}

TEST(PageResourceTest, XObjectsAreListedByKind) {
  PdfBuilder pdf;
  pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  pdf.Add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  pdf.Add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /XObject << "
             "/Im1 4 0 R /Fm1 5 0 R /Bad 6 0 R >> >> >>");
  // One pixel of 8-bit gray takes exactly one byte of data.
  pdf.AddStream(4, "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
                   "/BitsPerComponent 8", std::string(1, '\x80'));
  pdf.AddStream(5, "/Type /XObject /Subtype /Form /BBox [0 0 1 1]", "");
  pdf.Add(6, "42");
  auto doc = LoadBytes(pdf.Build());
  TgtPDResource* resource = doc->GetPage(1)->GetResource();
  ASSERT_EQ(resource->GetXObjectCount(), 2u) << "a value that is no XObject is left out";
  EXPECT_TRUE(resource->LookUpXObject("Im1")->IsImage());
  EXPECT_TRUE(resource->LookUpXObject("Fm1")->IsForm());
  EXPECT_EQ(resource->LookUpXObject("Bad"), nullptr);
}

}  // namespace
}  // namespace rotulix::pdf::pagetest
