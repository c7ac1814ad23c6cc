// Existing XObjects of a document: MakeXObject chooses the class by
// "Subtype", TgtPDImage reads its values (full keys and the abbreviations
// of inline images), and TgtPDImageStream delivers sample rows.
#include <gtest/gtest.h>

#include "pdf/bytes/MemoryStream.h"
#include "pdf/core/PDArray.h"
#include "pdf/core/PDBoolean.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDIndirectRef.h"
#include "pdf/core/PDInteger.h"
#include "pdf/core/PDName.h"
#include "pdf/core/PDStream.h"
#include "pdf/document/PDDocument.h"
#include "pdf/page/PDForm.h"
#include "pdf/page/PDImage.h"
#include "pdf/page/PDImageStream.h"
#include "pdf/page/PDPostScript.h"
#include "pdf/page/PDResource.h"
#include "tests/support/PdfBuilder.h"

namespace rotulix::pdf::imagetest {
namespace {

// Objects: 1 catalog, 2 pages, 3 page whose resources name the XObjects
// 10 to 16 and a colour space CS0; 20 is the colour space's definition.
std::unique_ptr<TgtPDDocument> XObjectDocument() {
  test::PdfBuilder pdf;
  pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  pdf.Add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  pdf.Add(3,
          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << /ColorSpace "
          "<< /CS0 20 0 R >> /XObject << /Im1 10 0 R /Fm1 11 0 R /PS1 12 0 R /X1 13 0 R "
          "/Im2 14 0 R /Im3 15 0 R /Fm2 16 0 R >> >> >>");
  // The data length follows from the entries: 4 pixels by 2 rows by 3 components at one byte each
  // make 24 bytes. Change a dimension and the string must change with it.
  pdf.AddStream(
      10,
      "/Type /XObject /Subtype /Image /Width 4 /Height 2 /BitsPerComponent 8 "
      "/ColorSpace /DeviceRGB /Interpolate true /Intent /Perceptual /Decode [1 0 1 0 1 0]",
      std::string(24, 'x'));
  pdf.AddStream(11,
                "/Type /XObject /Subtype /Form /BBox [0 0 50 60] /Matrix [2 0 0 2 5 6] "
                "/Resources << /Font << >> >>",
                "0 0 m");
  pdf.AddStream(12, "/Type /XObject /Subtype /PS", "%!PS");
  pdf.AddStream(13, "/Type /XObject /Subtype /Unknown", "");
  // BitsPerComponent is left out on purpose for the mask test, which expects the depth to come
  // from ImageMask. At one bit per pixel 8 by 8 pixels fill 8 bytes. Mask is an array of numbers
  // here, while SMask is a reference to another image.
  pdf.AddStream(14, "/Subtype /Image /Width 8 /Height 8 /ImageMask true /Mask [0 3] /SMask 10 0 R",
                std::string(8, '\0'));
  pdf.AddStream(15, "/Subtype /Image /Width -1 /ColorSpace /CS0 /BitsPerComponent 4", "");
  // With no Subtype at all, this stream is only recognised when the caller says it belongs to an
  // appearance.
  pdf.AddStream(16, "/BBox [0 0 1 1]", "");
  // The highest index is 1, so the table holds two RGB entries of three bytes: 000000 and FFFFFF.
  pdf.Add(20, "[/Indexed /DeviceRGB 1 <000000FFFFFF>]");
  auto doc = std::make_unique<TgtPDDocument>();
  doc->LoadDocument(std::make_shared<TgtMemoryStream>(pdf.Build()));
  return doc;
}

TEST(MakeXObject, ChoosesTheClassBySubtype) {
  auto doc = XObjectDocument();
  TgtPDBaseDoc* base = doc->GetBaseDoc();
  // When made is false, type is a filler that the loop does not compare. Object 16 appears twice,
  // and only inAppearance differs: without it nothing is made, with it the stream counts as a
  // form.
  struct Case {
    std::uint32_t number;
    bool inAppearance;
    bool made;
    TgtXObjectType type;
  };
  const Case cases[] = {
      {10, false, true, xtImage},  {11, false, true, xtForm},   {12, false, true, xtPostScript},
      {13, false, false, xtImage}, {16, false, false, xtImage}, {16, true, true, xtForm},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    TgtPDIndirectRef ref(c.number, 0);
    const auto xobject = TgtPDXObject::MakeXObject(base, nullptr, "Tag", &ref, c.inAppearance);
    // The comparison is fatal, so a row with the wrong outcome ends the test before a null pointer
    // could be used below.
    ASSERT_EQ(xobject != nullptr, c.made);
    if (!xobject) continue;
    EXPECT_EQ(xobject->GetSubType(), c.type);
    EXPECT_EQ(xobject->IsImage(), c.type == xtImage);
    EXPECT_EQ(xobject->IsForm(), c.type == xtForm);
    EXPECT_EQ(xobject->IsPostScript(), c.type == xtPostScript);
    // Pointer equality shows that the XObject refers to the document's own object and not to a
    // copy.
    EXPECT_EQ(xobject->GetBaseObject(), base->GetObject(c.number));
    EXPECT_EQ(xobject->GetTagName(), "Tag");
    EXPECT_TRUE(xobject->IsName("Tag"));
    EXPECT_FALSE(xobject->IsName("tag"));
    // GetSubType alone could report the right value from the wrong class, so the dynamic type is
    // checked too.
    EXPECT_EQ(dynamic_cast<TgtPDImage*>(xobject.get()) != nullptr, c.type == xtImage);
    EXPECT_EQ(dynamic_cast<TgtPDForm*>(xobject.get()) != nullptr, c.type == xtForm);
    EXPECT_EQ(dynamic_cast<TgtPDPostScript*>(xobject.get()) != nullptr, c.type == xtPostScript);
  }
  // A null reference is answered with a null result, not an exception.
  EXPECT_EQ(TgtPDXObject::MakeXObject(base, nullptr, "Tag", nullptr), nullptr);
}

TEST(PDImage, ReadsTheValuesOfAnImageXObject) {
  auto doc = XObjectDocument();
  TgtPDBaseDoc* base = doc->GetBaseDoc();
  TgtPDImage image(base->GetObject(10), base, nullptr, "Im1");
  EXPECT_EQ(image.GetWidth(), 4);
  EXPECT_EQ(image.GetHeight(), 2);
  EXPECT_EQ(image.GetBitsPerComponent(), 8);
  EXPECT_EQ(image.GetColorSpaceName(), "DeviceRGB");
  EXPECT_FALSE(image.GetImageMask());
  EXPECT_TRUE(image.GetInterpolate());
  EXPECT_EQ(image.GetIntentType(), "Perceptual");
  // Decode holds one pair per component, so three components give six numbers. Each pair runs from
  // 1 down to 0, which keeps them apart from the usual 0 to 1.
  EXPECT_EQ(image.GetDecode(), (std::vector<double>{1, 0, 1, 0, 1, 0}));
  EXPECT_FALSE(image.GetHasColorKeyMask());
  EXPECT_EQ(image.GetSoftmask(), nullptr);
  EXPECT_FALSE(image.GetIsInlineImage());
}

TEST(PDImage, MasksDefaultsAndNamedColourSpaces) {
  auto doc = XObjectDocument();
  TgtPDBaseDoc* base = doc->GetBaseDoc();
  // The images below receive the address of this object. It is declared before them and therefore
  // destroyed after them.
  TgtPDResource resources(doc->GetPageBaseObject(1)->LookUpAs<TgtPDDictionary>("Resources"), base,
                          nullptr);

  TgtPDImage mask(base->GetObject(14), base, &resources, "Im2");
  EXPECT_TRUE(mask.GetImageMask());
  EXPECT_EQ(mask.GetBitsPerComponent(), 1);  // implied by ImageMask
  // An array under Mask, here [0 3], is what counts as a colour key.
  EXPECT_TRUE(mask.GetHasColorKeyMask());
  // The reference in SMask is followed: the result is object 10 itself, not the reference to it.
  EXPECT_EQ(mask.GetSoftmask(), base->GetObject(10));
  EXPECT_EQ(mask.GetColorSpace(), nullptr);
  EXPECT_TRUE(mask.GetDecode().empty());

  // Width -1 and a missing height read as 0; CS0 comes from the resources.
  TgtPDImage named(base->GetObject(15), base, &resources, "Im3");
  EXPECT_EQ(named.GetWidth(), 0);
  EXPECT_EQ(named.GetHeight(), 0);
  EXPECT_EQ(named.GetBitsPerComponent(), 4);
  // The lookup takes two steps: the name CS0 is found in the page's ColorSpace resources, and the
  // reference there leads to object 20.
  EXPECT_EQ(named.GetColorSpace(), base->GetObject(20));
  // The name reported is the family at the head of the colour space array, not the resource name
  // CS0.
  EXPECT_EQ(named.GetColorSpaceName(), "Indexed");

  // Without the resources that define it, the name stays unresolved.
  TgtPDImage orphan(base->GetObject(15), base, nullptr, "Im3");
  EXPECT_EQ(orphan.GetColorSpace(), nullptr);
}

TEST(PDImage, InlineImagesUseTheAbbreviatedKeys) {
  // An inline image has no object in a file, so the dictionary is built by hand and the image gets
  // neither document nor resources. The dictionary must outlive the image that reads it.
  TgtPDDictionary dict;
  dict.Add("W", std::make_unique<TgtPDInteger>(3));
  dict.Add("H", std::make_unique<TgtPDInteger>(5));
  dict.Add("BPC", std::make_unique<TgtPDInteger>(2));
  dict.Add("CS", std::make_unique<TgtPDName>("G"));
  dict.Add("I", std::make_unique<TgtPDBoolean>(true));
  auto decode = std::make_unique<TgtPDArray>();
  decode->Add(std::make_unique<TgtPDInteger>(1));
  decode->Add(std::make_unique<TgtPDInteger>(0));
  dict.Add("D", std::move(decode));
  TgtPDImage image(&dict, nullptr, nullptr, "", true);
  EXPECT_TRUE(image.GetIsInlineImage());
  EXPECT_EQ(image.GetWidth(), 3);
  EXPECT_EQ(image.GetHeight(), 5);
  EXPECT_EQ(image.GetBitsPerComponent(), 2);
  // The abbreviated value is returned as written. Only the keys are matched to their long forms,
  // so callers see G and not DeviceGray.
  EXPECT_EQ(image.GetColorSpaceName(), "G");
  EXPECT_TRUE(image.GetInterpolate());
  EXPECT_EQ(image.GetDecode(), (std::vector<double>{1, 0}));
}

TEST(PDForm, BoxMatrixAndResources) {
  auto doc = XObjectDocument();
  TgtPDBaseDoc* base = doc->GetBaseDoc();
  TgtPDForm own(base->GetObject(11), base, nullptr, "Fm1");
  EXPECT_EQ(own.GetBBox(), (std::vector<double>{0, 0, 50, 60}));
  EXPECT_EQ(own.GetMatrix(), (std::vector<double>{2, 0, 0, 2, 5, 6}));
  // Both checks are fatal because the next expectation dereferences the resources.
  ASSERT_TRUE(own.HasOwnResources());
  ASSERT_NE(own.GetResources(), nullptr);
  EXPECT_NE(own.GetResources()->GetResourceDict()->LookUp("Font"), nullptr);

  TgtPDResource pageResources(doc->GetPageBaseObject(1)->LookUpAs<TgtPDDictionary>("Resources"),
                              base, nullptr);
  // Object 16 has neither Resources nor Matrix. Its resources stay null until SetResources lends
  // it some, and the pointer is then returned unchanged, so the lender must stay alive. The matrix
  // falls back to the identity.
  TgtPDForm borrowed(base->GetObject(16), base, nullptr, "Fm2");
  EXPECT_FALSE(borrowed.HasOwnResources());
  EXPECT_EQ(borrowed.GetResources(), nullptr);
  borrowed.SetResources(&pageResources);
  EXPECT_EQ(borrowed.GetResources(), &pageResources);
  EXPECT_EQ(borrowed.GetMatrix(), (std::vector<double>{1, 0, 0, 1, 0, 0}));
}

// A plain literal converted to std::string ends at its first zero byte. Data with zeros in it
// would need the constructor that takes a length.
std::shared_ptr<TgtMemoryStream> Bytes(std::string data) {
  return std::make_shared<TgtMemoryStream>(std::move(data));
}

TEST(PDImageStream, UnpacksRowsOfEveryDepth) {
  struct Case {
    const char* name;
    std::string data;
    int width;
    int comps;
    int bits;
    std::vector<std::vector<std::uint16_t>> rows;
  };
  // Each row starts on a new byte. Five 2-bit values need 10 bits, hence two bytes: 1B gives 0, 1,
  // 2, 3 and the top of C0 gives the last 3. Five 4-bit values take three bytes, and the unused
  // low half of the third is not returned, unlike the padding of 1-bit rows.
  const Case cases[] = {
      // 1 bit: rows of 3 values are padded to 8 and start on a byte.
      {"1 bit", "\xA0\x40", 3, 1, 1, {{1, 0, 1, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0, 0, 0}}},
      {"2 bits", "\x1B\xC0", 5, 1, 2, {{0, 1, 2, 3, 3}}},
      {"4 bits", "\x12\x34\x50\xAB\xCD\xE0", 5, 1, 4, {{1, 2, 3, 4, 5}, {0xA, 0xB, 0xC, 0xD, 0xE}}},
      {"8 bits RGB", "\x01\x02\x03\x04\x05\x06", 2, 3, 8, {{1, 2, 3, 4, 5, 6}}},
      {"16 bits", std::string("\x12\x34\xFF\xFE", 4), 2, 1, 16, {{0x1234, 0xFFFE}}},
      // The data ends inside the second row: it comes back short.
      {"short", "\x01\x02\x03", 2, 1, 8, {{1, 2}, {3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TgtPDImageStream stream(Bytes(c.data), c.width, c.comps, c.bits);
    // The second pass proves that Reset goes back to the first row, also after the end was
    // reached.
    for (int pass = 0; pass < 2; ++pass) {
      for (const auto& row : c.rows) {
        const auto* line = stream.GetLine();
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(*line, row);
      }
      // The end is reported by null, and this holds after a short row too.
      EXPECT_EQ(stream.GetLine(), nullptr);
      stream.Reset();
    }
  }
}

TEST(PDImageStream, PixelsAndSkippedLines) {
  // Two pixels of three bytes make a 6-byte row, so the data are two rows. Skipping one passes
  // over 1 to 6; the next pixels start at 7 and 10, and then nothing is left to read or skip.
  TgtPDImageStream stream(Bytes("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C"), 2, 3, 8);
  EXPECT_TRUE(stream.SkipLine());
  const std::uint16_t* pixel = stream.GetPixel();
  ASSERT_NE(pixel, nullptr);
  EXPECT_EQ(pixel[0], 7);
  EXPECT_EQ(pixel[2], 9);
  pixel = stream.GetPixel();
  ASSERT_NE(pixel, nullptr);
  EXPECT_EQ(pixel[0], 10);
  EXPECT_EQ(stream.GetPixel(), nullptr);
  EXPECT_FALSE(stream.SkipLine());
}

TEST(PDImageStream, DeclaredSizeDoesNotDecideTheMemory) {
  // A width of two thousand million pixels over four bytes of data.
  TgtPDImageStream stream(Bytes("\x01\x02\x03\x04"), 2000000000, 3, 8);
  // The declared row would need 6,000,000,000 bytes, more than 32 bits can count. The row comes
  // back with the four values that exist, as for any data that end early.
  const auto* line = stream.GetLine();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->size(), 4u);
  EXPECT_EQ(stream.GetLine(), nullptr);
  // Layouts no image has deliver nothing.
  for (const auto& [comps, bits] : {std::pair{0, 8}, std::pair{3, 3}, std::pair{33, 8}}) {
    // Construction succeeds for zero components, 3 bits and 33 components alike. The refusal shows
    // only in GetLine, which returns null although two bytes are there.
    TgtPDImageStream odd(Bytes("\x01\x02"), 2, comps, bits);
    EXPECT_EQ(odd.GetLine(), nullptr);
  }
}

}  // namespace
}  // namespace rotulix::pdf::imagetest
