// The installed-font lookup and the FreeType font processor: what a font
// made for stamped text measures and declares.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "pdf/bytes/MemoryStream.h"
#include "pdf/core/TextCodec.h"
#include "pdf/font/Font.h"
#include "pdf/font/FontProcessor.h"
#include "pdf/font/PD8bitFont.h"
#include "platform/FontLookup.h"

namespace rotulix::pdf {
namespace {

// Calibri's advance widths for codes 32..126 in 1/1000 em, as Office writes
// them into the "Widths" of every PDF it makes with Calibri. Carlito is
// metric-compatible, so the widths read from it must be these.
constexpr int kCalibriWidths[] = {
    226, 326, 401, 498, 507, 715, 682, 221, 303, 303, 498, 498, 250, 306, 252, 386, 507, 507, 507,
    507, 507, 507, 507, 507, 507, 507, 268, 268, 498, 498, 498, 463, 894, 579, 544, 533, 615, 488,
    459, 631, 623, 252, 319, 520, 420, 855, 646, 662, 517, 673, 543, 459, 487, 642, 567, 890, 519,
    487, 468, 307, 386, 307, 498, 498, 291, 479, 525, 423, 525, 498, 305, 471, 525, 230, 239, 455,
    230, 799, 525, 527, 525, 525, 349, 391, 335, 525, 452, 715, 433, 453, 395, 314, 460, 314, 498};

TEST(FontLookup, CalibriResolvesToCarlito) {
  const auto font = platform::FindInstalledFont("Calibri", false, false);
  ASSERT_TRUE(font.has_value());
  EXPECT_EQ(font->family, "Carlito");
  EXPECT_EQ(font->faceIndex, 0);
  EXPECT_FALSE(font->isCollection);
  EXPECT_EQ(font->bytes.substr(0, 4), std::string("\0\1\0\0", 4));  // a TrueType file
}

TEST(FontLookup, StylePicksTheFace) {
  const auto regular = platform::FindInstalledFont("Carlito", false, false);
  const auto bold = platform::FindInstalledFont("Carlito", true, false);
  const auto boldItalic = platform::FindInstalledFont("Carlito", true, true);
  ASSERT_TRUE(regular && bold && boldItalic);
  EXPECT_NE(regular->filePath, bold->filePath);
  EXPECT_NE(bold->filePath, boldItalic->filePath);
}

TEST(FontLookup, UnknownFamilyFindsNothing) {
  // A font service answers every name with some fallback; that must not count.
  EXPECT_FALSE(platform::FindInstalledFont("No Such Family Rotulix", false, false));
  EXPECT_FALSE(platform::FindInstalledFont("", false, false));
}

TEST(FontLookup, FamiliesListed) {
  const auto families = platform::InstalledFamilies();
  EXPECT_NE(std::find(families.begin(), families.end(), "Carlito"), families.end());
}

class CarlitoProcessor : public ::testing::Test {
 protected:
  void SetUp() override {
    processor = std::make_unique<TgtFontProcessor>("Calibri", 12, false, false, error);
  }
  std::uint8_t error = 255;
  std::unique_ptr<TgtFontProcessor> processor;
};

TEST_F(CarlitoProcessor, NamesAndDescriptorValues) {
  ASSERT_EQ(error, Success);
  EXPECT_EQ(processor->get_PostscriptName(), "Carlito");
  EXPECT_EQ(processor->get_FamilyName(), "Carlito");
  EXPECT_EQ(processor->FFlag, 34);  // Serif + Nonsymbolic
  EXPECT_EQ(processor->FItalicAngle, 0);
  EXPECT_EQ(processor->FFirstCharCode, 32);
  EXPECT_EQ(processor->FLastCharCode, 255);
  // Calibri's own vertical metrics: ascender 750, descender -250 (of 1000).
  EXPECT_EQ(processor->get_Ascent(), 750);
  EXPECT_EQ(processor->get_Descent(), -250);
  EXPECT_GT(processor->get_GlobalBBox().Bottom(), processor->get_Ascent());  // yMax
  EXPECT_LT(processor->get_GlobalBBox().Top(), 0);                           // yMin
  EXPECT_GT(processor->FStemV, 0);
  EXPECT_GT(processor->GetCapHeight(), 0);
}

TEST_F(CarlitoProcessor, WidthsAreCalibris) {
  ASSERT_EQ(error, Success);
  for (int code = 32; code <= 126; ++code) {
    // Carlito's "i" and "l" are 470 units of 2048 wide (229.49 -> 229);
    // Calibri's are one unit wider (230). Every other advance is Calibri's.
    const int expected = (code == 'i' || code == 'l') ? 229 : kCalibriWidths[code - 32];
    EXPECT_EQ(processor->FGlyphWidths[code], expected) << "code " << code;
  }
  for (int code = 0; code < 32; ++code) EXPECT_EQ(processor->FGlyphWidths[code], 0);
}

TEST_F(CarlitoProcessor, UpperCodesAreWindows1252Characters) {
  ASSERT_EQ(error, Success);
  const auto& w = processor->FGlyphWidths;
  // Accented letters have their base letter's advance; a Mac Roman reading
  // of these codes would give other letters entirely.
  EXPECT_EQ(w[0xE3], w['a']);  // atilde
  EXPECT_EQ(w[0xE9], w['e']);  // eacute
  EXPECT_EQ(w[0xC7], w['C']);  // Ccedilla
  EXPECT_EQ(w[0xDA], w['U']);  // Uacute
  EXPECT_EQ(w[0x8A], w['S']);  // Scaron
  EXPECT_GT(w[0x96], w['-']);  // en dash is wider than the hyphen
}

TEST_F(CarlitoProcessor, TextWidthSumsRoundedAdvances) {
  ASSERT_EQ(error, Success);
  const std::u16string text = u"Aluno: Jo\u00E3o da Silva";
  double sum = 0;
  for (const char16_t c : text) sum += processor->GetTextWidth(std::u16string(1, c));
  EXPECT_EQ(processor->GetTextWidth(text), sum);
  // Each advance is whole points.
  for (const char16_t c : text) {
    const double one = processor->GetTextWidth(std::u16string(1, c));
    EXPECT_EQ(one, std::floor(one));
  }
  // Hinted advances stay near the unscaled widths: within a point each.
  double unscaled = 0;
  const std::string ansi = Utf8ToWindows1252(Utf16ToUtf8(text));
  for (const char c : ansi) unscaled += processor->FGlyphWidths[static_cast<unsigned char>(c)];
  EXPECT_NEAR(sum, unscaled * 12 / 1000, static_cast<double>(text.size()) * 0.5 + 1);
  EXPECT_EQ(processor->GetTextWidth(u""), 0);
}

TEST_F(CarlitoProcessor, TextHeightIsTheFirstCharactersVerticalAdvance) {
  ASSERT_EQ(error, Success);
  const double height = processor->GetTextHeight("Aluno");
  EXPECT_EQ(height, processor->GetTextHeight("A"));
  EXPECT_GE(height, 12);  // at least the point size at 72 dpi
  EXPECT_LE(height, 16);
  EXPECT_EQ(processor->GetTextHeight(""), 0);
}

TEST_F(CarlitoProcessor, KeepsTheWholeFileForEmbedding) {
  ASSERT_EQ(error, Success);
  const auto installed = platform::FindInstalledFont("Calibri", false, false);
  ASSERT_TRUE(installed);
  const auto stream = processor->GetFontStream();
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->ReadAll(), installed->bytes);
}

TEST(FontProcessor, FixedPitchFaceGets35) {
  std::uint8_t error = 255;
  TgtFontProcessor mono("DejaVu Sans Mono", 10, false, false, error);
  ASSERT_EQ(error, Success);
  EXPECT_EQ(mono.FFlag, 35);
  for (int code = 33; code <= 126; ++code)
    EXPECT_EQ(mono.FGlyphWidths[code], mono.FGlyphWidths[32]);
}

TEST(FontProcessor, FailuresAreCodes) {
  std::uint8_t error = 0;
  TgtFontProcessor missing("No Such Family Rotulix", 12, false, false, error);
  EXPECT_EQ(error, NoFontData);
  EXPECT_EQ(missing.get_PostscriptName(), "");
  EXPECT_EQ(missing.GetTextWidth(u"abc"), 0);

  TgtFontProcessor garbage(std::string("not a font file at all"), 0, 12, error);
  EXPECT_EQ(error, FaceNotOpened);

  const auto carlito = platform::FindInstalledFont("Carlito", false, false);
  ASSERT_TRUE(carlito);
  TgtFontProcessor pastLastFace(carlito->bytes, 1, 12, error);
  EXPECT_EQ(error, FaceNotOpened);
  TgtFontProcessor truncated(carlito->bytes.substr(0, 200), 0, 12, error);
  EXPECT_NE(error, Success);
  TgtFontProcessor empty(std::string(), 0, 12, error);
  EXPECT_EQ(error, NoFontData);
}

TEST(FontProcessor, CollectionFaceIsTheOneAskedFor) {
  // A collection of two faces built from two installed files: the face
  // index chooses which one is read.
  const auto regular = platform::FindInstalledFont("Carlito", false, false);
  const auto bold = platform::FindInstalledFont("Carlito", true, false);
  ASSERT_TRUE(regular && bold);
  const auto u32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 8), static_cast<char>(v)};
  };
  // Each face's table directory points into its own file, so the files are
  // appended and every table offset of the second shifted.
  const auto shifted = [&](const std::string& font, std::uint32_t by) {
    std::string out = font;
    const int tables =
        (static_cast<unsigned char>(font[4]) << 8) | static_cast<unsigned char>(font[5]);
    for (int i = 0; i < tables; ++i) {
      const std::size_t at = 12 + 16 * i + 8;
      std::uint32_t offset = 0;
      for (int k = 0; k < 4; ++k) offset = (offset << 8) | static_cast<unsigned char>(font[at + k]);
      out.replace(at, 4, u32(offset + by));
    }
    return out;
  };
  const std::uint32_t header = 12 + 8;
  const std::uint32_t first = header;
  const std::uint32_t second = first + static_cast<std::uint32_t>(regular->bytes.size());
  std::string ttc = "ttcf" + u32(0x00010000) + u32(2) + u32(first) + u32(second);
  ttc += shifted(regular->bytes, first) + shifted(bold->bytes, second);

  std::uint8_t error = 255;
  TgtFontProcessor face0(ttc, 0, 12, error);
  ASSERT_EQ(error, Success);
  EXPECT_EQ(face0.get_FaceCount(), 2);
  EXPECT_EQ(face0.get_PostscriptName(), "Carlito");
  TgtFontProcessor face1(ttc, 1, 12, error);
  ASSERT_EQ(error, Success);
  EXPECT_EQ(face1.get_PostscriptName(), "Carlito-Bold");
  EXPECT_EQ(face1.GetFontBytes(), ttc);
}

TEST(FontResource, MissingFamilyRaisesAClearError) {
  for (const char* name : {"No Such Family Rotulix", "Calibrii"}) {
    TgtFont font(name, 12, 0, 0);
    try {
      TgtPD8bitFont pdFont(nullptr, font, nullptr);
      ADD_FAILURE() << name << " made a font";
    } catch (const ExFontNotAvailable& e) {
      EXPECT_EQ(e.FontName(), name);
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos);
    }
  }
}

TEST(FontResource, UnreadableFontFileRaisesAClearError) {
  TgtFont font("Calibri", 12, 0, 0);
  font.SetFileName("/nonexistent/rotulix-font.ttf");
  EXPECT_THROW(TgtPD8bitFont(nullptr, font, nullptr), ExFontNotAvailable);
}

}  // namespace
}  // namespace rotulix::pdf
