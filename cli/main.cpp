/*
 * Runs the command line and turns an escaping exception into one message on standard error and a
 * failure exit code.
 */
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/InputFileFailure.h"
#include "cli/VerbRegistry.h"
#include "platform/HeapTuning.h"
#include "platform/text/TerminalText.h"

int main(int argc, char** argv) {
  using namespace rotulix::cli;
  rotulix::platform::TuneHeapForDocumentWork();
  // Declared outside the try block because the handlers still ask it for the verb through who.
  CommandLine commandLine;
  // Evaluated only when a message is written, so it sees the verb if one was set by then
  // ("rotulix-cli merge") and otherwise gives the bare program name.
  const auto who = [&commandLine] {
    return commandLine.VerbName().empty() ? std::string("rotulix-cli")
                                          : "rotulix-cli " + commandLine.VerbName();
  };
  try {
    return commandLine.Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const InputFileFailure& e) {
    std::cerr << who() << ": " << rotulix::platform::EscapeForTerminal(e.File().string()) << ": "
              << rotulix::platform::EscapeForTerminal(e.what()) << "\n";
    return kExitFailure;
  } catch (const std::exception& e) {
    std::cerr << who() << ": " << rotulix::platform::EscapeLinesForTerminal(e.what(), '\n') << "\n";
    return kExitFailure;
  }
}
