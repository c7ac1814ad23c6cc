#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rotulix::appserver {

struct TLinhaCsv {
  int Numero;  // line in the file where the record starts (1-based)
  std::vector<std::string> Campos;
};

// Reads records separated as RFC 4180 says, with separador between fields
// (a comma, a semicolon or a tab): fields may be quoted, quotes inside are
// doubled, quoted fields may span lines; blank lines are skipped; CRLF and
// LF both end a record. The text is UTF-8 without a byte-order mark (see
// DecodeSpreadsheetText). Raises std::runtime_error on an unterminated quote.
std::vector<TLinhaCsv> LeCsv(std::string texto, char separador);

// The separator (',', ';' or '\t') with which the text's first line reads
// as cabecalho; ',' when none does.
char SeparadorDoCabecalho(std::string_view texto, const std::vector<std::string>& cabecalho);

}  // namespace rotulix::appserver
