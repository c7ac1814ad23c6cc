// Simple font resources: the dictionaries written for a font made from a
// TgtFont (judged by qpdf, pdffonts and pdftotext), fonts read from
// documents' font dictionaries, and the document-wide font operations.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "pdf/bytes/MemoryStream.h"
#include "pdf/core/PDArray.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDIndirectRef.h"
#include "pdf/core/PDInteger.h"
#include "pdf/core/PDName.h"
#include "pdf/core/PDStream.h"
#include "pdf/core/TextCodec.h"
#include "pdf/document/PDDocument.h"
#include "pdf/document/PDDocumentFonts.h"
#include "pdf/font/Font.h"
#include "pdf/font/FontProcessor.h"
#include "pdf/font/PD8bitFont.h"
#include "pdf/font/PDCIDFont.h"
#include "platform/FontLookup.h"
#include "tests/support/Corpus.h"
#include "tests/support/OutsideJudges.h"
#include "tests/support/PdfBuilder.h"
#include "tests/support/TempFiles.h"

namespace rotulix::pdf {
namespace {

using test::PdfBuilder;
using test::RunCommand;
using test::ShellQuote;
using test::TempDir;

// A document with one A4 page (595 by 842 points), which UseOnFirstPage can then fill.
std::unique_ptr<TgtPDDocument> NewDoc() {
  auto doc = std::make_unique<TgtPDDocument>();
  doc->NewDocument(TgtPDRect(0, 0, 595, 842));
  return doc;
}

std::unique_ptr<TgtPDDocument> LoadBytes(const std::string& bytes) {
  auto doc = std::make_unique<TgtPDDocument>();
  doc->LoadDocument(std::make_shared<TgtMemoryStream>(bytes));
  return doc;
}

// One row of pdffonts: name, type, encoding and whether embedded.
struct FontRow {
  std::string name, type, encoding;
  bool embedded = false;
};

// Runs pdffonts and cuts its table into cells by column position, since a type such as "CID
// TrueType" has a space inside it. If the command prints nothing, both header reads leave empty
// strings and the result has no rows, so callers check the row count before they index.
std::vector<FontRow> PdfFonts(const std::string& path) {
  const auto out = RunCommand("pdffonts " + ShellQuote(path) + " 2>/dev/null").output;
  std::istringstream lines(out);
  std::string line, dashes;
  std::getline(lines, line);
  std::getline(lines, dashes);
  // Column extents come from the line of dashes under the header.
  std::vector<std::pair<std::size_t, std::size_t>> columns;
  // Each run of dashes gives one (start, length) pair: "---- --" gives (0, 4) and then (5, 2). The
  // last run has no space after it, so it ends at the line's end and the loop stops there.
  for (std::size_t at = 0; at < dashes.size();) {
    const std::size_t end = dashes.find(' ', at);
    columns.emplace_back(at, (end == std::string::npos ? dashes.size() : end) - at);
    at = end == std::string::npos ? dashes.size() : end + 1;
  }
  // A column that is absent, or that starts past the end of a short line, reads as an empty string
  // instead of making substr throw. For a cell of blanks only, find_last_not_of gives npos, and
  // npos + 1 wraps to 0, so the whole value is erased.
  const auto cell = [&](const std::string& text, std::size_t i) {
    if (i >= columns.size() || columns[i].first >= text.size()) return std::string();
    std::string value = text.substr(columns[i].first, columns[i].second);
    value.erase(value.find_last_not_of(' ') + 1);
    return value;
  };
  std::vector<FontRow> rows;
  while (std::getline(lines, line)) {
    // The fourth column is pdffonts' "emb", printed as yes or no.
    rows.push_back({cell(line, 0), cell(line, 1), cell(line, 2), cell(line, 3) == "yes"});
  }
  return rows;
}

// Puts a font dictionary into page 1's resources under tag and gives the
// page a content stream that shows text in it.
void UseOnFirstPage(TgtPDDocument& doc, TgtPDFont& font, const std::string& tag,
                    const std::string& ansiText) {
  // CreateFontDict must have run on the font before this point: until then GetBaseObject is null
  // and there is no object number to refer to.
  TgtPDBaseDoc& base = *doc.GetBaseDoc();
  TgtPDDictionary* page = doc.GetPageBaseObject(1);
  auto fonts = std::make_unique<TgtPDDictionary>(&base);
  fonts->Add(tag, std::make_unique<TgtPDIndirectRef>(font.GetBaseObject()->ObjNumber(), 0));
  auto resources = std::make_unique<TgtPDDictionary>(&base);
  resources->Add("Font", std::move(fonts));
  // This sets the whole Resources entry, so the page ends up with this one font as its only
  // resource. A second call for the same page would not add to the first.
  page->SetKeyValue("Resources", std::move(resources));

  // The text goes into a PDF literal string without escaping, so it must not hold backslashes or
  // unbalanced parentheses. The tag has to be the same key that was added to the Font dictionary
  // above, or Tf would name an unknown font.
  const std::string content = "BT /" + tag + " 12 Tf 72 700 Td (" + ansiText + ") Tj ET";
  auto dict = std::make_shared<TgtPDDictionary>(&base);
  // The content is stored without a filter, so Length is simply its size in bytes.
  dict->Add("Length", std::make_unique<TgtPDInteger>(static_cast<int>(content.size())));
  auto stream = std::make_unique<TgtPDStream>(std::make_shared<TgtMemoryStream>(content),
                                              base.NewObjectNumber(), 0, dict);
  stream->SetIsChanged(true);
  // The stream is moved into the document, which leaves the local pointer empty; the number is
  // therefore read from the object that AddToCollection returns. PDF requires streams to be
  // indirect objects, so the page gets a reference and not the stream itself.
  const auto number = base.AddToCollection(std::move(stream))->ObjNumber();
  page->SetKeyValue("Contents", std::make_unique<TgtPDIndirectRef>(number, 0));
  page->SetIsChanged(true);
}

// A null array gives an empty vector, so a missing entry shows up as a failed size check and not
// as a crash.
std::vector<double> Numbers(TgtPDArray* array) {
  std::vector<double> out;
  for (std::size_t i = 0; array && i < array->GetLength(); ++i)
    out.push_back(array->Get(i)->GetNumber());
  return out;
}

// ---- Fonts made from a TgtFont ------------------------------------------

TEST(CreatedFont, CalibriDictionaryAndDescriptor) {
  auto doc = NewDoc();
  TgtFont font("Calibri", 12, 0, 0);
  TgtPD8bitFont pdFont(doc->GetBaseDoc(), font, nullptr);
  EXPECT_EQ(pdFont.GetBaseObject(), nullptr);  // nothing written yet
  // The tag is set before the dictionary is created because it is written there as "Name".
  pdFont.SetTag("PPFnt42");
  pdFont.CreateFontDict();
  auto* dict = As<TgtPDDictionary>(pdFont.GetBaseObject());
  ASSERT_NE(dict, nullptr);
  // The dictionary has to be an indirect object, as pages refer to it by its object number.
  EXPECT_FALSE(dict->IsDirect());

  EXPECT_EQ(dict->LookUpName("Type"), "Font");
  EXPECT_EQ(dict->LookUpName("Subtype"), "TrueType");
  EXPECT_EQ(dict->LookUpName("Name"), "PPFnt42");
  EXPECT_EQ(dict->LookUpName("BaseFont"), "Carlito");
  EXPECT_EQ(dict->LookUpName("Encoding"), "WinAnsiEncoding");
  EXPECT_EQ(dict->LookUpInteger("FirstChar", -1), 32);
  EXPECT_EQ(dict->LookUpInteger("LastChar", -1), 255);
  const auto widths = Numbers(dict->LookUpAs<TgtPDArray>("Widths"));
  // Codes 32 to 255 make 255 - 32 + 1 = 224 widths, and the width of a code stands at index code -
  // 32: "A" (65) is at index 33.
  ASSERT_EQ(widths.size(), 224u);
  EXPECT_EQ(widths[0], 226);  // space
  EXPECT_EQ(widths['A' - 32], 579);
  EXPECT_EQ(widths[0xE3 - 32], 479);  // atilde as a
  for (int code = 32; code < 256; ++code)
    EXPECT_EQ(widths[code - 32], pdFont.GetCharWidths()[code]);

  auto* descriptor = dict->LookUpAs<TgtPDDictionary>("FontDescriptor");
  ASSERT_NE(descriptor, nullptr);
  // LookUpAs follows a reference to the object behind it, while LookupRefObj shows the entry as
  // stored. Both are needed to see that the descriptor is a dictionary and that it is held by
  // reference.
  EXPECT_TRUE(dict->LookupRefObj("FontDescriptor")->IsIndirectRef());
  EXPECT_EQ(descriptor->LookUpName("Type"), "FontDescriptor");
  EXPECT_EQ(descriptor->LookUpName("FontName"), "Carlito");
  EXPECT_EQ(descriptor->LookUpInteger("Flags", -1), 34);
  EXPECT_EQ(descriptor->LookUpInteger("ItalicAngle", -1), 0);
  EXPECT_EQ(descriptor->LookUp("Ascent")->GetNumber(), 750);
  EXPECT_EQ(descriptor->LookUp("Descent")->GetNumber(), -250);
  EXPECT_EQ(Numbers(descriptor->LookUpAs<TgtPDArray>("FontBBox")).size(), 4u);
  EXPECT_TRUE(descriptor->LookUp("StemV")->IsReal());
  EXPECT_TRUE(descriptor->LookUp("MissingWidth")->IsInteger());
  // The font was asked for by family name alone, so it is declared but not embedded.
  // FontFileGivenByNameOrStreamIsEmbeddedWhole covers the other case.
  EXPECT_EQ(descriptor->LookUp("FontFile2"), nullptr);

  // A second call writes nothing more.
  const auto last = doc->GetLastObjectNumber();
  // An unchanged last object number shows that the repeated call added neither a second dictionary
  // nor a second descriptor.
  pdFont.CreateFontDict();
  EXPECT_EQ(doc->GetLastObjectNumber(), last);
}

TEST(CreatedFont, HelveticaTakesTheStandardMetrics) {
  auto doc = NewDoc();
  TgtFont font("Helvetica", 10, 0, 0);
  TgtPD8bitFont pdFont(doc->GetBaseDoc(), font, nullptr);
  // No font file is opened for Helvetica: its numbers come from the standard metrics, so this test
  // does not depend on which fonts are installed.
  EXPECT_EQ(pdFont.GetFontProcessor(), nullptr);
  EXPECT_EQ(pdFont.GetName(), "Helvetica");
  EXPECT_EQ(pdFont.GetAscent(), 718);
  EXPECT_EQ(pdFont.GetDescent(), -207);
  const auto& w = pdFont.GetCharWidths();
  EXPECT_EQ(w[' '], 278);
  EXPECT_EQ(w['A'], 667);
  // The widths follow the declared WinAnsiEncoding: 0xE9 is eacute, 0x80 Euro.
  EXPECT_EQ(w[0xE9], 556);
  EXPECT_EQ(w[0x80], 556);
  // The widths are 1/1000 of the font size: 667 + 667 + 833 = 2167, which at 10 points is 21.67
  // points.
  EXPECT_EQ(pdFont.GetWidth("AAm", font), (667 + 667 + 833) * 10 / 1000.0);
  // Measured and declared widths agree here, so there is no difference for character spacing to
  // make up.
  EXPECT_EQ(pdFont.GetPDFCharSpacing("AAm", font), 0);
  pdFont.CreateFontDict();
  auto* dict = As<TgtPDDictionary>(pdFont.GetBaseObject());
  EXPECT_EQ(dict->LookUpName("Subtype"), "TrueType");
  EXPECT_EQ(dict->LookUpName("BaseFont"), "Helvetica");
  EXPECT_EQ(dict->LookUpAs<TgtPDDictionary>("FontDescriptor")->LookUpInteger("Flags", -1), 32);
  // The flags are the PDF descriptor bits: 1 fixed pitch, 2 serif, 4 symbolic, 32 nonsymbolic, 64
  // italic. Times-Italic is thus 2 + 32 + 64 = 98. Symbol has 4 without 32, since a font is either
  // symbolic or nonsymbolic.
  EXPECT_EQ(TgtPD8bitFont::GetFontFlag("Times-Italic"), 2u + 32 + 64);
  EXPECT_EQ(TgtPD8bitFont::GetFontFlag("Courier"), 1u + 32);
  EXPECT_EQ(TgtPD8bitFont::GetFontFlag("Symbol"), 4u);
}

TEST(CreatedFont, DeclaredEncodingFollowsTheFontsEncodingValue) {
  const std::pair<TgtFontEncoding, const char*> rows[] = {
      {TgtFontEncoding::feWinAnsiEncoding, "WinAnsiEncoding"},
      {TgtFontEncoding::feMacRomanEncoding, "MacRomanEncoding"},
      {TgtFontEncoding::feMacExpertEncoding, "MacExpertEncoding"},
      {TgtFontEncoding::feStandardEncoding, "StandardEncoding"},
      {TgtFontEncoding::fePDFDocEncoding, "PDFDocEncoding"}};
  for (const auto& [value, name] : rows) {
    auto doc = NewDoc();
    TgtFont font("Times-Roman", 12, 0, 0);
    font.SetEncoding(value);
    TgtPD8bitFont pdFont(doc->GetBaseDoc(), font, nullptr);
    pdFont.CreateFontDict();
    EXPECT_EQ(As<TgtPDDictionary>(pdFont.GetBaseObject())->LookUpName("Encoding"), name);
  }
}

TEST(CreatedFont, CharSpacingMakesPdfWidthsMatchTheMeasuredWidth) {
  TgtFont font("Calibri", 12, 0, 0);
  // Measuring works without a document, so none is given.
  TgtPD8bitFont pdFont(nullptr, font, nullptr);
  const std::string text = Utf8ToWindows1252("Aluno: 12345 - Jo\xC3\xA3o");
  double pdfSum = 0;
  for (const char c : text) pdfSum += pdFont.GetCharWidths()[static_cast<unsigned char>(c)];
  const double spacing = pdFont.GetPDFCharSpacing(text, font);
  // A viewer adds up the declared widths and then adds the spacing once per character, and that
  // total must equal the measured width. For example, "A" is declared as 579, or 6.948 points at
  // size 12; if it measures 7 whole points, the spacing for "A" alone is 0.052.
  EXPECT_NEAR(pdfSum * 12 / 1000 + spacing * static_cast<double>(text.size()),
              pdFont.GetWidth(text, font), 1e-9);
  EXPECT_EQ(pdFont.GetPDFCharSpacing("", font), 0);
  // Only the first character counts for the height, so "Aluno" and "A" give the same value.
  EXPECT_EQ(pdFont.GetHeight("Aluno", font), pdFont.GetHeight("A", font));
}

TEST(CreatedFont, WrittenFileIsReadByTheJudges) {
  TempDir dir;
  auto doc = NewDoc();
  TgtFont font("Calibri", 12, 0, 0);
  TgtPD8bitFont pdFont(doc->GetBaseDoc(), font, nullptr);
  pdFont.SetTag("PPFnt1");
  pdFont.CreateFontDict();
  // The accented letters and the en dash lie above code 127, where encodings differ. pdftotext can
  // give them back correctly only if the bytes shown and the declared WinAnsiEncoding agree.
  UseOnFirstPage(*doc, pdFont, "PPFnt1",
                 Utf8ToWindows1252("Aluno: Jo\xC3\xA3o \xE2\x80\x93 C\xC3\x93PIA"));
  const auto path = (dir.Path() / "calibri.pdf").string();
  doc->SaveDocument(path, TgtPDSaveFlags{});

  EXPECT_TRUE(test::QpdfAccepts(path));
  const auto rows = PdfFonts(path);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].name, "Carlito");
  EXPECT_EQ(rows[0].type, "TrueType");
  EXPECT_EQ(rows[0].encoding, "WinAnsi");
  EXPECT_FALSE(rows[0].embedded);
  EXPECT_NE(test::TextOf(path).find("Aluno: Jo\xC3\xA3o \xE2\x80\x93 C\xC3\x93PIA"),
            std::string::npos);
}

