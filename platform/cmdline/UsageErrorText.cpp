/*
 * Turns a CLI11 parse failure into the program's own sentence. The exception's type picks the
 * branch, and the option at fault is then found again by walking the command's options, with the
 * raw arguments as a second source when a value is missing. Arguments left over after parsing take
 * a separate path that needs no exception.
 */
#include "platform/cmdline/UsageErrorText.h"

#include <CLI/CLI.hpp>
#include <cctype>

#include "platform/text/MessageFormat.h"
#include "platform/text/TerminalText.h"
#include "platform/text/Translation.h"

namespace rotulix::platform::cmdline {
namespace {

// Longer than any option or value anybody types; never echoed whole.
constexpr std::size_t kLongestShown = 40;

// The cut comes before the escaping, so the limit counts bytes as typed and the escaped result can
// be longer than 40.
std::string Shown(const std::string& text) {
  return EscapeForTerminal(text.substr(0, kLongestShown));
}

// Prefers the first long name, then the first short one; CLI11 stores both without their dashes,
// which are put back here.
std::string LongestName(const CLI::Option& option) {
  if (!option.get_lnames().empty()) return "--" + option.get_lnames().front();
  if (!option.get_snames().empty()) return "-" + option.get_snames().front();
  return option.get_name(true, false);
}

// A lone "-" is not an option, so it can stand as a value.
bool LooksLikeOption(const std::string& arg) {
  return arg.size() > 1 && arg[0] == '-';
}

// The option named by arg ("--out", "-o", "--out=X" names none: it has
// its value), when it takes a value.
const CLI::Option* ValuedOptionNamed(const CLI::App& command, const std::string& arg) {
  for (const CLI::Option* option : command.get_options()) {
    if (!option->nonpositional() || option->get_type_size_max() == 0) continue;
    if (option->check_name(arg)) return option;
  }
  return nullptr;
}

// The flag an "--name=value" argument gives a value to, when it names one.
const CLI::Option* FlagGivenAValue(const CLI::App& command, const std::string& arg) {
  const std::size_t equals = arg.find('=');
  if (!LooksLikeOption(arg) || equals == std::string::npos) return nullptr;
  for (const CLI::Option* option : command.get_options()) {
    if (!option->nonpositional() || option->get_expected_max() > 0) continue;
    if (option->check_name(arg.substr(0, equals))) return option;
  }
  return nullptr;
}

// Two passes: a flag written with a value is looked for first, then a valued option that ends the
// line or is followed by another option. If --out takes a value, {"--out", "--force"} stops the
// second pass at "--out", while {"--out", "-"} does not.
std::string MissingValueText(const CLI::App& command, const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (FlagGivenAValue(command, arg)) return Shown(arg.substr(0, arg.find('='))) + " takes no value";
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    const CLI::Option* option = ValuedOptionNamed(command, args[i]);
    if (option && (i + 1 == args.size() || LooksLikeOption(args[i + 1]))) {
      // What the value is, as the option's help says it.
      std::string what = option->get_description();
      // The description follows a colon, hence the small first letter; an empty one has no first
      // letter to change.
      if (!what.empty())
        what[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(what[0])));
      if (what.empty()) return FormatText(_("{0} needs a value"), Shown(args[i]));
      return FormatText(_("{0} needs a value: {1}"), Shown(args[i]), what);
    }
  }
  return _("an option is missing its value");
}

std::string MissingRequiredText(const CLI::App& command) {
  for (const CLI::Option* option : command.get_options()) {
    // An option the user gave has a count above zero, so the first required one still at zero is
    // reported.
    if (!option->get_required() || option->count() > 0) continue;
    if (!option->nonpositional())
      return FormatText(_("the argument {0} is missing"), _(option->get_name(true, false).c_str()));
    return FormatText(_("{0} is required"), LongestName(*option));
  }
  return _("a required argument is missing");
}

}  // namespace

std::string UsageErrorText(const CLI::ParseError& error, const CLI::App& command,
                           const std::vector<std::string>& args) {
  if (dynamic_cast<const CLI::RequiredError*>(&error)) return MissingRequiredText(command);
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error)) return MissingValueText(command, args);
  if (dynamic_cast<const CLI::ConversionError*>(&error) ||
      dynamic_cast<const CLI::ValidationError*>(&error)) {
    return _("a value cannot be used where it was given");
  }
  if (dynamic_cast<const CLI::ExcludesError*>(&error)) {
    return _("two options that exclude each other were given together");
  }
  if (dynamic_cast<const CLI::ExtrasError*>(&error)) return _("unexpected arguments were given");
  return _("the command line cannot be read");
}

std::optional<std::string> UnexpectedArgumentText(const CLI::App& command) {
  const std::vector<std::string> left = command.remaining();
  if (left.empty()) return std::nullopt;
  const std::string& first = left.front();
  if (LooksLikeOption(first)) {
    // The value is left out: "--colour=red" is reported as --colour. Without "=", find gives npos
    // and substr keeps the whole argument.
    return FormatText(_("unknown option {0}"), Shown(first.substr(0, first.find('='))));
  }
  return FormatText(_("unexpected argument \"{0}\""), Shown(first));
}

}  // namespace rotulix::platform::cmdline
