#pragma once

#include <string>
#include <vector>

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace rotulix::platform::cmdline {

// What the value of an option or a positional names, as its type name in
// the table says: "DIR" a folder, "FILE" or a name with an extension
// ("EXAM.pdf", "LOGO.jpg") a file, anything else plain text.
enum class ValueKind { None, Text, File, Folder };

// One option or positional of a command, as the table declares it.
struct TableEntry {
  std::vector<std::string> names;  // "-q", "--quiet", aliases; a positional's own name
  std::string typeName;            // "FILE", "ID", ... empty for a flag
  std::string description;
  bool positional = false;
  bool required = false;
  bool repeats = false;  // takes any number of values (positionals such as IN...)
  ValueKind kind = ValueKind::None;
};

// A command of the table: the program itself (an empty name) or a verb.
struct TableCommand {
  std::string name;
  std::string description;
  std::vector<TableEntry> entries;
};

ValueKind KindOf(const CLI::Option& option);

// The program and its verbs, in the order they were declared, each with
// the options and positionals a user can give; options kept out of sight
// (those without a group) are left out.
std::vector<TableCommand> WalkTable(const CLI::App& program);

// One command's entries, as above.
TableCommand WalkCommand(const CLI::App& command);

}  // namespace rotulix::platform::cmdline
