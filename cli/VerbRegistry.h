#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace CLI {
class App;
}  // namespace CLI

namespace rotulix::cli {

// What runs a verb once the command line has been parsed into the options
// its declaration bound; returns the exit code.
using VerbRun = std::function<int()>;

// A rotulix-cli verb: its name, its usage (the command line after the
// program's name, in the reader's language), a summary, and the
// declaration of its options and arguments on its subcommand of the option
// table (CommandLine), which binds them to the values its run reads. Each
// verb lives in its own file and registers itself with a static
// VerbRegistration, before the language is applied: the summary is a
// message id (N_) that its readers translate, and usage is asked for when
// shown.
struct Verb {
  std::string name;
  std::function<std::string()> usage;
  const char* summary;
  std::function<VerbRun(CLI::App&)> declare;
  // Refuses (UsageError) the arguments the verb no longer takes, before the
  // table reads them, with the text that says what replaces them.
  std::function<void(const std::vector<std::string>&)> refuse;
};

std::map<std::string, Verb>& Verbs();

struct VerbRegistration {
  explicit VerbRegistration(Verb verb);
};

// Exit codes shared by the verbs.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;
// Done, from an input that reading had to mend (the mends are said on
// standard error unless --quiet).
inline constexpr int kExitRepaired = 3;

// -q/--quiet, which every verb takes: no progress and no warning lines.
void DeclareQuiet(CLI::App& verb, bool& quiet, const char* help = nullptr);

}  // namespace rotulix::cli
