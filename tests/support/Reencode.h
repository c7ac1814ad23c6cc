#pragma once

#include <string>

#include "tests/support/RunCommand.h"
#include "tests/support/TempFiles.h"

namespace rotulix::test {

// UTF-8 text in another encoding as iconv writes it ("WINDOWS-1252",
// "UTF-16LE", "UTF-16BE": no byte-order mark); empty when iconv cannot.
inline std::string Reencode(const std::string& utf8, const std::string& encoding) {
  TempDir dir;
  const auto source = dir.Write("utf8.txt", utf8);
  const CommandResult converted =
      RunCommand("iconv -f UTF-8 -t " + ShellQuote(encoding) + " " + ShellQuote(source.string()));
  return converted.exitCode == 0 ? converted.output : std::string();
}

}  // namespace rotulix::test
