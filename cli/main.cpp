#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/InputFileFailure.h"
#include "cli/UsageError.h"
#include "cli/VerbRegistry.h"
#include "platform/HeapTuning.h"
#include "platform/text/TerminalText.h"
#include "rotulix/Version.h"

namespace rotulix::cli {

std::map<std::string, Verb>& Verbs() {
  static std::map<std::string, Verb> verbs;
  return verbs;
}

VerbRegistration::VerbRegistration(Verb verb) {
  auto name = verb.name;
  Verbs().emplace(std::move(name), std::move(verb));
}

namespace {

void PrintHelp(std::ostream& out) {
  out << "rotulix-cli " << kVersion << " - stamp and merge PDF files for a class of students\n\n"
      << "Usage: rotulix-cli VERB [ARGUMENTS]\n"
      << "       rotulix-cli --help | --version\n\n"
      << "Verbs:\n";
  for (const auto& [name, verb] : Verbs()) {
    out << "  " << verb.usage << "\n      " << verb.summary << "\n";
  }
}

}  // namespace
}  // namespace rotulix::cli

int main(int argc, char** argv) {
  using namespace rotulix::cli;
  rotulix::platform::TuneHeapForDocumentWork();
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    PrintHelp(std::cerr);
    return kExitUsage;
  }
  const std::string& first = args.front();
  if (first == "--help" || first == "-h" || first == "help") {
    PrintHelp(std::cout);
    return kExitOk;
  }
  if (first == "--version") {
    std::cout << "rotulix-cli " << rotulix::kVersion << "\n";
    return kExitOk;
  }
  const auto found = Verbs().find(first);
  if (found == Verbs().end()) {
    std::cerr << "rotulix-cli: unknown verb \"" << rotulix::platform::EscapeForTerminal(first)
              << "\" (try --help)\n";
    return kExitUsage;
  }
  try {
    return found->second.run(std::vector<std::string>(args.begin() + 1, args.end()));
  } catch (const UsageError& e) {
    std::cerr << "rotulix-cli " << first << ": "
              << rotulix::platform::EscapeLinesForTerminal(e.what(), '\n') << "\n";
    return kExitUsage;
  } catch (const InputFileFailure& e) {
    std::cerr << "rotulix-cli " << first << ": "
              << rotulix::platform::EscapeForTerminal(e.File().string()) << ": "
              << rotulix::platform::EscapeForTerminal(e.what()) << "\n";
    return kExitFailure;
  } catch (const std::exception& e) {
    std::cerr << "rotulix-cli " << first << ": "
              << rotulix::platform::EscapeLinesForTerminal(e.what(), '\n') << "\n";
    return kExitFailure;
  }
}