TEST(CreatedFont, FontFileGivenByNameOrStreamIsEmbeddedWhole) {
  const auto installed = platform::FindInstalledFont("Carlito", true, false);
  ASSERT_TRUE(installed);
  TempDir dir;
  for (const bool byName : {true, false}) {
    auto doc = NewDoc();
    TgtFont font("Carlito", 12, fsBold, 0);
    if (byName) {
      font.SetFileName(installed->filePath);
    } else {
      // This stream is gone at the end of the block, before pdFont is built, so the font must not
      // need it after SetStream returns.
      TgtMemoryStream bytes(installed->bytes);
      font.SetStream(bytes);
    }
    TgtPD8bitFont pdFont(doc->GetBaseDoc(), font, nullptr);
    // The expected name is that of the bold face itself, although the font was requested as the
    // family "Carlito" with a bold style.
    EXPECT_EQ(pdFont.GetName(), "Carlito-Bold");
    pdFont.SetTag("F1");
    pdFont.CreateFontDict();
    auto* descriptor =
        As<TgtPDDictionary>(pdFont.GetBaseObject())->LookUpAs<TgtPDDictionary>("FontDescriptor");
    auto* file = descriptor->LookUpAs<TgtPDStream>("FontFile2");
    ASSERT_NE(file, nullptr);
    const auto size = static_cast<std::int64_t>(installed->bytes.size());
    // Length1 is the size of the font program after decoding and Length the size as stored. Both
    // equal the file's size, so the font goes in whole and without compression.
    EXPECT_EQ(file->GetDict()->LookUpInteger("Length1", -1), size);
    EXPECT_EQ(file->GetDict()->LookUpInteger("Length", -1), size);
    EXPECT_EQ(file->GetDecodedData(), installed->bytes);

    UseOnFirstPage(*doc, pdFont, "F1", "Turma: 3A");
    const auto path = (dir.Path() / (byName ? "byname.pdf" : "bystream.pdf")).string();
    doc->SaveDocument(path, TgtPDSaveFlags{});
    EXPECT_TRUE(test::QpdfAccepts(path));
    const auto rows = PdfFonts(path);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "Carlito-Bold");
    EXPECT_TRUE(rows[0].embedded);
    EXPECT_NE(test::TextOf(path).find("Turma: 3A"), std::string::npos);
  }
}

