/*
 * Writes bash and zsh completion scripts as text generated from the option table, so the scripts
 * follow the table's verbs and options. Both writers get their commands from WalkTable, with the
 * program first and the verbs after it, and emit one case arm per verb. The bash script works out
 * the verb and the previous word itself, while the zsh script hands each verb's options and
 * positionals to _arguments. The value kind of an entry decides whether files, folders or nothing
 * is offered.
 */
#include "platform/cmdline/ShellCompletion.h"

#include <CLI/CLI.hpp>

#include "platform/cmdline/CommandTable.h"

namespace rotulix::platform::cmdline {
namespace {

// A shell function name made of the program's: letters, digits and "_".
std::string FunctionName(const std::string& program) {
  // The leading underscore also keeps a program name that starts with a digit from giving a name
  // that does: "my-tool" becomes "_my_tool".
  std::string name = "_";
  for (const char c : program) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

std::string Joined(const std::vector<std::string>& words) {
  std::string joined;
  for (const std::string& word : words) joined += (joined.empty() ? "" : " ") + word;
  return joined;
}

std::vector<std::string> OptionNames(const TableCommand& command) {
  std::vector<std::string> names;
  for (const TableEntry& entry : command.entries) {
    if (!entry.positional) names.insert(names.end(), entry.names.begin(), entry.names.end());
  }
  return names;
}

// The names of the options whose values are of kind.
std::vector<std::string> ValuedNames(const TableCommand& command, ValueKind kind) {
  std::vector<std::string> names;
  for (const TableEntry& entry : command.entries) {
    if (!entry.positional && entry.kind == kind) {
      names.insert(names.end(), entry.names.begin(), entry.names.end());
    }
  }
  return names;
}

// Alternatives for one arm of a bash case: "-o" and "--out" give "-o|--out".
std::string BashPattern(const std::vector<std::string>& names) {
  std::string pattern;
  for (const std::string& name : names) pattern += (pattern.empty() ? "" : "|") + name;
  return pattern;
}

// One file positional is enough: the bash script does not count which positional the cursor is on,
// so it offers files for any of them.
bool TakesFileArguments(const TableCommand& command) {
  for (const TableEntry& entry : command.entries) {
    if (entry.positional && entry.kind == ValueKind::File) return true;
  }
  return false;
}

// The arm first looks at the previous word: after an option that takes a value, only that value is
// completed and the function returns. Otherwise a word starting with "-" gets the verb's option
// names, and any other word gets files or nothing. Flags appear in no value pattern, so the word
// after a flag is completed as usual.
void WriteBashVerb(const TableCommand& verb, std::ostream& out) {
  out << "    " << verb.name << ")\n"
      << "      case \"$prev\" in\n";
  // Text has an action too: its empty reply stops free text from being completed as an option or a
  // file name.
  const std::pair<ValueKind, const char*> actions[] = {
      {ValueKind::File, "COMPREPLY=($(compgen -f -- \"$cur\"))"},
      {ValueKind::Folder, "COMPREPLY=($(compgen -d -- \"$cur\"))"},
      {ValueKind::Text, "COMPREPLY=()"}};
  for (const auto& [kind, action] : actions) {
    const std::vector<std::string> names = ValuedNames(verb, kind);
    // A kind that no option of the verb has gets no arm, since an empty pattern before ")" is a
    // bash syntax error.
    if (!names.empty())
      out << "        " << BashPattern(names) << ") " << action << "; return ;;\n";
  }
  out << "      esac\n"
      << "      if [[ \"$cur\" == -* ]]; then\n"
      << "        COMPREPLY=($(compgen -W \"" << Joined(OptionNames(verb)) << "\" -- \"$cur\"))\n"
      << "      else\n"
      << "        "
      << (TakesFileArguments(verb) ? "COMPREPLY=($(compgen -f -- \"$cur\"))" : "COMPREPLY=()")
      << "\n"
      << "      fi\n"
      << "      ;;\n";
}

// Text inside a zsh single-quoted word, and inside _arguments' [...] and
// :...: fields.
std::string ZshQuoted(const std::string& text) {
  std::string quoted;
  for (const char c : text) {
    if (c == '\'') {
      // A single-quoted word cannot hold a quote, so this closes the word, adds an escaped quote
      // and opens it again: "it's" becomes "it'\''s".
      quoted += "'\\''";
    } else if (c == '[' || c == ']' || c == ':' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else {
      quoted += c;
    }
  }
  return quoted;
}

std::string ZshAction(ValueKind kind) {
  switch (kind) {
    case ValueKind::File:
      return "_files";
    case ValueKind::Folder:
      return "_files -/";
    default:
      // To _arguments a single space means that a value is expected but has no matches to offer.
      return " ";
  }
}

void WriteZshVerb(const TableCommand& verb, std::ostream& out) {
  out << "    (" << verb.name << ")\n      _arguments -s";
  int position = 0;
  for (const TableEntry& entry : verb.entries) {
    const std::string description = ZshQuoted(entry.description);
    if (entry.positional) {
      // The counter moves only for positionals that take one value: TEMPLATE followed by a
      // repeating IN gives "1:TEMPLATE:" and "*:IN:". EntryOf gives a positional exactly one name,
      // so front() is valid below.
      const std::string where = entry.repeats ? "*" : std::to_string(++position);
      out << " \\\n        '" << where << ":" << ZshQuoted(entry.names.front()) << ":"
          << ZshAction(entry.kind) << "'";
      continue;
    }
    // Each spelling becomes a spec of its own, such as '-o[...]:FILE:_files'. The line
    // continuation is written before each spec, so the last one leaves no trailing backslash.
    for (const std::string& name : entry.names) {
      out << " \\\n        '" << name << "[" << description << "]";
      if (entry.kind != ValueKind::None) {
        out << ":" << ZshQuoted(entry.typeName) << ":" << ZshAction(entry.kind);
      }
      out << "'";
    }
  }
  out << "\n      ;;\n";
}

}  // namespace

void WriteBashCompletion(const CLI::App& table, const std::string& program, std::ostream& out) {
  const std::vector<TableCommand> commands = WalkTable(table);
  std::vector<std::string> verbs;
  for (std::size_t i = 1; i < commands.size(); ++i) verbs.push_back(commands[i].name);
  const std::string function = FunctionName(program);
  // The generated loop takes the first word that is a known verb, so program options may come
  // before it. It stops short of the cursor: with COMP_CWORD at 3 it reads words 1 and 2, and a
  // verb still being typed is completed from the list of verbs.
  out << "# bash completion for " << program << ", written from its option table.\n"
      << function << "() {\n"
      << "  local cur prev verb word\n"
      << "  cur=\"${COMP_WORDS[COMP_CWORD]}\"\n"
      << "  prev=\"${COMP_WORDS[COMP_CWORD-1]}\"\n"
      << "  verb=\"\"\n"
      << "  for word in \"${COMP_WORDS[@]:1:COMP_CWORD-1}\"; do\n"
      << "    case \"$word\" in\n"
      << "      " << BashPattern(verbs) << ") verb=\"$word\"; break ;;\n"
      << "    esac\n"
      << "  done\n"
      << "  case \"$verb\" in\n"
      << "    \"\")\n"
      << "      COMPREPLY=($(compgen -W \"" << Joined(verbs) << " "
      << Joined(OptionNames(commands[0])) << "\" -- \"$cur\"))\n"
      << "      ;;\n";
  for (std::size_t i = 1; i < commands.size(); ++i) WriteBashVerb(commands[i], out);
  // With "-o filenames" readline treats matches as file names, adding a slash to folders and
  // quoting special characters.
  out << "  esac\n"
      << "}\n"
      << "complete -o filenames -F " << function << " " << program << "\n";
}

void WriteZshCompletion(const CLI::App& table, const std::string& program, std::ostream& out) {
  const std::vector<TableCommand> commands = WalkTable(table);
  const std::string function = FunctionName(program);
  // compinit reads the "#compdef" tag from the first line of a completion file, so nothing may be
  // written before it.
  out << "#compdef " << program << "\n"
      << "# zsh completion for " << program << ", written from its option table.\n"
      << function << "() {\n"
      << "  local -a verbs\n"
      << "  verbs=(\n";
  for (std::size_t i = 1; i < commands.size(); ++i) {
    // _describe splits each item at a colon into verb and description, hence the escaping of
    // colons in the description.
    out << "    '" << commands[i].name << ":" << ZshQuoted(commands[i].description) << "'\n";
  }
  // Here the verb must be the first word after the program. The shift and the decrement of CURRENT
  // belong together: for "prog info a.pdf", words[1] becomes "info" and CURRENT goes from 3 to 2,
  // so _arguments counts positionals from after the verb.
  out << "  )\n"
      << "  if (( CURRENT == 2 )); then\n"
      << "    if [[ $PREFIX == -* ]]; then\n"
      << "      compadd -- " << Joined(OptionNames(commands[0])) << "\n"
      << "    else\n"
      << "      _describe -t verbs verb verbs\n"
      << "    fi\n"
      << "    return\n"
      << "  fi\n"
      << "  shift words\n"
      << "  (( CURRENT-- ))\n"
      << "  case $words[1] in\n";
  for (std::size_t i = 1; i < commands.size(); ++i) WriteZshVerb(commands[i], out);
  // zsh autoloads the file as the body of the completion function, so the first completion must
  // also call the function just defined.
  out << "  esac\n"
      << "}\n"
      << function << " \"$@\"\n";
}

}  // namespace rotulix::platform::cmdline
