#pragma once

#include <ostream>
#include <string>

namespace CLI {
class App;
}  // namespace CLI

namespace rotulix::platform::cmdline {

// A command's --help, written from its table: the usage line, its
// description, then its arguments and options with their help texts.
// usage is the command line after the program's name ("info FILE ...").
void WriteCommandHelp(const CLI::App& command, const std::string& program, const std::string& usage,
                      std::ostream& out);

}  // namespace rotulix::platform::cmdline
