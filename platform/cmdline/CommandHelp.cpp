#include "platform/cmdline/CommandHelp.h"

#include <CLI/CLI.hpp>

#include "platform/cmdline/CommandTable.h"

namespace rotulix::platform::cmdline {
namespace {

constexpr std::size_t kNameColumn = 30;

std::string Shown(const TableEntry& entry) {
  std::string shown;
  for (const std::string& name : entry.names) shown += (shown.empty() ? "" : ", ") + name;
  if (!entry.positional && !entry.typeName.empty()) shown += " " + entry.typeName;
  return shown;
}

void WriteEntry(const TableEntry& entry, std::ostream& out) {
  const std::string shown = "  " + Shown(entry);
  out << shown;
  if (shown.size() + 2 > kNameColumn) {
    out << "\n" << std::string(kNameColumn, ' ');
  } else {
    out << std::string(kNameColumn - shown.size(), ' ');
  }
  out << entry.description << "\n";
}

}  // namespace

void WriteCommandHelp(const CLI::App& command, const std::string& program, const std::string& usage,
                      std::ostream& out) {
  const TableCommand walked = WalkCommand(command);
  out << "usage: " << program << " " << usage << "\n";
  if (!walked.description.empty()) out << "\n" << walked.description << "\n";
  bool any = false;
  for (const TableEntry& entry : walked.entries) {
    if (!entry.positional) continue;
    if (!any) out << "\nArguments:\n";
    any = true;
    WriteEntry(entry, out);
  }
  any = false;
  for (const TableEntry& entry : walked.entries) {
    if (entry.positional) continue;
    if (!any) out << "\nOptions:\n";
    any = true;
    WriteEntry(entry, out);
  }
}

}  // namespace rotulix::platform::cmdline
