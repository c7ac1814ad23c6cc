// Text stamps, their placeholders and line splitting.
#include <algorithm>
#include <cctype>
#include <ctime>

#include "pdf/bytes/MemoryStream.h"
#include "pdf/core/TextCodec.h"
#include "pdf/document/PDDocument.h"
#include "pdf/facade/PDFDocument.h"
#include "pdf/facade/TextWatermarkTemplate.h"
#include "pdf/font/Font.h"
#include "pdf/font/PD8bitFont.h"
#include "pdf/page/ColorComponents.h"
#include "pdf/page/PDPage.h"
#include "platform/FontLookup.h"

namespace rotulix::pdf {

namespace {

// Works byte by byte and keeps the length, so an offset found in the result also fits the original
// text. The cast matters because toupper is undefined for negative char values.
std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Every occurrence of what in text, matched without regard to (ASCII)
// letter case, replaced by with; the rest of text keeps its case.
std::string ReplaceAllIgnoringCase(const std::string& text, std::string_view what,
                                   std::string_view with) {
  // An empty search string would match at every position without moving on, and the loop below
  // would never end.
  if (what.empty()) return text;
  const std::string upperText = Upper(text);
  const std::string upperWhat = Upper(what);
  std::string out;
  std::size_t from = 0;
  // The search runs on the upper-case copy while the pieces are cut from text at the same offsets.
  // In "Page <%pageno%>!" the match is at 5 and from becomes 15, so with "7" the result is "Page
  // 7!".
  for (std::size_t at = upperText.find(upperWhat); at != std::string::npos;
       at = upperText.find(upperWhat, from)) {
    out.append(text, from, at - from);
    out.append(with);
    from = at + what.size();
  }
  out.append(text, from, std::string::npos);
  return out;
}

std::string Now(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[128];
  // strftime returns 0 when the result does not fit, and the buffer is then unspecified. Building
  // the string from the length gives an empty one in that case.
  const std::size_t length = std::strftime(buffer, sizeof buffer, format, &local);
  return std::string(buffer, length);
}

}  // namespace

std::string TgtPDFDocument::ReplacePlaceHolders(const std::string& text, int pageNo) const {
  std::string result = text;
  if (text.empty()) return result;
  result = ReplaceAllIgnoringCase(result, "<%PageNo%>", std::to_string(pageNo));
  result = ReplaceAllIgnoringCase(result, "<%TotPage%>", std::to_string(GetPageCount()));
  // %x and the day and month names of the long date follow the C locale in force; the time formats
  // are plain digits.
  result = ReplaceAllIgnoringCase(result, "<%ShortDate%>", Now("%x"));
  result = ReplaceAllIgnoringCase(result, "<%ShortTime%>", Now("%H:%M"));
  result = ReplaceAllIgnoringCase(result, "<%LongDate%>", Now("%A, %d %B %Y"));
  result = ReplaceAllIgnoringCase(result, "<%LongTime%>", Now("%H:%M:%S"));
  return result;
}

// Returns whether text held a line break, not whether lines was filled: text without a break gives
// false and one line. Only empty text leaves lines empty. A trailing break adds an empty last
// line, so "A\n" gives "A" and "".
bool TgtPDFDocument::ProcessControlStrings(const std::string& text,
                                           std::vector<std::string>& lines) {
  lines.clear();
  if (text.empty()) return false;
  bool hadBreak = false;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A carriage return directly before a line feed is dropped, so the pair counts as one break.
    // "A\r\nB\rC" gives the three lines A, B and C.
    if (c == '\n' || (c == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
      lines.push_back(std::move(line));
      line.clear();
      hadBreak = true;
    } else if (c != '\r') {
      line.push_back(c);
    }
  }
  lines.push_back(std::move(line));
  return hadBreak;
}

// Leaves the stream untouched when the font is not installed. AddTextWaterMark passes an empty
// stream and reads its size to tell whether data was found.
void TgtPDFDocument::GetTrueTypeFontData(const TgtFontDescription& font, TgtMemoryStream& stream) {
  const auto installed =
      platform::FindInstalledFont(font.Name, font.Style & fsBold, font.Style & fsItalic);
  if (!installed) return;
  stream.MutableData() = installed->bytes;
  stream.SetPosition(0);
}

void TgtPDFDocument::AddTextWaterMark(const TgtTextWatermarkTemplate& watermark, int pageNum) {
  TgtPDPage* page = FPDDoc ? FPDDoc->GetPage(pageNum) : nullptr;
  if (!page) return;
  TgtFont font(watermark.FFont.Name, watermark.FFont.Size, watermark.FFont.Style,
               watermark.FFont.Color);
  font.SetEncoding(watermark.FFontEncoding);
  if (watermark.FEmbedTrueTypeFonts == TgtFontEmbedding::tfeFull) {
    TgtMemoryStream data;
    GetTrueTypeFontData(watermark.FFont, data);
    if (data.GetSize() > 0) font.SetStream(data);
  }
  // Measured before the page is touched: a font that cannot be read
  // raises here and leaves the page as it was.
  TgtPD8bitFont measuring(FPDDoc->GetBaseDoc(), font, page);

  page->SetRenderMode(watermark.FOverlay ? TgtPDRenderMode::rmOverLay
                                         : TgtPDRenderMode::rmUnderLay);
  // The pen takes the template's stroke colour, the brush the colour of the font.
  page->SetPenColor(Red(watermark.FStrokeColor), Green(watermark.FStrokeColor),
                    Blue(watermark.FStrokeColor));
  page->SetBrushColor(Red(font.GetColor()), Green(font.GetColor()), Blue(font.GetColor()));
  page->SetOpacity(watermark.FStrokeOpacity, watermark.FStrokeOpacity);
  page->SetTextRenderMode(static_cast<int>(watermark.FRenderMode));

  TgtPageSize size = page->GetPageSize();
  if (const int rotate = page->GetNormalizedRotate(); rotate == 90 || rotate == 270) {
    std::swap(size.Width, size.Height);
  }
  // Placeholders are filled in before measuring, since the width depends on the final text: page
  // 10 needs one digit more than page 9. The conversion gives single-byte text for the 8-bit font.
  const std::string text = Utf8ToWindows1252(ReplacePlaceHolders(watermark.FText, pageNum));
  std::vector<std::string> lines;
  double width = 0;
  if (ProcessControlStrings(text, lines)) {
    // The widest line sets the width of the whole block.
    for (const std::string& line : lines) width = std::max(width, measuring.GetWidth(line, font));
  } else {
    width = measuring.GetWidth(text, font);
  }
  // lines holds one entry even for text without a break, so the product works for both cases. If
  // GetHeight gives 10, three lines make 30.
  const double height =
      text.empty() ? 0 : measuring.GetHeight(text, font) * static_cast<double>(lines.size());

  double x = 0;
  double y = 0;
  watermark.GetXY(x, y, size.Width, size.Height, width, height, FMeasurementUnit, watermark.FAngle);
  // The text goes out whole, breaks included; the split lines serve only to measure the block.
  page->TextOut(text, font, x, y, static_cast<int>(watermark.FWritingMode), watermark.FAngle);
}

}  // namespace rotulix::pdf
