#pragma once

// rotulix-cli run as a user runs it, its standard output and error kept
// apart (ROTULIX_CLI_PATH is the program the test target was built with).

#include <string>

#include "tests/support/RunCommand.h"
#include "tests/support/TempFiles.h"

namespace rotulix::test {

struct CliResult {
  int exitCode;
  std::string out;
  std::string err;
};

inline CliResult Cli(const std::string& args, const TempDir& dir) {
  const auto errFile = dir.Path() / "stderr.txt";
  const auto result =
      RunCommand(std::string(ROTULIX_CLI_PATH) + " " + args + " 2>" + ShellQuote(errFile.string()));
  return {result.exitCode, result.output, ReadFile(errFile)};
}

}  // namespace rotulix::test
