// What a page paints, in order: kinds, bounds, streams, resource names,
// forms expanded and refused, and malformed content passed over.
#include "pdf/page/PDPagePainting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/pdf/page/PaintingFixtures.h"

namespace rotulix::pdf::painttest {
namespace {

void ExpectBox(const TgtPageBox& box, double left, double bottom, double right, double top) {
  EXPECT_NEAR(box.Left, left, 1e-6);
  EXPECT_NEAR(box.Bottom, bottom, 1e-6);
  EXPECT_NEAR(box.Right, right, 1e-6);
  EXPECT_NEAR(box.Top, top, 1e-6);
}

// A page as an exam arrives and as the label leaves it: an image, text,
// a form with a path, then (in a later stream) the label's white box,
// its text in a font with widths, and its rule.
OnePage LabelledPage() {
  OnePage page;
  page.resources =
      "/XObject << /Logo 20 0 R /Fm1 21 0 R >> /Font << /F1 4 0 R /F2 5 0 R /F3 22 0 R >>";
  page.contents = {
      "q 200 0 0 100 50 600 cm /Logo Do Q\n"
      "BT /F1 10 Tf 50 700 Td (abc) Tj ET\n"
      "q 1 0 0 1 100 100 cm /Fm1 Do Q",
      "q 1 1 1 rg 14 789 486 39 re f Q\n"
      "BT /F2 10 Tf 20 800 Td 2 Tc (AB) Tj /F3 10 Tf 0 -12 Td <00010002> Tj ET\n"
      "0 0 0 RG 2 w 14 785 m 500 785 l S"};
  page.Stream(20,
              "/Type /XObject /Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 "
              "/ColorSpace /DeviceGray",
              std::string(1, '\x80'));
  page.Stream(21, "/Type /XObject /Subtype /Form /BBox [0 0 50 50] /Matrix [2 0 0 2 0 0]",
              "0 0 1 rg 0 0 10 10 re f");
  page.objects[22] =
      "<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /Identity-H "
      "/DescendantFonts [23 0 R] >>";
  page.objects[23] =
      "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /X /DW 1000 /W [1 [600 400]] >>";
  return page;
}

TEST(PagePaintingTest, ListsMarksInPaintingOrder) {
  LoadedPage loaded = Load(LabelledPage());
  ASSERT_NE(loaded.page, nullptr);
  const TgtPagePainting painting = ListPagePainting(*loaded.page);
  EXPECT_EQ(painting.problems, 0);
  ASSERT_EQ(painting.items.size(), 7u);
  const auto& items = painting.items;

  EXPECT_EQ(items[0].kind, TgtPaintKind::Image);
  EXPECT_EQ(items[0].resource, "Logo");
  ExpectBox(items[0].box, 50, 600, 250, 700);

  // Helvetica without widths: 1 em per byte; glyphs -0.3 to 1.1 em.
  EXPECT_EQ(items[1].kind, TgtPaintKind::Text);
  EXPECT_EQ(items[1].resource, "F1");
  ExpectBox(items[1].box, 50, 697, 80, 711);
  EXPECT_FALSE(items[1].onlyWhite);

  // Inside the form, under its matrix and the page's.
  EXPECT_EQ(items[2].kind, TgtPaintKind::Path);
  EXPECT_EQ(items[2].formDepth, 1);
  EXPECT_EQ(items[2].stream, 0u);
  EXPECT_TRUE(items[2].fills);
  ExpectBox(items[2].box, 100, 100, 120, 120);

  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(items[i].stream, 0u) << i;
  for (std::size_t i = 3; i < items.size(); ++i) {
    EXPECT_EQ(items[i].stream, 1u) << i;
    EXPECT_EQ(items[i].formDepth, 0) << i;
  }

  EXPECT_EQ(items[3].kind, TgtPaintKind::Path);
  EXPECT_TRUE(items[3].onlyWhite);
  EXPECT_TRUE(items[3].fills);
  EXPECT_FALSE(items[3].strokes);
  ExpectBox(items[3].box, 14, 789, 500, 828);

  // Widths 500 and 250 with 2 of character spacing after each glyph.
  EXPECT_EQ(items[4].kind, TgtPaintKind::Text);
  EXPECT_EQ(items[4].resource, "F2");
  EXPECT_FALSE(items[4].onlyWhite);
  ExpectBox(items[4].box, 20, 797, 20 + 5 + 2 + 2.5, 811);

  // Two-byte codes with widths from W: 600 and 400 thousandths, spacing 2
  // after the first glyph.
  EXPECT_EQ(items[5].kind, TgtPaintKind::Text);
  EXPECT_EQ(items[5].resource, "F3");
  ExpectBox(items[5].box, 20, 785, 20 + 6 + 2 + 4, 799);

  // A 2-point rule: half its width on each side, along a diagonal.
  EXPECT_EQ(items[6].kind, TgtPaintKind::Path);
  EXPECT_TRUE(items[6].strokes);
  EXPECT_FALSE(items[6].fills);
  EXPECT_LE(items[6].box.Bottom, 784.0);
  EXPECT_GE(items[6].box.Top, 786.0);
  EXPECT_LE(items[6].box.Left, 13.0);
}

TEST(PagePaintingTest, RefusesAFormThatDrawsItself) {
  OnePage page;
  page.resources += " /XObject << /Fm1 20 0 R >>";
  page.contents = {"/Fm1 Do 0 0 5 5 re S"};
  page.Stream(20,
              "/Type /XObject /Subtype /Form /BBox [0 0 100 100] "
              "/Resources << /XObject << /Fm1 20 0 R >> >>",
              "0 0 10 10 re f /Fm1 Do");
  LoadedPage loaded = Load(page);
  const TgtPagePainting painting = ListPagePainting(*loaded.page);
  ASSERT_EQ(painting.items.size(), 2u);
  EXPECT_EQ(painting.items[0].formDepth, 1);
  EXPECT_EQ(painting.items[1].formDepth, 0);
  EXPECT_TRUE(painting.items[1].strokes);
  EXPECT_EQ(painting.problems, 1);
}

TEST(PagePaintingTest, FormsNestOnlyTwelveDeep) {
  // Fm1 draws Fm2 ... Fm20 draws nothing more: each paints one square.
  OnePage page;
  page.resources += " /XObject << /Fm 20 0 R >>";
  page.contents = {"/Fm Do"};
  for (int i = 0; i < 20; ++i) {
    page.Stream(20 + i,
                "/Type /XObject /Subtype /Form /BBox [0 0 100 100] /Resources << /XObject << /Fm " +
                    std::to_string(21 + i) + " 0 R >> >>",
                "0 0 1 1 re f /Fm Do");
  }
  LoadedPage loaded = Load(page);
  const TgtPagePainting painting = ListPagePainting(*loaded.page);
  ASSERT_EQ(painting.items.size(), 12u);
  EXPECT_EQ(painting.items.back().formDepth, 12);
  EXPECT_EQ(painting.problems, 1);
}

TEST(PagePaintingTest, PassesOverMalformedContent) {
  OnePage page;
  page.resources += " /XObject << >>";
  page.contents = {"] 0 0 10 10 re f >> /Nowhere Do BT /F9 12 Tf (x) Tj ET Q Q Q 1 2 3"};
  LoadedPage loaded = Load(page);
  const TgtPagePainting painting = ListPagePainting(*loaded.page);
  ASSERT_EQ(painting.items.size(), 2u);
  EXPECT_EQ(painting.items[0].kind, TgtPaintKind::Path);
  EXPECT_EQ(painting.items[1].kind, TgtPaintKind::Text);
  // Two stray closers, the XObject and font that do not resolve, and the
  // numbers no operator takes.
  EXPECT_EQ(painting.problems, 5);
}

// From a stream on, the marks are painted from the page's initial state:
// what the streams before set (here a matrix) does not reach them.
TEST(PagePaintingTest, FromAStreamOnStartsFromThePagesInitialState) {
  OnePage page;
  page.contents = {"2 0 0 2 0 0 cm", "0 0 10 10 re f"};
  LoadedPage loaded = Load(page);
  const TgtPagePainting whole = ListPagePainting(*loaded.page);
  ASSERT_EQ(whole.items.size(), 1u);
  ExpectBox(whole.items[0].box, 0, 0, 20, 20);
  const TgtPagePainting last = ListPagePainting(*loaded.page, 1);
  ASSERT_EQ(last.items.size(), 1u);
  ExpectBox(last.items[0].box, 0, 0, 10, 10);
  EXPECT_EQ(last.items[0].stream, 1u);
  EXPECT_TRUE(ListPagePainting(*loaded.page, 2).items.empty());
}

TEST(PagePaintingTest, ShadingsFillTheClipOrThePage) {
  OnePage page;
  page.contents = {"/Sh1 sh q 10 20 30 40 re W n /Sh1 sh Q"};
  page.resources += " /Shading << /Sh1 << /ShadingType 2 >> >>";
  LoadedPage loaded = Load(page);
  const TgtPagePainting painting = ListPagePainting(*loaded.page);
  ASSERT_EQ(painting.items.size(), 2u);
  EXPECT_EQ(painting.items[0].kind, TgtPaintKind::Shading);
  ExpectBox(painting.items[0].box, 0, 0, 595, 842);
  ExpectBox(painting.items[1].box, 10, 20, 40, 60);
}

}  // namespace
}  // namespace rotulix::pdf::painttest