// ---- Fonts read from documents ----------------------------------------------

// One page whose resources hold the given font dictionaries (objects 10 on).
std::string FontsPdf(const std::vector<std::pair<std::string, std::string>>& fonts,
                     const std::string& extraObjects = "") {
  // Fonts are numbered from 10, which leaves 1 to 3 for the catalog, page tree and page, and 4 for
  // an extra object that a font may refer to. Two fonts F1 and F2 give the entries "/F1 10 0 R /F2
  // 11 0 R ".
  PdfBuilder pdf;
  std::string entries;
  int number = 10;
  for (const auto& [tag, body] : fonts) {
    pdf.Add(number, body);
    entries += "/" + tag + " " + std::to_string(number++) + " 0 R ";
  }
  pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  pdf.Add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  pdf.Add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << " +
                 entries + ">> >> >>");
  if (!extraObjects.empty()) pdf.Add(4, extraObjects);
  return pdf.Build();
}

TEST(ReadFont, SimpleFontDictionaries) {
  auto doc = LoadBytes(FontsPdf({
      {"F1", "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
      {"F2",
       "<< /Type /Font /Subtype /TrueType /BaseFont /Foo /FirstChar 30 /LastChar 40 "
       "/Widths [100 200 300 400 500] /FontDescriptor << /Type /FontDescriptor "
       "/FontName /Foo /Flags 32 /MissingWidth 111 /Ascent 900 /Descent 200 >> >>"},
      {"F3", "<< /Type /Font /Subtype /Type1 /BaseFont /Bar /FontDescriptor << /Flags 66 >> >>"},
      {"F4",
       "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding << "
       "/BaseEncoding /WinAnsiEncoding /Differences [65 /B /C 200 /Euro] >> >>"},
      {"F5",
       "<< /Type /Font /Subtype /MMType1 /BaseFont /ABCDEF+Minion /FirstChar 300 "
       "/LastChar -4 /Widths [7] >>"},
      {"F6", "<< /Type /Font /BaseFont /NoSubtype >>"},
      {"F7", "<< /Type /Font /Subtype /Type3 /FirstChar 0 /LastChar 1 /Widths [0.5 0.25] >>"},
      {"F8", "<< /Type /Font /Subtype /Weird /BaseFont /Odd >>"},
  }));
  TgtPDDocumentFonts fonts(*doc);
  const auto& list = fonts.GetFontList();
  ASSERT_EQ(list.size(), 7u);  // F6 has no Subtype
  std::map<std::string, TgtPD8bitFont*> byTag;
  // The cast gives null for a font that is not a simple one; the dictionaries here hold no
  // composite font. Looking tags up with at() makes a missing font throw instead of passing on a
  // null pointer.
  for (const auto& font : list) byTag[font->GetTag()] = dynamic_cast<TgtPD8bitFont*>(font.get());

  auto* helvetica = byTag.at("F1");
  EXPECT_EQ(helvetica->GetName(), "Helvetica");
  EXPECT_EQ(helvetica->GetFontType(), TgtPDFontType::Type1);
  // Widths and ascents read through these getters are scaled to a font size of 1, so Helvetica's
  // 667 becomes 0.667.
  EXPECT_DOUBLE_EQ(helvetica->GetWidth('A'), 0.667);
  EXPECT_DOUBLE_EQ(helvetica->GetAscent(), 0.718);
  // Code 0x27 tells the encodings apart: it is quoteright in StandardEncoding but quotesingle in
  // WinAnsiEncoding.
  EXPECT_EQ(helvetica->GetEncoding(0x27), "quoteright");  // StandardEncoding kept

  auto* foo = byTag.at("F2");
  EXPECT_EQ(foo->GetFontType(), TgtPDFontType::TrueType);
  // F2 declares no encoding; a TrueType font then gets WinAnsiEncoding.
  EXPECT_EQ(foo->GetEncodingName(), "WinAnsiEncoding");
  for (int code = 0; code < 256; ++code) {
    // FirstChar 30 to LastChar 40 promises 11 widths but the array has 5, so only codes 30 to 34
    // take theirs: code 32 gives (32 - 29) * 0.1 = 0.3. Every other code, 35 to 40 included, falls
    // back to MissingWidth, 111 / 1000.
    const double expected = (code >= 30 && code <= 34) ? (code - 29) * 0.1 : 0.111;
    EXPECT_DOUBLE_EQ(foo->GetWidth(code), expected) << code;
  }
  EXPECT_DOUBLE_EQ(foo->GetAscent(), 0.9);
  EXPECT_DOUBLE_EQ(foo->GetDescent(), -0.2);  // a positive descent is negated
  EXPECT_FALSE(foo->IsFixedWidth());

  auto* bar = byTag.at("F3");  // no widths, Serif + Italic: Times-Italic's
  // Flags 66 is 2 (serif) + 64 (italic), and these bits choose the substitute, as the name "Bar"
  // is not a standard font.
  EXPECT_DOUBLE_EQ(bar->GetWidth('a'), 0.5);
  EXPECT_DOUBLE_EQ(bar->GetWidth('M'), 0.833);
  EXPECT_TRUE(bar->IsItalic());

  auto* times = byTag.at("F4");
  EXPECT_TRUE(times->HasDifferences());
  EXPECT_EQ(times->GetEncodingName(), "CustomEncoding");
  EXPECT_EQ(times->GetBaseEncoding(), "WinAnsiEncoding");
  // In Differences a number sets the current code and each name after it takes the next one. "65
  // /B /C 200 /Euro" therefore changes 65, 66 and 200, and leaves 67 to the base encoding.
  EXPECT_EQ(times->GetEncoding(65), "B");
  EXPECT_EQ(times->GetEncoding(66), "C");
  EXPECT_EQ(times->GetEncoding(67), "C");  // untouched
  EXPECT_EQ(times->GetEncoding(200), "Euro");
  // The width follows the glyph name and not the code: 65 now shows "B" (667), while Times-Roman's
  // "A" would be 722.
  EXPECT_DOUBLE_EQ(times->GetWidth(65), 0.667);  // Times-Roman "B"

  auto* minion = byTag.at("F5");  // FirstChar reset to 0, LastChar to 255, cut to 1 width
  EXPECT_EQ(minion->GetFontType(), TgtPDFontType::Type1);
  EXPECT_DOUBLE_EQ(minion->GetWidth(0), 0.007);
  // With one width left and no MissingWidth, the codes after 0 have width 0.
  EXPECT_DOUBLE_EQ(minion->GetWidth(1), 0);

  auto* type3 = byTag.at("F7");
  EXPECT_EQ(type3->GetFontType(), TgtPDFontType::Type3);
  EXPECT_DOUBLE_EQ(type3->GetWidth(1), 0.25);  // Type 3 widths are not scaled
  // A Type 3 font needs no BaseFont, and without one the name is empty.
  EXPECT_EQ(type3->GetName(), "");

  EXPECT_EQ(byTag.at("F8")->GetFontType(), TgtPDFontType::UnknowType);
  EXPECT_EQ(TgtPDFont::MakeFont(doc->GetBaseDoc(), nullptr, nullptr, "X"), nullptr);
  // Tags are PDF names, which are case-sensitive.
  EXPECT_TRUE(helvetica->Matches("F1"));
  EXPECT_FALSE(helvetica->Matches("f1"));

  // Every call appends the fonts again.
  EXPECT_EQ(fonts.GetFontList().size(), 14u);
}

TEST(ReadFont, HostileNumbersAreClamped) {
  auto doc = LoadBytes(
      FontsPdf({{"H1",
                 "<< /Type /Font /Subtype /Type1 /BaseFont /Huge /FirstChar "
                 "1000000000000000000000.5 /LastChar 1000000000000000000000.5 "
                 "/Encoding << /Differences [1000000000000000000000.5 /a -1000000000000000000000.5 "
                 "/b 255 /c /d 4294967296 /e] >> "
                 "/FontDescriptor << /MissingWidth 1000000000000000000000.5 /Ascent "
                 "-1000000000000000000000.5 /FontBBox [1 2 (x) 4] >> >>"},
                {"H2",
                 "<< /Type /Font /Subtype /Type0 /BaseFont /HugeCID /DescendantFonts [<< "
                 "/Subtype /CIDFontType0 /W [-5 [1] 9 -1000000000000000000000.5 2 "
                 "0 2147483647 8] >>] >>"}}));
  TgtPDDocumentFonts fonts(*doc);
  const auto& list = fonts.GetFontList();
  ASSERT_EQ(list.size(), 2u);
  auto* simple = dynamic_cast<TgtPD8bitFont*>(list[0].get());
  ASSERT_NE(simple, nullptr);
  // After 255 the name "d" would land on 256. The value 4294967296 is 2^32, which would become
  // code 0 if it were cut to 32 bits.
  EXPECT_EQ(simple->GetEncoding(255), "c");  // "d" and "e" fall outside 0..255
  // The value is limited before it becomes an integer, because in C++ converting a floating-point
  // number that does not fit is undefined behaviour.
  EXPECT_EQ(simple->GetMissingWidth(), 100000);
  // The third element of the box is a string, so the four numbers are refused together and Right
  // stays 0.
  EXPECT_EQ(simple->GetFontBox().Right(), 0);  // an invalid box is not taken
  // "W" mixes two forms: a first CID with a list of widths, and first CID, last CID, one width.
  // Here "-5 [1]" starts below 0, the range from 9 ends far below its start, and the last range
  // gives CIDs 0 to 2147483647 the width 8.
  auto* cid = dynamic_cast<TgtPDCIDFont*>(list[1].get());
  ASSERT_NE(cid, nullptr);
  // The last range covers CID 0 again; the huge range is read only up to
  // the cap on stored widths, without running through its billions of CIDs.
  EXPECT_DOUBLE_EQ(cid->GetCharWidth(0), 0.008);
  EXPECT_DOUBLE_EQ(cid->GetCharWidth(5), 0.008);
}

TEST(ReadFont, CompositeFont) {
  auto doc = LoadBytes(FontsPdf(
      {{"C1",
        "<< /Type /Font /Subtype /Type0 /BaseFont /ABCDEF+NotoSans /Encoding /Identity-H "
        "/DescendantFonts [<< /Type /Font /Subtype /CIDFontType2 /BaseFont /ABCDEF+NotoSans "
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> "
        "/DW 500 /W [1 [600 700] 10 20 300 99999999 4000000000 1] "
        "/FontDescriptor << /FontName /ABCDEF+NotoSans /Flags 4 /FontFile2 4 0 R >> >>] >>"}},
      "<< /Length 0 >>\nstream\n\nendstream"));
  TgtPDDocumentFonts fonts(*doc);
  const auto& list = fonts.GetFontList();
  ASSERT_EQ(list.size(), 1u);
  auto* cid = dynamic_cast<TgtPDCIDFont*>(list[0].get());
  ASSERT_NE(cid, nullptr);
  EXPECT_TRUE(cid->IsCIDFont());
  EXPECT_EQ(cid->GetName(), "ABCDEF+NotoSans");
  EXPECT_EQ(cid->GetTag(), "C1");
  EXPECT_EQ(cid->GetFontType(), TgtPDFontType::CIDType2);
  // Six capital letters and a plus sign before the name are PDF's mark for a subset, and the
  // descriptor has a FontFile2, so the font counts as embedded in part.
  EXPECT_EQ(cid->GetEmbeddingType(), TgtEmbeddingType::etSubset);
  // The name is built from Registry and Ordering with "-UCS2" added; Supplement plays no part in
  // it.
  EXPECT_EQ(cid->GetCollectionName(), "Adobe-Identity-UCS2");
  EXPECT_EQ(cid->GetCMapName(), "Identity-H");
  // "1 [600 700]" gives CID 1 the width 600 and CID 2 the width 700, and "10 20 300" covers CIDs
  // 10 to 20. CID 5 is in neither, so it takes the default DW, 500.
  EXPECT_DOUBLE_EQ(cid->GetCharWidth(1), 0.6);
  EXPECT_DOUBLE_EQ(cid->GetCharWidth(2), 0.7);
  EXPECT_DOUBLE_EQ(cid->GetCharWidth(15), 0.3);
  EXPECT_DOUBLE_EQ(cid->GetCharWidth(5), 0.5);
  // A huge range in "W" is read only as far as a real font could need.
  EXPECT_DOUBLE_EQ(cid->GetCharWidth(99999999 + 70000), 0.5);
}

TEST(DocumentFonts, EnumFontsStopsWhenTheHandlerSaysSo) {
  auto doc = LoadBytes(FontsPdf({{"F1", "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
                                 {"F2", "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>"}}));
  TgtPDDocumentFonts fonts(*doc);
  std::vector<std::string> seen;
  // The flag is passed by reference and is already true on entry: the second handler below never
  // touches it and still sees both fonts.
  fonts.OnEnumFont = [&](TgtPDFont*, const std::string& name, bool& continueEnum) {
    seen.push_back(name);
    continueEnum = false;
  };
  fonts.EnumFonts(1, 1);
  EXPECT_EQ(seen, std::vector<std::string>{"Helvetica"});
  seen.clear();
  fonts.OnEnumFont = [&](TgtPDFont*, const std::string& name, bool&) { seen.push_back(name); };
  // FontsPdf makes a single page, so the 5 goes beyond it; each font must still be reported just
  // once.
  fonts.EnumFonts(1, 5);
  EXPECT_EQ(seen, (std::vector<std::string>{"Helvetica", "Courier"}));
}

TEST(DocumentFonts, EmbedUsedTrueTypeFonts) {
  const std::string bytes =
      FontsPdf({{"F1",
                 "<< /Type /Font /Subtype /TrueType /BaseFont /Carlito,Bold /FirstChar 32 "
                 "/LastChar 32 /Widths [226] /Encoding /WinAnsiEncoding /FontDescriptor << "
                 "/Type /FontDescriptor /FontName /Carlito,Bold /Flags 32 /FontBBox [0 0 1 1] "
                 "/ItalicAngle 0 /Ascent 750 /Descent -250 /CapHeight 600 /StemV 80 >> >>"},
                {"F2", "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}});
  TempDir dir;
  for (const bool onlyOther : {true, false}) {
    auto doc = LoadBytes(bytes);
    TgtPDDocumentFonts fonts(*doc);
    if (onlyOther) {
      // No font in the document is named Arial, so this call must leave Carlito as it was.
      fonts.EmbedUsedTrueTypeFonts("Arial", 0, TgtEmbeddingType::etFull);
    } else {
      fonts.EmbedUsedTrueTypeFonts();
    }
    const auto path = (dir.Path() / (onlyOther ? "none.pdf" : "embedded.pdf")).string();
    doc->SaveDocument(path, TgtPDSaveFlags{});
    EXPECT_TRUE(test::QpdfAccepts(path));
    const auto rows = PdfFonts(path);
    ASSERT_EQ(rows.size(), 2u);
    // The order of pdffonts' rows is not relied on; the row is found by name.
    const auto& carlito = rows[0].name == "Carlito,Bold" ? rows[0] : rows[1];
    EXPECT_EQ(carlito.name, "Carlito,Bold");
    // The same input is saved twice, so only the call made can explain the difference. Helvetica's
    // row is not checked beyond being counted.
    EXPECT_EQ(carlito.embedded, !onlyOther);
  }
}

// ---- Corpus --------------------------------------------------------------

class CorpusFontTest : public ::testing::TestWithParam<std::filesystem::path> {};

TEST_P(CorpusFontTest, FontsOfEveryPageAreReadAsPdffontsSeesThem) {
  const auto path = GetParam().string();
  TgtPDDocument doc;
  doc.LoadDocument(GetParam());
  TgtPDDocumentFonts fonts(doc);
  const auto& list = fonts.GetFontList();
  // pdffonts also lists the fonts of forms and annotations: every page font
  // of ours must be among its rows, embedded as it says.
  std::set<std::pair<std::string, bool>> judged;
  // Name and embedding are kept as a pair, so a font with the right name but the wrong embedding
  // does not match.
  for (const auto& row : PdfFonts(path)) judged.insert({row.name, row.embedded});
  for (const auto& font : list) {
    // Fonts without a name, such as Type 3 fonts with no BaseFont, cannot be matched by name and
    // are left out of this check only.
    if (!font->GetName().empty()) {
      EXPECT_TRUE(judged.count({font->GetName(), font->HasFontFile()}))
          << font->GetName() << (font->HasFontFile() ? " embedded" : " not embedded");
    }
    EXPECT_FALSE(font->GetTag().empty());
    // Composite fonts are not TgtPD8bitFont and skip the width loop, which runs over single-byte
    // codes.
    if (auto* simple = dynamic_cast<TgtPD8bitFont*>(font.get())) {
      for (int code = 0; code < 256; ++code) EXPECT_GE(simple->GetWidth(code), 0) << code;
    }
  }
}

// 005 is encrypted; 017 has no page tree.
INSTANTIATE_TEST_SUITE_P(Corpus, CorpusFontTest,
                         ::testing::ValuesIn(test::CorpusFiles({"005-", "017-"})),
                         [](const auto& info) { return test::CorpusTestName(info.param); });
// If no corpus files are found, the suite has no instances, which GoogleTest would otherwise
// report as a failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CorpusFontTest);

}  // namespace
}  // namespace rotulix::pdf
