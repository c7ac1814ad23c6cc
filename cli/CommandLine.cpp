/*
 * Turns the arguments after the program's name into a verb's run, or into help, version,
 * completion text or a usage error. The constructor builds a CLI11 table whose options write into
 * the program's option struct and whose subcommands come from the verb registry. Run looks the
 * verb up and lets it refuse the raw arguments, Parse then fills the table, leftovers are
 * reported, and last the verb's stored runner is called. Usage errors go to standard error with
 * the usage line of the verb held in FVerb, or the program's when it is empty.
 */
#include "cli/CommandLine.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <map>

#include "cli/UsageError.h"
#include "cli/VerbRegistry.h"
#include "platform/cmdline/CommandHelp.h"
#include "platform/cmdline/CommandTable.h"
#include "platform/cmdline/ShellCompletion.h"
#include "platform/cmdline/UsageErrorText.h"
#include "platform/cmdline/UsageFailure.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/TerminalText.h"
#include "platform/text/Translation.h"
#include "rotulix/Version.h"

namespace rotulix::cli {

// The program's own flags and hidden options, and what runs each verb.
struct ProgramOptions {
  bool version = false;
  bool optionTable = false;
  // Empty stands for no request; RunProgramOption accepts bash and zsh and refuses other names.
  std::string completion;
  // Filled by BuildTable under the verb's registry name; Run looks the entry up with FVerb once
  // the table is parsed.
  std::map<std::string, VerbRun> runs;
};

namespace {

constexpr const char* kProgram = "rotulix-cli";
std::string ProgramUsage() {
  return _("VERB [ARGUMENTS]");
}

void PrintProgramHelp(std::ostream& out) {
  out << platform::FormatText(_("{0} {1} - stamp and merge PDF files for a class of students"),
                              kProgram, kVersion)
      << "\n\n"
      << platform::FormatText(_("usage: {0} VERB [ARGUMENTS]\n"
                                "       {0} VERB --help\n"
                                "       {0} --help | --version"),
                              kProgram)
      << "\n\n"
      << _("Verbs:") << "\n";
  for (const auto& [name, verb] : Verbs()) {
    out << "  " << verb.usage() << "\n      " << _(verb.summary) << "\n";
  }
}

// verb<TAB>option, one line per name of every option and argument of the
// table: what the man page's test reads.
void PrintOptionTable(const CLI::App& table, std::ostream& out) {
  for (const platform::cmdline::TableCommand& command : platform::cmdline::WalkTable(table)) {
    for (const platform::cmdline::TableEntry& entry : command.entries) {
      // Positional arguments get no row; an option with a short and a long name gets two, and the
      // program's own options have "-" in place of a verb.
      if (entry.positional) continue;
      for (const std::string& name : entry.names) {
        out << (command.name.empty() ? "-" : command.name) << "\t" << name << "\n";
      }
    }
  }
}

// The table keeps references to the fields of options and writes to them while parsing, so options
// must outlive the table and stay at the same address.
std::unique_ptr<CLI::App> BuildTable(ProgramOptions& options) {
  auto table =
      std::make_unique<CLI::App>(_("Stamp and merge PDF files for a class of students"), kProgram);
  // Every option may be given again, the last one counting, as before.
  table->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  // Set before the verbs are added because CLI11 copies the help flag and the option defaults into
  // a subcommand when it is created.
  table->set_help_flag("-h,--help", _("Print the usage and the options, and exit"));
  // What the table does not know is said in the program's own words.
  table->allow_extras();
  // No verb at all must parse too, or --version alone would be an error.
  table->require_subcommand(0, 1);
  table->add_flag("-V,--version", options.version, _("Print the version, and exit"));
  // An empty group name keeps an option out of CLI11's generated help.
  table->add_option("--completion", options.completion, "Print a shell completion script")
      ->group("");
  table->add_flag("--option-table", options.optionTable, "Print every verb's options")->group("");
  for (const auto& [name, verb] : Verbs()) {
    CLI::App* command = table->add_subcommand(name, _(verb.summary));
    command->allow_extras();
    // declare adds the verb's options to its subcommand and returns the callable that later runs
    // it with the parsed values.
    options.runs[name] = verb.declare(*command);
  }
  return table;
}

// CLI11's vector overload of parse takes its arguments from the back, so the first argument has to
// come last: {"label", "--open"} becomes {"--open", "label"}.
std::vector<std::string> Reversed(const std::vector<std::string>& args) {
  return {args.rbegin(), args.rend()};
}

}  // namespace

// FOptions is declared before FTable in the class, so it exists when BuildTable binds to it and is
// destroyed after the table.
CommandLine::CommandLine()
    : FOptions(std::make_unique<ProgramOptions>()), FTable(BuildTable(*FOptions)) {}

// Defined here because the header only forward-declares ProgramOptions and CLI::App, and
// unique_ptr needs the complete types to delete them.
CommandLine::~CommandLine() = default;

int CommandLine::UsageFailure(const std::string& reason) const {
  // The lookup with at() cannot miss, since Run fills FVerb from a registry key or leaves it
  // empty.
  const std::string usage = FVerb.empty() ? ProgramUsage() : Verbs().at(FVerb).usage();
  platform::cmdline::WriteUsageFailure(kProgram, FVerb, usage, reason, std::cerr);
  return kExitUsage;
}

std::optional<int> CommandLine::Parse(const std::vector<std::string>& args) {
  std::vector<std::string> reversed = Reversed(args);
  try {
    // parse consumes the vector it is given, hence the local copy; args is still needed whole for
    // the error text below.
    FTable->parse(reversed);
  } catch (const CLI::CallForHelp&) {
    // Without a filter, get_subcommands returns the subcommands met in this parse, not all that
    // are declared. CallForHelp is itself a ParseError, so its handler has to come first or help
    // would be reported as a usage error.
    const std::vector<CLI::App*> verbs = FTable->get_subcommands();
    if (verbs.empty()) {
      PrintProgramHelp(std::cout);
    } else {
      platform::cmdline::WriteCommandHelp(*verbs.front(), kProgram,
                                          Verbs().at(verbs.front()->get_name()).usage(), std::cout);
    }
    return kExitOk;
  } catch (const CLI::ParseError& error) {
    const std::vector<CLI::App*> verbs = FTable->get_subcommands();
    // An unknown option is the fault to name, before what it left missing.
    if (!verbs.empty()) {
      // Given --sorce instead of a required --source, CLI11 throws for the missing option, while
      // the mistyped one sits among the verb's extras; this reports --sorce.
      if (const auto unexpected = platform::cmdline::UnexpectedArgumentText(*verbs.front())) {
        return UsageFailure(*unexpected);
      }
    }
    const std::vector<std::string> verbArgs(args.begin() + (verbs.empty() ? 0 : 1), args.end());
    return UsageFailure(platform::cmdline::UsageErrorText(
        error, verbs.empty() ? *FTable : *verbs.front(), verbArgs));
  }
  return std::nullopt;
}

// A command line without a verb: the version, the option table or a
// completion script, else the program's help as a usage error.
int CommandLine::RunProgramOption() const {
  // The first request found wins: with --version and --option-table together just the version is
  // printed.
  if (FOptions->version) {
    std::cout << kProgram << " " << kVersion << "\n";
    return kExitOk;
  }
  if (FOptions->optionTable) {
    PrintOptionTable(*FTable, std::cout);
    return kExitOk;
  }
  if (FOptions->completion == "bash") {
    platform::cmdline::WriteBashCompletion(*FTable, kProgram, std::cout);
    return kExitOk;
  }
  if (FOptions->completion == "zsh") {
    platform::cmdline::WriteZshCompletion(*FTable, kProgram, std::cout);
    return kExitOk;
  }
  if (!FOptions->completion.empty()) return UsageFailure(_("--completion takes bash or zsh"));
  // Help that was not asked for goes to standard error with the usage exit code; "help" and --help
  // print to standard output and succeed.
  PrintProgramHelp(std::cerr);
  return kExitUsage;
}

int CommandLine::Run(const std::vector<std::string>& args) {
  // A verb left from an earlier Run would otherwise put its usage line on this run's errors.
  FVerb.clear();
  if (args.empty()) {
    PrintProgramHelp(std::cerr);
    return kExitUsage;
  }
  if (args.front() == "help") {
    PrintProgramHelp(std::cout);
    return kExitOk;
  }
  const std::vector<std::string> verbArgs(args.begin() + 1, args.end());
  if (const auto found = Verbs().find(args.front()); found != Verbs().end()) {
    // Set before refuse is called, so that a refusal already shows this verb's usage line.
    FVerb = found->first;
    try {
      // refuse is optional. It sees the arguments as typed, before CLI11 does, so its reason comes
      // ahead of any parse error.
      if (found->second.refuse) found->second.refuse(verbArgs);
    } catch (const UsageError& error) {
      return UsageFailure(error.what());
    }
  }
  if (const std::optional<int> ended = Parse(args)) return *ended;
  const std::vector<CLI::App*> parsed = FTable->get_subcommands();
  // These are leftovers of the program itself, not of a verb. For "lable --out x.pdf" the first is
  // "lable", reported as an unknown verb; a first leftover starting with "-" is reported as an
  // unexpected argument. FVerb is cleared so that the program's usage line is shown.
  if (const std::vector<std::string> left = FTable->remaining(); !left.empty()) {
    FVerb.clear();
    if (left.front().empty() || left.front()[0] != '-') {
      return UsageFailure(platform::FormatText(_("unknown verb \"{0}\""), left.front().substr(0, 40)));
    }
    return UsageFailure(*platform::cmdline::UnexpectedArgumentText(*FTable));
  }
  if (parsed.empty()) return RunProgramOption();
  if (const auto unexpected = platform::cmdline::UnexpectedArgumentText(*parsed.front())) {
    return UsageFailure(*unexpected);
  }
  try {
    // A verb may still find its options at odds after parsing; its UsageError gets the same form
    // as a parse error, and other exceptions pass to the caller.
    return FOptions->runs.at(FVerb)();
  } catch (const UsageError& error) {
    return UsageFailure(error.what());
  }
}

}  // namespace rotulix::cli
