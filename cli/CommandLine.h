#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}  // namespace CLI

namespace rotulix::cli {

// rotulix-cli's one option table: the program (--help, -V/--version, the
// hidden --completion SHELL and --option-table) and every registered verb
// as a subcommand with its options and arguments.
struct ProgramOptions;

class CommandLine {
 public:
  CommandLine();
  ~CommandLine();
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  // Parses args (those after the program's name) and runs the verb they
  // name; prints help, version, completion scripts and usage errors (exit
  // code 2: the reason, the verb's usage line and a hint to its --help).
  // Failures of the verb itself are left to the caller.
  int Run(const std::vector<std::string>& args);

  // The verb the last Run parsed, empty before one was named.
  const std::string& VerbName() const { return FVerb; }

 private:
  int UsageFailure(const std::string& reason) const;
  // Parses args into the table; the exit code when that ended the run
  // (help printed, a usage error).
  std::optional<int> Parse(const std::vector<std::string>& args);
  int RunProgramOption() const;

  std::unique_ptr<ProgramOptions> FOptions;
  std::unique_ptr<CLI::App> FTable;
  std::string FVerb;
};

}  // namespace rotulix::cli
