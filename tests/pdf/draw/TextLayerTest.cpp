// The text layer of drawn lines gives each name back exactly, in logical
// order, whatever its script: clusters of several glyphs (Devanagari
// conjuncts with a pre-base vowel sign, Thai tone marks over sara am,
// Hebrew points, a Latin letter with a mark from another face), ligatures
// (Arabic lam-alef) and right-to-left runs inside a left-to-right line.
// Judged by poppler (pdftotext, pdftoppm) and pdf.js (getTextContent).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf/core/PDSaveFlags.h"
#include "pdf/core/TextCodec.h"
#include "pdf/document/PDDocument.h"
#include "pdf/draw/DocumentDrawing.h"
#include "pdf/text/FontChain.h"
#include "pdf/text/ShapedLine.h"
#include "tests/support/OutsideJudges.h"
#include "tests/support/PdfBuilder.h"
#include "tests/support/PdfJs.h"
#include "tests/support/TempFiles.h"

namespace rotulix::pdf {
namespace {

struct TgtNameCase {
  const char* name;  // of the case
  std::string text;
};

// Each name alone and inside a Portuguese label line.
std::vector<TgtNameCase> Lines() {
  const TgtNameCase names[] = {
      {"devanagari", "प्रिया"},  // pra conjunct after its pre-base vowel sign
      {"thai", "น้ำ"},           // a tone mark over sara am: more glyphs than characters
      {"arabic", "الأحمد"},     // lam-alef ligature, right to left
      {"hebrew", "שָׁלוֹם"},       // points, right to left
      {"guarani", "G̃uyra g̃"},   // the combining tilde drawn from another face
  };
  std::vector<TgtNameCase> lines;
  for (const TgtNameCase& name : names) {
    lines.push_back(name);
    lines.push_back({name.name, "Aluno: 7 - " + name.text});
  }
  return lines;
}

// pdftotext puts direction marks around right-to-left runs; they are its
// way of writing the line out, not part of the text.
std::string WithoutDirectionMarks(std::string text) {
  for (const std::string mark : {"\u202A", "\u202B", "\u202C", "\u202D", "\u202E", "\u2066",
                                 "\u2067", "\u2068", "\u2069", "\u200E", "\u200F"}) {
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark)) {
      text.erase(at, mark.size());
    }
  }
  return text;
}

std::string FirstLine(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// A document with one page per line, each with a little content of its own.
std::string Pages(std::size_t count) {
  test::PdfBuilder pdf;
  std::string kids;
  for (std::size_t i = 0; i < count; ++i) {
    const int page = static_cast<int>(3 + 2 * i);
    kids += std::to_string(page) + " 0 R ";
    pdf.Add(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 100] /Contents " +
                      std::to_string(page + 1) + " 0 R >>");
    pdf.AddStream(page + 1, "", "0 0 1 RG 10 10 m 290 10 l S");
  }
  pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  pdf.Add(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) + " >>");
  return pdf.Build();
}

class TextLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::vector<TgtNameCase> lines = Lines();
    FInput = FDir.Write("pages.pdf", Pages(lines.size()));
    TgtFontChain fonts("Calibri");
    ASSERT_GT(fonts.FaceCount(), 0u) << "Carlito is installed";
    TgtPDDocument document;
    document.LoadDocument(FInput);
    TgtDocumentDrawing drawing(document, fonts);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::u32string text = Utf8ToUtf32(lines[i].text);
      ASSERT_TRUE(fonts.Missing(text).empty()) << lines[i].name << ": a font draws it";
      drawing.DrawText(static_cast<int>(i + 1), TgtLayer::Over, ShapeLine(fonts, text), {10, 60},
                       14);
      // Beneath it, a line of the label's other text: poppler takes the
      // reading direction of a page from the most of its letters.
      drawing.DrawText(static_cast<int>(i + 1), TgtLayer::Over,
                       ShapeLine(fonts, U"Turma: 9º A — Disciplina: Física"), {10, 35}, 14);
    }
    drawing.Finish();
    FOutput = (FDir.Path() / "drawn.pdf").string();
    document.SaveDocument(FOutput, TgtPDSaveFlags{});
  }

  test::TempDir FDir;
  std::filesystem::path FInput;
  std::string FOutput;
};

TEST_F(TextLayerTest, PopplerReadsEachNameExactlyAndDrawsIt) {
  ASSERT_TRUE(test::QpdfAccepts(FOutput));
  const std::vector<TgtNameCase> lines = Lines();
  const std::vector<std::string> texts = test::PageTexts(FOutput);
  ASSERT_EQ(texts.size(), lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(std::string(lines[i].name) + ": " + lines[i].text);
    EXPECT_EQ(WithoutDirectionMarks(FirstLine(texts[i])), lines[i].text);
    // The line is drawn: dark pixels in its band, above the page's own rule.
    const test::RenderedPage page = test::RenderPage(FOutput, static_cast<int>(i + 1));
    ASSERT_EQ(page.width, 300);
    int dark = 0;
    for (int y = 20; y < 50; ++y) {
      for (int x = 0; x < page.width; ++x) {
        const auto pixel = page.At(x, y);
        if (pixel.r + pixel.g + pixel.b < 200) ++dark;
      }
    }
    EXPECT_GT(dark, 20);
  }
}

TEST_F(TextLayerTest, PdfJsReadsEachNameExactly) {
  const test::PdfJs pdfjs{ROTULIX_PDFJS_SCRIPT, ROTULIX_PDFJS_MODULES};
  if (const auto why = pdfjs.Unavailable()) GTEST_SKIP() << "pdf.js cannot run: " << *why;
  const std::vector<TgtNameCase> lines = Lines();
  const std::vector<std::string> texts = pdfjs.PageTexts(FOutput);
  ASSERT_EQ(texts.size(), lines.size()) << "pdf.js reads the file";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i].name);
    EXPECT_EQ(FirstLine(texts[i]), lines[i].text);
  }
}

}  // namespace
}  // namespace rotulix::pdf
