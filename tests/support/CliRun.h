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
// the caller, "<FILE" included); its standard error goes through a file in
// dir.
inline CliResult Cli(const std::string& args, const TempDir& dir) {
  const auto errFile = dir.Path() / "stderr.txt";
  // Standard input is no terminal, as in a script, unless args redirect it.
  const auto result = RunCommand(ShellQuote(CliProgram().string()) + " </dev/null " + args + " 2>" +
                                 ShellQuote(errFile.string()));
  return {result.exitCode, result.output, ReadFile(errFile)};
}

// The same in English (the C.UTF-8 locale), for a test that pins the
// English catalogue's texts, which are the message ids; the suite's own
// language is Brazilian Portuguese (tests/CMakeLists.txt).
inline CliResult CliInEnglish(const std::string& args, const TempDir& dir) {
  const auto errFile = dir.Path() / "stderr.txt";
  const auto result =
      RunCommand("env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=C.UTF-8 " +
                 ShellQuote(CliProgram().string()) + " </dev/null " + args + " 2>" +
                 ShellQuote(errFile.string()));
  return {result.exitCode, result.output, ReadFile(errFile)};
}

// " --password-file FILE" for a file in dir that holds contents (one
// password, or "FILE=PASSWORD" lines): how a test gives rotulix-cli PDF
// passwords, which it never takes as arguments.
inline std::string PasswordFileOption(const std::string& contents, const TempDir& dir) {
  static int count = 0;
  const auto file = dir.Path() / ("passwords-" + std::to_string(++count) + ".txt");
  WriteFile(file, contents + "\n");
  return " --password-file " + ShellQuote(file.string());
}

}  // namespace rotulix::test
