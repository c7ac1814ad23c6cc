/*
 * Prints a command's help in two columns, names on the left and help text on the right.
 * WalkCommand first turns the CLI11 command into plain entries, with hidden options already left
 * out. WriteCommandHelp then goes through them twice, and WriteEntry pads what Shown builds to a
 * fixed column.
 */
#include "platform/cmdline/CommandHelp.h"

#include <CLI/CLI.hpp>

#include "platform/cmdline/CommandTable.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::platform::cmdline {
namespace {

constexpr std::size_t kNameColumn = 30;

// A placeholder in the reader's language ("FILE", "DIR", a positional's
// name): the tables mark them with N_; option names and literal values stay
// as typed.
std::string Placeholder(const std::string& name) {
  // An empty name skips the lookup, because a gettext catalogue keeps its header under the empty
  // message id.
  return name.empty() ? name : _(name.c_str());
}

std::string Shown(const TableEntry& entry) {
  std::string shown;
  for (const std::string& name : entry.names) {
    shown += (shown.empty() ? "" : ", ") + (entry.positional ? Placeholder(name) : name);
  }
  if (!entry.positional && !entry.typeName.empty()) shown += " " + Placeholder(entry.typeName);
  return shown;
}

// Characters of UTF-8 text, each taking a column here.
std::size_t Columns(const std::string& text) {
  // UTF-8 continuation bytes have the form 10xxxxxx and are not counted: "é" is 0xC3 0xA9 and adds
  // one column.
  std::size_t columns = 0;
  for (const unsigned char c : text) columns += (c & 0xC0) != 0x80 ? 1 : 0;
  return columns;
}

void WriteEntry(const TableEntry& entry, std::ostream& out) {
  const std::string shown = "  " + Shown(entry);
  out << shown;
  const std::size_t columns = Columns(shown);
  // Two spaces at least must part the columns: "  -q, --quiet" takes 13 and gets 17 spaces, 28
  // columns get 2, and 29 push the description to the next line.
  if (columns + 2 > kNameColumn) {
    out << "\n" << std::string(kNameColumn, ' ');
  } else {
    out << std::string(kNameColumn - columns, ' ');
  }
  out << entry.description << "\n";
}

}  // namespace

void WriteCommandHelp(const CLI::App& command, const std::string& program, const std::string& usage,
                      std::ostream& out) {
  const TableCommand walked = WalkCommand(command);
  out << FormatText(_("usage: {0} {1}"), program, usage) << "\n";
  if (!walked.description.empty()) out << "\n" << walked.description << "\n";
  bool any = false;
  // One pass per kind puts arguments before options whatever the declaration order; a heading
  // waits for its first entry, so an empty section prints nothing.
  for (const TableEntry& entry : walked.entries) {
    if (!entry.positional) continue;
    if (!any) out << "\n" << _("Arguments:") << "\n";
    any = true;
    WriteEntry(entry, out);
  }
  any = false;
  for (const TableEntry& entry : walked.entries) {
    if (entry.positional) continue;
    if (!any) out << "\n" << _("Options:") << "\n";
    any = true;
    WriteEntry(entry, out);
  }
}

}  // namespace rotulix::platform::cmdline
