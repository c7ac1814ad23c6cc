#pragma once

// rotulix-cli run as a user runs it, its standard output and error kept
// apart (ROTULIX_CLI_PATH is the program the test target was built with).

#include <filesystem>
#include <string>

#include "tests/support/RunCommand.h"
#include "tests/support/TempFiles.h"

namespace rotulix::test {

// The rotulix-cli this test program was built with.
inline std::filesystem::path CliProgram() {
  return ROTULIX_CLI_PATH;
}

struct CliResult {
  int exitCode;
  std::string out;
  std::string err;
};

// Runs rotulix-cli with args (a shell command line's arguments, quoted by
// the caller); its standard error goes through a file in dir.
inline CliResult Cli(const std::string& args, const TempDir& dir) {
  const auto errFile = dir.Path() / "stderr.txt";
  const auto result = RunCommand(ShellQuote(CliProgram().string()) + " " + args + " 2>" +
                                 ShellQuote(errFile.string()));
  return {result.exitCode, result.output, ReadFile(errFile)};
}

}  // namespace rotulix::test
