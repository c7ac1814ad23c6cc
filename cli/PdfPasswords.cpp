/*
 * Finds the password for each PDF a verb opens. The constructor reads the password file, or else
 * the environment variable, into either one password for every input or a map by input name. For
 * then only looks these up, and turns to the terminal when neither holds anything. Both sides key
 * the map by the normalised input name, so they must keep normalising alike.
 */
#include "cli/PdfPasswords.h"

#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "cli/StandardStreams.h"
#include "cli/UsageError.h"
#include "pdf/bytes/PDExceptions.h"
#include "pdf/document/PDDocument.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::cli {
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxPasswordFileBytes = 64 * 1024;

std::string WithoutLineEnd(std::string line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

std::string ReadBounded(std::istream& in, const std::string& name) {
  // One byte more than the limit is asked for, so that an oversized file can be told from a full
  // one: 65536 bytes pass, 65537 are refused. gcount gives the true length after a short read.
  std::string text(kMaxPasswordFileBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > kMaxPasswordFileBytes) {
    throw UsageError(platform::FormatText(_("the password file {0} is larger than 64 KiB"), name));
  }
  return text;
}

std::string ReadPasswordFile(const std::string& name) {
  if (IsStandardStream(name)) return ReadBounded(std::cin, "-");
  std::ifstream file(name, std::ios::binary);
  if (!file) throw UsageError(platform::FormatText(_("cannot read the password file {0}"), name));
  return ReadBounded(file, name);
}

// Drops blank lines at the end only: "secret\r\n\r\n" yields the single line "secret", which the
// constructor can take as the password of every input. Blank lines further up stay, so the line
// numbers in its error message match the file.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(WithoutLineEnd(line));
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code error;
  if (a.lexically_normal() == b.lexically_normal()) return true;
  return fs::exists(a, error) && fs::exists(b, error) && fs::equivalent(a, b, error);
}

// The input a "NAME=PASSWORD" line names (split at the first "=":
// passwords may hold one, file names rarely do), if any.
std::optional<fs::path> NamedInput(const std::string& line, const std::vector<fs::path>& inputs) {
  const std::size_t equals = line.find('=');
  if (equals == std::string::npos || equals == 0) return std::nullopt;
  const fs::path name = line.substr(0, equals);
  for (const fs::path& input : inputs) {
    // Returns the input's own name rather than the line's, because For looks the password up by
    // it. A line may thus give a full path for an input named "a.pdf".
    if (SameFile(name, input)) return input.lexically_normal();
  }
  return std::nullopt;
}

// False only when the PDF asks for a password or rejects the empty one. Any other failure counts
// as opening, so nobody is prompted over a damaged file. This is a complete extra load of the
// document.
bool OpensWithoutPassword(const fs::path& readable) {
  pdf::TgtPDDocument document;
  document.SetPassword("");
  try {
    document.LoadDocument(readable);
  } catch (const pdf::ExPasswordRequired&) {
    return false;
  } catch (const pdf::ExWrongPassword&) {
    return false;
  } catch (const std::exception&) {
    // The real load says what is wrong with it.
  }
  return true;
}

// Turns the terminal's echo off for its lifetime.
class EchoOff {
 public:
  EchoOff() : FActive(tcgetattr(STDIN_FILENO, &FOriginal) == 0) {
    // tcgetattr fails when standard input is not a terminal; the destructor then has no settings
    // to restore.
    if (!FActive) return;
    termios silent = FOriginal;
    silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    // TCSAFLUSH also discards keys typed before the prompt, which would otherwise become part of
    // the password.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
  }
  ~EchoOff() {
    if (FActive) tcsetattr(STDIN_FILENO, TCSAFLUSH, &FOriginal);
  }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;

 private:
  // Must stay declared before FActive: members are initialised in this order, and the empty
  // initialiser would otherwise wipe the settings that tcgetattr has just saved.
  termios FOriginal{};
  bool FActive;
};

std::string AskOnTerminal(const fs::path& input) {
  std::cerr << platform::FormatText(_("Password for {0}: "), input.string()) << std::flush;
  std::string line;
  {
    // The inner block ends the object's life right after the line is read, so echo is back before
    // anything else happens.
    const EchoOff echo;
    std::getline(std::cin, line);
  }
  std::cerr << "\n";
  return WithoutLineEnd(line);
}

}  // namespace

void RefuseCommandLinePasswords(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    // Cutting at "=" catches "--password=secret" as well as the bare option, and keeps the value
    // out of the message. The comparison is exact, so --password-file passes.
    const std::string name = arg.substr(0, arg.find('='));
    if (name == "--password" || name == "--source-password" || name == "--password-for") {
      throw UsageError(platform::FormatText(
          _("{0} is no longer taken: a password on the command line can be read by every user "
            "of the machine; give PDF passwords with --password-file FILE "
            "(--source-password-file for label), in the environment variable {1}, or type them "
            "when asked on the terminal"),
          name, kPdfPasswordEnvironment));
    }
  }
}

PdfPasswords::PdfPasswords(const std::optional<std::string>& file,
                           const std::vector<fs::path>& inputs) {
  if (!file) {
    // Consulted only without a password file. A variable that is set but empty still counts as an
    // answer, so For does not prompt.
    if (const char* value = std::getenv(kPdfPasswordEnvironment)) FEveryInput = value;
    return;
  }
  for (const fs::path& input : inputs) {
    if (IsStandardStream(*file) && IsStandardStream(input)) {
      throw UsageError(_("standard input cannot hold both a PDF and its password file"));
    }
  }
  const std::vector<std::string> lines = Lines(ReadPasswordFile(*file));
  // One line that names no input is the password of every input, "="s and all.
  if (lines.size() <= 1 && (lines.empty() || !NamedInput(lines.front(), inputs))) {
    // An empty password file likewise stores an empty password, which rules out the prompt.
    FEveryInput = lines.empty() ? std::string() : lines.front();
    return;
  }
  // Several lines are FILE=PASSWORD each; a file that is not an input is
  // passed over, so one file can serve several commands.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    if (lines[i].find('=') == std::string::npos || lines[i].front() == '=') {
      throw UsageError(platform::FormatText(
          _("line {0} of the password file {1} is not FILE=PASSWORD"), i + 1, *file));
    }
    if (const std::optional<fs::path> input = NamedInput(lines[i], inputs)) {
      // Splits at the first "=" as NamedInput does: "a.pdf=x=y" gives the password "x=y". A later
      // line for the same input replaces the earlier one.
      FByInput[*input] = lines[i].substr(lines[i].find('=') + 1);
    }
  }
}

std::string PdfPasswords::For(const fs::path& input, const fs::path& readable) const {
  if (const auto found = FByInput.find(input.lexically_normal()); found != FByInput.end()) {
    return found->second;
  }
  if (FEveryInput) return *FEveryInput;
  // Once the file has named some input, the others get the empty password without a prompt. If
  // none of its lines matched, the map is empty and the prompt below is still possible.
  if (!FByInput.empty()) return "";
  // The terminal test comes first, which spares the trial load when nobody could answer.
  if (::isatty(STDIN_FILENO) == 1 && !OpensWithoutPassword(readable)) return AskOnTerminal(input);
  return "";
}

}  // namespace rotulix::cli
