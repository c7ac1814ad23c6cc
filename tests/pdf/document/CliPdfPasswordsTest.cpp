// The PDF passwords of rotulix-cli: from a password file, the environment
// or the terminal, never from its arguments, where every user of the
// machine reads them in /proc.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/pdf/document/DocumentFixtures.h"
#include "tests/support/CliRun.h"
#include "tests/support/OutsideJudges.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempFiles.h"

// Locks small PDFs with qpdf and has rotulix-cli open them, with the password coming from a file,
// standard input, the environment or a pseudo-terminal. Protect makes the locked inputs for the
// tests. A table of shell commands covers the ways and their precedence, and another test checks
// that passwords among the arguments are refused. The last two tests start the program themselves
// and keep a fixed order: start it, wait until it asks for the password, read its /proc entries,
// and only then hand the password over and collect the exit code.
extern char** environ;

namespace rotulix {
namespace {

namespace fs = std::filesystem;
using test::ShellQuote;

// The command table below spells this password out again, so both must change together.
constexpr const char* kSecret = "segredo-da-ana";

// The owner password is always "dona" and differs from the user passwords used here, so the
// "Opened as:   user" the tests look for tells which of the two opened the file.
fs::path Protect(const test::TempDir& dir, const std::string& name, const std::string& user) {
  const auto plain = dir.Write("plain-" + name, test::MarkedDocument(2).Build());
  const auto out = dir.Path() / name;
  test::RunCommand("qpdf --encrypt " + ShellQuote(user) + " dona 256 -- " +
                   ShellQuote(plain.string()) + " " + ShellQuote(out.string()));
  return out;
}

// What a process was started with, its arguments and environment, as any
// user of the machine reads them.
std::string ProcListing(pid_t pid) {
  // Call this while the process still runs: one that has exited shows an empty cmdline, and a
  // search for the password there would prove nothing.
  std::string listing;
  for (const char* part : {"cmdline", "environ"}) {
    std::string text = test::ReadFile("/proc/" + std::to_string(pid) + "/" + part);
    // The kernel separates the arguments and variables with NUL bytes; spaces make the listing
    // readable in a failure message.
    for (char& c : text) {
      if (c == '\0') c = ' ';
    }
    listing += text + "\n";
  }
  return listing;
}

struct WayCase {
  const char* name;
  std::string command;  // {cli} {locked} {other} {out} {file:TEXT} stand in
  int exitCode;
  std::string outputHas;  // on standard output and error
};

TEST(CliPdfPasswordsTest, EveryWayGivesThePasswordOfEachInput) {
  // In the merge row a line is an input's path, "=" and its password, so {other}=a=b stands for
  // "a=b", and a line for a file that is not an input does no harm. In the precedence row the
  // environment holds the right password and the file a wrong one: failure shows that the file
  // wins with no second try. Exit 1 means the PDF did not open, exit 2 that the command itself
  // cannot be carried out.
  const WayCase cases[] = {
      {"one password in a file", "{cli} info {locked} --password-file {file:segredo-da-ana}", 0,
       "Opened as:   user"},
      {"a password file read from standard input",
       "{cli} info {locked} --password-file - < {file:segredo-da-ana}", 0, "Opened as:   user"},
      {"the environment", "ROTULIX_PDF_PASSWORD=segredo-da-ana {cli} info {locked}", 0,
       "Opened as:   user"},
      {"a single line that is a password holding =",
       "{cli} info {other} --password-file {file:a=b}", 0, "Opened as:   user"},
      {"one line per input",
       "{cli} merge --out {out} {locked} {other} --unprotected --password-file "
       "{file:{locked}=segredo-da-ana\n{other}=a=b\n/elsewhere.pdf=x}",
       0, ""},
      {"the file before the environment",
       "ROTULIX_PDF_PASSWORD=segredo-da-ana {cli} info {locked} --password-file {file:nope}", 1,
       "wrong password"},
      {"a wrong password in the file", "{cli} info {locked} --password-file {file:nope}", 1,
       "Encrypted PDF: wrong password"},
      {"no password and no terminal", "{cli} info {locked} < /dev/null", 1,
       "Password required for loading"},
      {"a password file that cannot be read", "{cli} info {locked} --password-file /no/such/file",
       2, "cannot read the password file"},
      {"standard input for the PDF and its passwords", "{cli} info - --password-file - < {locked}",
       2, "cannot hold both"},
  };
  for (const WayCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const fs::path locked = Protect(dir, "locked.pdf", kSecret);
    const fs::path other = Protect(dir, "other.pdf", "a=b");
    const fs::path out = dir.Path() / "out.pdf";
    std::string command = c.command;
    // Clearing the LC variables and LANGUAGE lets LANG decide, so the messages come in the English
    // the table expects.
    const std::pair<std::string, std::string> names[] = {
        {"{cli}", "env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=C.UTF-8 " + ShellQuote(test::CliProgram().string())},
        {"{locked}", locked.string()},
        {"{other}", other.string()},
        {"{out}", out.string()}};
    // These go before the {file:...} step on purpose. A password text may itself hold {locked},
    // and the search for the closing brace would stop at that inner one.
    for (const auto& [name, value] : names) {
      // Searches from the start after each replacement, so a value that held its own placeholder
      // would loop forever.
      for (std::size_t at; (at = command.find(name)) != std::string::npos;) {
        command.replace(at, name.size(), value);
      }
    }
    int files = 0;
    for (std::size_t at; (at = command.find("{file:")) != std::string::npos;) {
      // Six is the length of "{file:". For "{file:nope}" at position 0, end is 10, the text is the
      // 4 characters from 6 on, and all 11 characters give way to the path.
      const std::size_t end = command.find('}', at);
      const fs::path file =
          dir.Write("passwords-" + std::to_string(++files), command.substr(at + 6, end - at - 6));
      command.replace(at, end + 1 - at, file.string());
    }
    // Removes a password inherited from the environment of the test run. A row that begins with
    // ROTULIX_PDF_PASSWORD=... still works, because env takes that assignment as its own argument
    // and sets it after the removal.
    const auto run = test::RunCommand("env -u ROTULIX_PDF_PASSWORD " + command + " 2>&1");
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
    EXPECT_NE(run.output.find(c.outputHas), std::string::npos) << run.output;
    // Each locked input was made from MarkedDocument(2), so the merged file must have 2 + 2 = 4
    // pages.
    if (std::string(c.name) == "one line per input") {
      EXPECT_EQ(test::QpdfPageCount(out.string()), 4);
    }
  }
}

TEST(CliPdfPasswordsTest, APasswordOnTheCommandLineIsAUsageErrorThatNamesTheWays) {
  test::TempDir dir;
  const fs::path locked = Protect(dir, "locked.pdf", kSecret);
  const std::string in = ShellQuote(locked.string());
  const std::string out = ShellQuote((dir.Path() / "out.pdf").string());
  const std::string lines[] = {
      "info " + in + " --password x",
      "info " + in + " --password=x",
      "resave " + in + " " + out + " --password x",
      "stamp " + in + " " + out + " --aluno A --turma T --disciplina D --logo l.jpg --password x",
      "merge --out " + out + " " + in + " --password-for " + in + "=x",
      "label --roster r.csv --turma T --disciplina D --logo l.jpg --source " + in + " --out " +
          out + " --source-password x",
  };
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    const auto result = test::CliInEnglish(line, dir);
    EXPECT_EQ(result.exitCode, 2);
    // The message has to lead the user to the ways that do work, not merely refuse the option.
    for (const char* way : {"--password-file FILE", "ROTULIX_PDF_PASSWORD", "terminal"}) {
      EXPECT_NE(result.err.find(way), std::string::npos) << result.err;
    }
    // A refused command must stop before it writes its output.
    EXPECT_FALSE(fs::exists(dir.Path() / "out.pdf"));
  }
}

// Reads the pseudo-terminal until it has shown `wanted` or the child has
// closed it; what it showed.
std::string ReadUntil(int terminal, const std::string& wanted) {
  // The search runs over the text gathered so far, as the wanted words may arrive split between
  // two reads. On a timeout or a closed terminal the caller gets what there was and must check it.
  // Text that came in the same read after the wanted words is returned too, and a later call will
  // not see it again.
  std::string shown;
  char buffer[512];
  while (shown.find(wanted) == std::string::npos) {
    pollfd ready{terminal, POLLIN, 0};
    // A guard against a child that never answers, not a measure of time.
    if (poll(&ready, 1, 60'000) <= 0) break;
    const ssize_t got = read(terminal, buffer, sizeof buffer);
    // Once the child's side is closed, Linux reports an error rather than end of file on a
    // pseudo-terminal, so both end the loop.
    if (got <= 0) break;
    shown.append(buffer, static_cast<std::size_t>(got));
  }
  return shown;
}

// Waits for the child to end and reaps it, so call it once for each child. Death by a signal gives
// -1, which no exit code can equal.
int ExitCodeOf(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CliPdfPasswordsTest, TheTerminalAsksWithoutEchoAndTheArgumentsNeverHoldThePassword) {
  test::TempDir dir;
  const fs::path locked = Protect(dir, "locked.pdf", kSecret);
  const std::string program = test::CliProgram().string();
  int terminal = -1;
  // The child gets the pseudo-terminal as its controlling terminal and standard streams, while the
  // parent holds the other end. Default settings are kept, and those echo input, so hiding the
  // password is up to the program.
  const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
  ASSERT_GE(child, 0);
  if (child == 0) {
    // An inherited password would be used at once and the prompt would never appear.
    unsetenv("ROTULIX_PDF_PASSWORD");
    execl(program.c_str(), program.c_str(), "info", locked.c_str(), static_cast<char*>(nullptr));
    // Reached only if execl fails. _exit leaves without running the exit handlers or flushing the
    // buffers copied from the test process.
    _exit(127);
  }
  // The suite's language, Brazilian Portuguese.
  const std::string prompt = ReadUntil(terminal, "Senha de " + locked.string() + ": ");
  ASSERT_NE(prompt.find("Senha de"), std::string::npos) << prompt;
  // The child waits at the prompt: everything that shows how it was started.
  const std::string listing = ProcListing(child);
  // Shows that the listing was really read, without which the absence of the secret on the next
  // line would mean nothing.
  EXPECT_NE(listing.find(locked.string()), std::string::npos) << listing;
  EXPECT_EQ(listing.find(kSecret), std::string::npos) << listing;
  const std::string typed = std::string(kSecret) + "\n";
  ASSERT_EQ(write(terminal, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  const std::string answer = ReadUntil(terminal, "\nPages:");
  // The wanted text never comes, so this reads until the child closes the terminal. The output is
  // then complete, and the child cannot block on a full terminal.
  const std::string rest = ReadUntil(terminal, "<never shown>");
  close(terminal);
  EXPECT_EQ(ExitCodeOf(child), 0) << answer << rest;
  EXPECT_NE((answer + rest).find("Opened as:   user"), std::string::npos) << answer << rest;
  // Covers what the terminal showed from the moment of typing, where an echo would turn up.
  EXPECT_EQ((answer + rest).find(kSecret), std::string::npos) << "the password was echoed";
}

TEST(CliPdfPasswordsTest, APasswordFileKeepsThePasswordOutOfTheArguments) {
  test::TempDir dir;
  const fs::path locked = Protect(dir, "locked.pdf", kSecret);
  const fs::path fifo = dir.Path() / "password-fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const fs::path output = dir.Path() / "info.txt";
  const std::string program = test::CliProgram().string();
  std::vector<std::string> args = {program, "info", locked.string(), "--password-file",
                                   fifo.string()};
  // The pointers lead into the strings of args, so args must stay unchanged until the spawn. The
  // list has to end with a null pointer.
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // With /dev/null as standard input the password can come neither from there nor from someone at
  // the keyboard.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t child = 0;
  // posix_spawn returns an error number instead of setting errno, and 0 means success.
  ASSERT_EQ(posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  // Opening the FIFO returns once the child has opened it to read the
  // password: it is running, and waits for it.
  const int writer = open(fifo.c_str(), O_WRONLY);
  ASSERT_GE(writer, 0);
  const std::string listing = ProcListing(child);
  EXPECT_NE(listing.find("--password-file"), std::string::npos) << listing;
  EXPECT_EQ(listing.find(kSecret), std::string::npos) << listing;
  const std::string line = std::string(kSecret) + "\n";
  ASSERT_EQ(write(writer, line.data(), line.size()), static_cast<ssize_t>(line.size()));
  // Gives the reader its end of file. A child that reads the password file to its end would
  // otherwise wait forever, and so would the next line.
  close(writer);
  // Waiting first also makes sure the output file is complete before it is read.
  EXPECT_EQ(ExitCodeOf(child), 0);
  EXPECT_NE(test::ReadFile(output).find("Opened as:   user"), std::string::npos)
      << test::ReadFile(output);
}

}  // namespace
}  // namespace rotulix
