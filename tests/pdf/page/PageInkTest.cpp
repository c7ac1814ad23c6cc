// Whether a page's own content or its annotations put ink where the label
// goes: text, scans with and without a white margin, white page grounds,
// invisible OCR text, 1-bit scans, image masks, forms, annotations and
// images that cannot be decoded.
#include "pdf/page/PDPageInk.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "tests/pdf/page/PaintingFixtures.h"

namespace rotulix::pdf::painttest {
namespace {

using platform::TRGBQuad;

// Builds one-page PDFs in memory, asks FindInkInBox what inks a given box, and compares the first
// finding with the kind expected. Each InkCase holds a builder, called only when its test runs,
// which composes a OnePage through the helpers below; Load then turns that into the page under
// test. An empty ink means that no finding at all may come back. The box defaults to kLabelBox,
// and the rotated pages pass their own.
struct InkCase {
  const char* name;
  std::function<OnePage()> page;
  std::optional<TgtPaintKind> ink;  // the kind of the first ink found, or none at all
  TgtPageBox box = kLabelBox;
};

// A full-page scan: image 20 0 R drawn over the whole page.
OnePage Scan(const std::string& imageDict, const std::string& data) {
  OnePage page;
  // Appended, not assigned, so that the resources a OnePage starts with stay in place. The number
  // 20 must match the stream added below.
  page.resources += " /XObject << /Scan 20 0 R >>";
  // An image fills the unit square, so this matrix stretches it to 595 by 842 points with its
  // first row at the top of the page.
  page.contents = {"q 595 0 0 842 0 0 cm /Scan Do Q"};
  page.Stream(20, "/Type /XObject /Subtype /Image " + imageDict, data);
  return page;
}

// The grey flag picks both the colour space and the encoding, which must agree on the number of
// components per pixel.
OnePage JpegScan(const platform::TBitmap& bitmap, bool grey) {
  return Scan("/Width " + std::to_string(bitmap.Width()) + " /Height " +
                  std::to_string(bitmap.Height()) + " /BitsPerComponent 8 /ColorSpace " +
                  (grey ? "/DeviceGray" : "/DeviceRGB") + " /Filter /DCTDecode",
              test::EncodeJpeg(bitmap, 95, grey));
}

// In 1-bit DeviceGray a 0 is black and a 1 white. One of the 90 rows covers about 9.4 points of
// the page, so a band of ten rows is about 94 points high.
OnePage OneBitScan(int blackTop, int blackBottom) {
  return Scan(
      "/Width 64 /Height 90 /BitsPerComponent 1 /ColorSpace /DeviceGray "
      "/Filter /FlateDecode",
      FlateEncode(OneBitRows(64, 90, blackTop, blackBottom)));
}

// The fill operator runs inside the q/Q pair and gives the mask its colour, as a mask has none
// itself. The matrix places it at x 20 to 220, y 795 to 825.
OnePage MaskInCorner(const std::string& fill) {
  OnePage page;
  page.resources += " /XObject << /Mask1 20 0 R >>";
  page.contents = {"q " + fill + " 200 0 0 30 20 795 cm /Mask1 Do Q"};
  // A 0 bit in an image mask paints, so eight zero bytes, one per row of eight pixels, paint the
  // whole square. The count constructor is needed because a literal would end at its first null.
  page.Stream(20, "/Type /XObject /Subtype /Image /Width 8 /Height 8 /ImageMask true",
              std::string(8, '\x00'));
  return page;
}

// The form names its own font and has no matrix, so its text coordinates are those of the page.
OnePage FormWith(const std::string& formContent) {
  OnePage page;
  page.resources += " /XObject << /Fm1 20 0 R >>";
  page.contents = {"/Fm1 Do"};
  page.Stream(20,
              "/Type /XObject /Subtype /Form /BBox [0 0 595 842] "
              "/Resources << /Font << /F1 4 0 R >> >>",
              formContent);
  return page;
}

// The page's own text sits at y 400, well below the corner, so ink found there comes from the
// annotation. The annotation is object 21 and must refer to its appearance as 22 0 R; with an
// empty appearance, object 22 is not added.
OnePage Annotated(const std::string& annotation, const std::string& appearance = "") {
  OnePage page;
  page.contents = {"BT /F1 12 Tf 40 400 Td (Questao 1) Tj ET"};
  page.pageExtra = "/Annots [21 0 R]";
  page.objects[21] = annotation;
  if (!appearance.empty())
    page.Stream(22, "/Type /XObject /Subtype /Form /BBox [0 0 100 30]", appearance);
  return page;
}

OnePage Text(const std::string& content) {
  OnePage page;
  page.contents = {content};
  return page;
}

class PageInkTest : public ::testing::TestWithParam<InkCase> {};

TEST_P(PageInkTest, FindsInkInTheLabelBox) {
  LoadedPage loaded = Load(GetParam().page());
  ASSERT_NE(loaded.page, nullptr);
  const std::vector<TgtInkFinding> findings = FindInkInBox(*loaded.page, GetParam().box);
  if (!GetParam().ink) {
    // The message is evaluated only when the check fails, so findings[0] is never read from an
    // empty vector.
    EXPECT_TRUE(findings.empty()) << "first ink of kind " << static_cast<int>(findings[0].kind);
    return;
  }
  // Stops the test here when nothing was found, since the lines below read the first element.
  ASSERT_FALSE(findings.empty());
  EXPECT_EQ(findings[0].kind, *GetParam().ink);
  const TgtPageBox& box = findings[0].box;
  // A box of no width or height passes; the left and top edges may pass those of the box asked for
  // only by rounding.
  EXPECT_LE(box.Left, box.Right);
  EXPECT_LE(box.Bottom, box.Top);
  EXPECT_GE(box.Left, GetParam().box.Left - 1e-9);
  EXPECT_LE(box.Top, GetParam().box.Top + 1e-9);
}

// The last argument turns each case's name into part of the test's name, so names must be unique
// and use only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    LabelCorner, PageInkTest,
    ::testing::Values(
        InkCase{"TextInTheCorner",
                [] { return Text("BT /F1 12 Tf 20 800 Td (Prova de Matematica) Tj ET"); },
                TgtPaintKind::Text},
        InkCase{"GreyScanDarkAllOver",
                [] {
                  return JpegScan(BlockBitmap(60, 85, 110, {0, 0, 0, 255}, 0, 0, 0, 0), true);
                },
                TgtPaintKind::Image},
        InkCase{
            "ColourScanDarkCorner",
            [] {
              return JpegScan(BlockBitmap(60, 85, 250, {120, 20, 20, 255}, 0, 0, 30, 10), false);
            },
            TgtPaintKind::Image},
        InkCase{
            "ScanWithWhiteMarginAndDarkMiddle",
            [] {
              // The dark block starts at row 25 of 85, about 248 points below the top. The corner
              // holds only paper of level 250, which must pass as white although it is not 255.
              return JpegScan(BlockBitmap(60, 85, 250, {40, 40, 40, 255}, 8, 25, 52, 70), false);
            },
            std::nullopt},
        InkCase{"ExamStartingTwoCentimetresBelowTheTop",
                [] {
                  // With glyphs reaching 1.1 em above the baseline, 12-point text at 770 ends near
                  // 783, about two centimetres below the page top.
                  return Text(
                      "BT /F1 12 Tf 40 770 Td (Escola Estadual - Prova 1) Tj ET "
                      "0 0 0 RG 1 w 40 762 m 555 762 l S");
                },
                std::nullopt},
        InkCase{"GoogleDocsWhiteGroundUnderTextFurtherDown",
                [] {
                  // The matrix flips the y axis and scales by 0.75, so the white rectangle covers
                  // the whole page, the box included, and must not count as ink. The text lands at
                  // y 842 - 150 = 692, and its own matrix turns it upright again.
                  return Text(
                      ".75 0 0 -.75 0 842 cm 1 1 1 rg 0 0 794 1123 re f "
                      "0 0 0 rg BT /F1 14.67 Tf 1 0 0 -1 96 200 Tm (Hello) Tj ET");
                },
                std::nullopt},
        InkCase{"InvisibleOcrText",
                [] { return Text("BT 3 Tr /F1 12 Tf 20 800 Td (texto reconhecido) Tj ET"); },
                std::nullopt},
        InkCase{"OneBitScanWithBlackTopBand", [] { return OneBitScan(0, 10); },
                TgtPaintKind::Image},
        // The same band at the foot: the rows under the box are the top ones.
        InkCase{"OneBitScanWithBlackFootBand", [] { return OneBitScan(80, 90); }, std::nullopt},
        InkCase{"BlackImageMaskInTheCorner", [] { return MaskInCorner("0 g"); },
                TgtPaintKind::Image},
        InkCase{"WhiteImageMaskInTheCorner", [] { return MaskInCorner("1 g"); }, std::nullopt},
        InkCase{"FormWithTextInTheCorner",
                [] { return FormWith("BT /F1 12 Tf 20 800 Td (Cabecalho) Tj ET"); },
                TgtPaintKind::Text},
        InkCase{"FormWithTextFurtherDown",
                [] { return FormWith("BT /F1 12 Tf 20 500 Td (Cabecalho) Tj ET"); }, std::nullopt},
        InkCase{
            "AnnotationWithAppearanceOverTheCorner",
            [] {
              // Rect and the form's BBox are both 100 by 30, so the appearance is moved to the
              // corner without scaling and its blue fill covers all of Rect.
              return Annotated(
                  "<< /Type /Annot /Subtype /Stamp /Rect [20 795 120 825] /AP << /N 22 0 R >> >>",
                  "0 0 1 rg 0 0 100 30 re f");
            },
            TgtPaintKind::Annotation},
        InkCase{"HiddenAnnotation",
                [] {
                  // The stamp of the case above, with flag value 2, Hidden, as the only
                  // difference.
                  return Annotated(
                      "<< /Type /Annot /Subtype /Stamp /F 2 /Rect [20 795 120 825] "
                      "/AP << /N 22 0 R >> >>",
                      "0 0 1 rg 0 0 100 30 re f");
                },
                std::nullopt},
        InkCase{"LinkWithoutAppearance",
                [] {
                  // With neither an appearance nor a border width, the link covers the corner but
                  // draws nothing.
                  return Annotated(
                      "<< /Type /Annot /Subtype /Link /Rect [20 795 120 825] /Border [0 0 0] >>");
                },
                std::nullopt},
        InkCase{"UndecodableJbig2Scan",
                [] {
                  // Without readable pixels the scan cannot be shown to be white there, so the
                  // image itself is expected to count as ink.
                  return Scan(
                      "/Width 64 /Height 90 /BitsPerComponent 1 /ColorSpace /DeviceGray "
                      "/Filter /JBIG2Decode",
                      std::string(40, '\x97'));
                },
                TgtPaintKind::Image},
        // Turned a quarter clockwise: the top left as displayed is the
        // origin of user space, and text reads up the page.
        InkCase{"RotatedPageWithTextWhereTheBoxIs",
                [] {
                  // The baseline climbs from (40, 20) and the glyphs rise towards smaller x,
                  // taking up about x 27 to 44, inside the box's 14 to 53.
                  OnePage page = Text("BT /F1 12 Tf 0 1 -1 0 40 20 Tm (Prova) Tj ET");
                  page.pageExtra = "/Rotate 90";
                  return page;
                },
                TgtPaintKind::Text, TgtPageBox{14, 14, 53, 500}},
        InkCase{"RotatedPageWithTextElsewhere",
                [] {
                  // Same text with its baseline at x 300, far beyond the box's right edge at 53.
                  OnePage page = Text("BT /F1 12 Tf 0 1 -1 0 300 20 Tm (Prova) Tj ET");
                  page.pageExtra = "/Rotate 90";
                  return page;
                },
                std::nullopt, TgtPageBox{14, 14, 53, 500}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rotulix::pdf::painttest
