/*
 * Flattens a CLI11 program into plain structures that hold their own strings, so help and
 * completion writers need not query the parser. WalkTable walks the program and then its direct
 * subcommands through WalkCommand, which has EntryOf copy each visible option. KindOf judges what
 * a value names from its type name alone.
 */
#include "platform/cmdline/CommandTable.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>

namespace rotulix::platform::cmdline {

namespace {

// "EXAM.pdf", "LOGO.jpg": a name, a dot and a few letters.
bool NamesAFile(const std::string& type) {
  // The last dot decides and only letters may follow it: "EXAM.pdf" passes, while ".pdf", "EXAM."
  // and "A.mp3" do not and end up as Text.
  const std::size_t dot = type.rfind('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == type.size()) return false;
  return std::all_of(type.begin() + static_cast<std::ptrdiff_t>(dot) + 1, type.end(),
                     [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

ValueKind KindOf(const CLI::Option& option) {
  // A flag takes no value, so this test comes before the type name is looked at.
  if (option.get_expected_max() == 0) return ValueKind::None;
  const std::string type = option.get_type_name();
  if (type == "DIR") return ValueKind::Folder;
  if (type == "FILE" || NamesAFile(type)) return ValueKind::File;
  return ValueKind::Text;
}

namespace {

TableEntry EntryOf(const CLI::Option& option) {
  TableEntry entry;
  // An option that has both a positional name and a dashed one counts as an option here.
  entry.positional = option.nonpositional() == false;
  if (entry.positional) {
    entry.names.push_back(option.get_name(true, false));
  } else {
    for (const std::string& name : option.get_snames()) entry.names.push_back("-" + name);
    for (const std::string& name : option.get_lnames()) entry.names.push_back("--" + name);
  }
  entry.kind = KindOf(option);
  if (entry.kind != ValueKind::None) entry.typeName = option.get_type_name();
  entry.description = option.get_description();
  entry.required = option.get_required();
  // Any upper limit above one sets this, not only an unlimited one.
  entry.repeats = option.get_items_expected_max() > 1;
  return entry;
}

}  // namespace

TableCommand WalkCommand(const CLI::App& command) {
  TableCommand walked{command.get_name(), command.get_description(), {}};
  for (const CLI::Option* option : command.get_options()) {
    if (option->get_group().empty()) continue;
    walked.entries.push_back(EntryOf(*option));
  }
  return walked;
}

std::vector<TableCommand> WalkTable(const CLI::App& program) {
  std::vector<TableCommand> commands{WalkCommand(program)};
  // The program stays at index 0 with an empty name; the completion writers rely on this and start
  // their verbs at index 1.
  commands.front().name.clear();
  // Without a filter CLI11 returns only the subcommands parsed from the command line; a filter
  // that accepts everything gives all the declared ones.
  for (const CLI::App* verb : program.get_subcommands([](const CLI::App*) { return true; })) {
    if (verb->get_group().empty()) continue;
    commands.push_back(WalkCommand(*verb));
  }
  return commands;
}

}  // namespace rotulix::platform::cmdline
