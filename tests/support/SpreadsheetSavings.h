#pragma once

#include <string>
#include <vector>

#include "tests/support/Reencode.h"

namespace rotulix::test {

// The ways spreadsheets save one table as a text file: Excel's "CSV" on a
// Brazilian machine (Windows-1252, semicolons), its "Unicode text" (UTF-16
// LE with a mark, tabs), LibreOffice's UTF-8 with or without a mark.
struct SpreadsheetSaving {
  const char* how;
  const char* encoding;  // for iconv
  std::string mark;      // byte-order mark written first
  char separator;
  const char* readAs;  // the reader's name for the encoding
};

inline const std::vector<SpreadsheetSaving>& SpreadsheetSavings() {
  static const std::vector<SpreadsheetSaving> savings = {
      {"UTF-8", "UTF-8", "", ',', "UTF-8"},
      {"UTF-8 with a mark", "UTF-8", "\xEF\xBB\xBF", ',', "UTF-8"},
      {"Windows-1252 with semicolons", "WINDOWS-1252", "", ';', "Windows-1252"},
      {"UTF-16 LE with tabs and a mark", "UTF-16LE", "\xFF\xFE", '\t', "UTF-16 LE"},
      {"UTF-16 BE with tabs and a mark", "UTF-16BE", "\xFE\xFF", '\t', "UTF-16 BE"},
      {"UTF-16 LE with tabs, no mark", "UTF-16LE", "", '\t', "UTF-16 LE"},
  };
  return savings;
}

// Names that every one of those encodings holds, quotes and all.
inline const std::vector<std::string>& NamesEverySavingHolds() {
  static const std::vector<std::string> names = {
      "Ana Conceição", "Ângela Müller Gonçalves", "François Œuvre-Šimková", "Ñuño Pérez Žižek",
      "Zoë D'Ávila",   "José \"Zé\" Ribeiro; Jr."};
  return names;
}

// The rows as the spreadsheet writes them: fields quoted where they hold
// the separator or a quote, lines ended with CR LF.
inline std::string SaveTable(const SpreadsheetSaving& saving,
                             const std::vector<std::vector<std::string>>& rows) {
  std::string text;
  for (const auto& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i > 0) text += saving.separator;
      const std::string& field = row[i];
      if (field.find(saving.separator) == std::string::npos &&
          field.find('"') == std::string::npos) {
        text += field;
        continue;
      }
      text += '"';
      for (const char c : field) text += c == '"' ? std::string("\"\"") : std::string(1, c);
      text += '"';
    }
    text += "\r\n";
  }
  return saving.mark + Reencode(text, saving.encoding);
}

}  // namespace rotulix::test
