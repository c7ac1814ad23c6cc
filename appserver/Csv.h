#pragma once

#include <istream>
#include <string>
#include <vector>

namespace rotulix::appserver {

struct TLinhaCsv {
  int Numero;  // line in the file where the record starts (1-based)
  std::vector<std::string> Campos;
};

// Reads comma-separated records (RFC 4180): fields may be quoted, quotes
// inside are doubled, quoted fields may span lines; a UTF-8 byte-order mark
// and blank lines are skipped; CRLF and LF both end a record. Raises
// std::runtime_error on an unterminated quote.
std::vector<TLinhaCsv> LeCsv(std::istream& entrada);

}  // namespace rotulix::appserver
