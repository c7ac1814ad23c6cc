/*
 * Prints a plain-text listing of a PDF's pages and their fonts. PrintPages walks the pages in
 * order and hands each one to PrintFonts after its size line, so both write to the same stream.
 */
#include "cli/PageListing.h"

#include "pdf/bytes/PDExceptions.h"
#include "pdf/core/NumberFormat.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/document/PDDocument.h"
#include "pdf/font/PDFont.h"
#include "pdf/page/PDPage.h"
#include "pdf/page/PDResource.h"
#include "platform/text/TerminalText.h"

namespace rotulix::cli {

using namespace rotulix::pdf;

namespace {

void PrintFonts(TgtPDPage& page, std::ostream& out) {
  TgtPDResource* resource = page.GetResource();
  // A page without resources simply has no font lines.
  if (!resource) return;
  for (std::size_t i = 0; i < resource->GetFontCount(); ++i) {
    TgtPDFont* font = resource->GetFont(i);
    const TgtPDDictionary* dict = font->GetFontDict();
    const std::string subtype = dict ? dict->LookUpName("Subtype") : std::string();
    // Tag, name and subtype come from the PDF itself, so they are escaped before they can reach a
    // terminal as control sequences.
    out << "  Font " << platform::EscapeForTerminal(font->GetTag()) << ": "
        << (font->GetName().empty() ? "(no name)" : platform::EscapeForTerminal(font->GetName()))
        << " (" << (subtype.empty() ? "unknown" : platform::EscapeForTerminal(subtype)) << ", "
        << (font->HasFontFile() ? "embedded" : "not embedded") << ")\n";
  }
}

}  // namespace

void PrintPages(TgtPDDocument& doc, std::ostream& out) {
  const int count = doc.GetPageCount();
  // Page numbers start at 1, so the count itself is the last valid number.
  for (int number = 1; number <= count; ++number) {
    TgtPDPage* page = doc.GetPage(number);
    if (!page) continue;
    out << "Page " << number << ":";
    // Caught page by page, so a PDF error on one page leaves the following ones listed. The
    // heading is already out by then: an unreadable size gives "Page 3:" followed by the error on
    // the same line.
    try {
      const TgtPageSize size = page->GetPageSize();
      out << " " << FormatReal(size.Width) << " x " << FormatReal(size.Height) << " pt, rotation "
          << page->GetRotate() << "\n";
      PrintFonts(*page, out);
    } catch (const ExPDFError& error) {
      out << " " << platform::EscapeForTerminal(error.what()) << "\n";
    }
  }
}

}  // namespace rotulix::cli
