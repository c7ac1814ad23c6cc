#pragma once

#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
class ParseError;
}  // namespace CLI

namespace rotulix::platform::cmdline {

// The one place where the table's parse errors become the programs' own
// texts: what CLI11 says is never shown. args are the command's arguments
// as given (after its name); the texts name the option or argument at
// fault, shown escaped for a terminal and cut short; a missing value is
// said with the option's help text.
std::string UsageErrorText(const CLI::ParseError& error, const CLI::App& command,
                           const std::vector<std::string>& args);

// The text for the first argument the command has no place for (an
// unknown option, one positional too many), nothing when all were taken.
// The table lets every command keep what it does not know, so that this
// text, not CLI11's, says it.
std::optional<std::string> UnexpectedArgumentText(const CLI::App& command);

}  // namespace rotulix::platform::cmdline
