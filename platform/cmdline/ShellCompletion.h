#pragma once

#include <ostream>
#include <string>

namespace CLI {
class App;
}  // namespace CLI

namespace rotulix::platform::cmdline {

// Completion scripts written from a program's table: its verbs, each
// verb's options, and file or folder names where an option or argument
// takes one (ValueKind). program is the command the shell completes
// ("rotulix-cli").
//
// bash: a function and its `complete` line, for
// /usr/share/bash-completion/completions/PROGRAM.
void WriteBashCompletion(const CLI::App& table, const std::string& program, std::ostream& out);

// zsh: a #compdef file, for /usr/share/zsh/vendor-completions/_PROGRAM.
void WriteZshCompletion(const CLI::App& table, const std::string& program, std::ostream& out);

}  // namespace rotulix::platform::cmdline
