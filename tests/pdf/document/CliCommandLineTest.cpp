// rotulix-cli's option table as a user and a shell meet it: every verb's
// usage errors (exit 2, the reason in the program's words, the usage line,
// the hint), --help and -h, the version, exit 3 for a repaired input with
// and without --quiet, the completion scripts run by real shells, and the
// man page checked against the table.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "tests/support/CliRun.h"
#include "tests/support/Corpus.h"
#include "tests/support/PdfBuilder.h"
#include "tests/support/TempFiles.h"

namespace rotulix::pdf {
namespace {

namespace fs = std::filesystem;
using test::Cli;
using test::ShellQuote;

// Runs rotulix-cli through CliInEnglish and judges it by its exit code and by what it prints on
// its two output streams. The verbs listed here drive the help and man page tests, and their
// number is the yardstick for the usage error table. CompletionScript saves what the program
// prints for a shell, and BashOffers runs the bash one as a completing shell would. ReadManPage
// sorts the options named in the man page by section and verb, so that they can be compared in
// both directions with the table the program prints for --option-table.
const char* const kVerbs[] = {"classes", "info",   "label", "logo",     "merge",
                              "objects", "resave", "stamp", "students", "subjects"};

// A final newline adds no empty line at the end: "a\nb\n" gives two lines, and an empty text gives
// none. Callers that take front() or back() need a text with at least one line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// reason is compared as a prefix of what follows "rotulix-cli VERB: ", so the program may say more
// after it. args is pasted behind the verb as it stands, with its own quoting if it needs some.
struct UsageCase {
  std::string verb;
  std::string args;
  std::string reason;
};

// The files named in the table are never created here, so a verb that opened its input before
// checking its arguments would give another message than the one expected.
TEST(CliCommandLineTest, UsageErrorsExitTwoWithTheReasonTheUsageAndTheHint) {
  test::TempDir dir;
  // A verb may have several rows, but each name in kVerbs needs at least one, or the count after
  // the loop fails. A new verb therefore needs an entry in kVerbs and a row here.
  const UsageCase cases[] = {
      {"classes", "--bogus", "unknown option --bogus"},
      {"classes", "--user", "--user needs a value"},
      {"info", "", "the argument FILE is missing"},
      {"info", "a.pdf b.pdf", "unexpected argument \"b.pdf\""},
      {"info", "--colour=red a.pdf", "unknown option --colour"},
      {"label", "--source x.pdf --class 1 --subject 2", "--out is required"},
      {"label",
       "--roster r.csv --class 9A --subject Artes --logo l.jpg --source s.pdf --out o.pdf "
       "--user ana",
       "--user is not used with --roster"},
      {"label", "--class 1 --subject 2 --source s.pdf --out o.pdf --user ana --logo l.jpg",
       "--logo is used only with --roster"},
      {"label", "--class 1 --subject 2 --source s.pdf --out o.pdf --margin 12",
       "--margin cannot be \"12\""},
      {"logo", "--user ana", "--out is required"},
      {"merge", "--out o.pdf", "the argument IN is missing"},
      {"merge", "a.pdf b.pdf", "the output is named with --out OUT"},
      {"objects", "", "the argument FILE is missing"},
      {"resave", "in.pdf", "the output is missing"},
      {"resave", "in.pdf out.pdf --out other.pdf", "the output is named twice"},
      {"stamp", "in.pdf out.pdf --student A --class B --subject C --logo l.jpg --margin x",
       "--margin cannot be \"x\""},
      {"stamp", "in.pdf out.pdf --class B --subject C --logo l.jpg", "--student is required"},
      {"students", "--user ana --class 1", "--subject is required"},
      {"subjects", "--user ana --class 1 extra", "unexpected argument \"extra\""},
  };
  // A set, so repeated verbs count once: the nineteen rows come down to ten names, the size of
  // kVerbs.
  std::set<std::string> covered;
  for (const UsageCase& c : cases) {
    SCOPED_TRACE(c.verb + " " + c.args);
    covered.insert(c.verb);
    const auto result = CliInEnglish(c.verb + " " + c.args, dir);
    EXPECT_EQ(result.exitCode, 2) << result.err;
    EXPECT_EQ(result.out, "");
    const std::vector<std::string> lines = Lines(result.err);
    // ASSERT, because front(), lines[1] and back() below need these lines. Three is the least:
    // reason, usage and hint. The usage may run over several lines, which is why the hint is
    // looked for at the back and not at index 2.
    ASSERT_GE(lines.size(), 3u) << result.err;
    // rfind with position 0 can match only at the start of the text, so this is a prefix test.
    EXPECT_EQ(lines.front().rfind("rotulix-cli " + c.verb + ": " + c.reason, 0), 0u) << result.err;
    EXPECT_EQ(lines[1].rfind("usage: rotulix-cli " + c.verb + " ", 0), 0u) << result.err;
    EXPECT_EQ(lines.back(), "try 'rotulix-cli " + c.verb + " --help'");
    // CLI11's own wording never reaches the user.
    for (const char* foreign : {"Run with", "following argument", "Expected", "REQUIRED"}) {
      EXPECT_EQ(result.err.find(foreign), std::string::npos) << result.err;
    }
  }
  EXPECT_EQ(covered.size(), std::size(kVerbs));

  // An unknown verb has no usage of its own to show, so the message starts with the bare program
  // name and no verb before the colon.
  const auto unknownVerb = CliInEnglish("frobnicate", dir);
  EXPECT_EQ(unknownVerb.exitCode, 2);
  EXPECT_EQ(Lines(unknownVerb.err).front(), "rotulix-cli: unknown verb \"frobnicate\"");
}

TEST(CliCommandLineTest, EveryVerbsHelpPrintsItsUsageAndOptions) {
  test::TempDir dir;
  for (const char* verb : kVerbs) {
    for (const char* help : {"-h", "--help"}) {
      SCOPED_TRACE(std::string(verb) + " " + help);
      // Help comes before the check of the verb's required arguments.
      const auto plain = CliInEnglish(std::string(verb) + " " + help, dir);
      EXPECT_EQ(plain.exitCode, 0) << plain.err;
      EXPECT_EQ(plain.err, "");
      EXPECT_EQ(plain.out.rfind(std::string("usage: rotulix-cli ") + verb + " ", 0), 0u)
          << plain.out;
      // The leading spaces and the short and long name together pin a row of the option list; the
      // word --quiet in a sentence would not do.
      EXPECT_NE(plain.out.find("  -q, --quiet "), std::string::npos) << plain.out;
      EXPECT_NE(plain.out.find("  -h, --help "), std::string::npos) << plain.out;
    }
  }
  // The bare word help is accepted in the place of a verb, though it is not in kVerbs.
  for (const char* help : {"-h", "--help", "help"}) {
    const auto program = CliInEnglish(help, dir);
    EXPECT_EQ(program.exitCode, 0);
    // The two spaces before the name ask for an indented entry, so a verb that turns up after a
    // single space in running text does not count.
    for (const char* verb : kVerbs)
      EXPECT_NE(program.out.find(std::string("  ") + verb), std::string::npos);
  }
}

TEST(CliCommandLineTest, TheVersionIsPrinted) {
  test::TempDir dir;
  for (const char* flag : {"-V", "--version"}) {
    const auto result = CliInEnglish(flag, dir);
    EXPECT_EQ(result.exitCode, 0);
    // regex_match covers the whole output, so nothing may come before or after the one line. The
    // numbers are left open, and a new release needs no change here.
    EXPECT_TRUE(std::regex_match(result.out, std::regex("rotulix-cli [0-9]+\\.[0-9]+\\.[0-9]+\n")))
        << result.out;
  }
}

// A real-world file with its cross-reference data cut off: reading rebuilds
// it, so every PDF verb that reads it ends with 3, saying the mends on
// standard error unless --quiet; the file as it was ends with 0.
TEST(CliCommandLineTest, ARepairedInputExitsThreeWithAndWithoutQuiet) {
  const fs::path corpus = test::CorpusFile("001-trivial--minimal-document.pdf");
  if (corpus.empty()) GTEST_SKIP() << "no corpus";
  test::TempDir dir;
  const std::string whole = test::ReadFile(corpus);
  // Without this check a file that lacks the word would give npos to substr below, which then
  // keeps the whole text, and the damaged copy would be no different from the clean one.
  ASSERT_NE(whole.rfind("startxref"), std::string::npos);
  // The cut is at the last startxref, since a PDF saved incrementally holds one for each revision.
  // The offset behind it goes too, so a reader has no pointer to the newest cross-reference data.
  const auto damaged = dir.Write("damaged.pdf", whole.substr(0, whole.rfind("startxref")));
  const auto clean = dir.Write("clean.pdf", whole);
  const auto out = dir.Path() / "out.pdf";
  struct Road {
    std::string args;  // {in} is the input
    // info is expected to exit with 3 like the others but to leave standard error empty.
    bool mendsOnStandardError;
  };
  // merge takes the input under test together with the clean file, so one damaged input among
  // sound ones must be enough for exit 3.
  const Road roads[] = {
      {"info {in}", false},
      {"resave {in} --out " + ShellQuote(out.string()), true},
      {"merge --out " + ShellQuote(out.string()) + " {in} " + ShellQuote(clean.string()), true},
  };
  for (const Road& road : roads) {
    for (const auto& [input, repaired] : {std::pair{damaged, true}, std::pair{clean, false}}) {
      // Each spelling brings its own leading space, so it can be appended to the arguments
      // directly.
      for (const char* quiet : {"", " -q", " --quiet"}) {
        // A fresh copy for each run, because the replacement uses up the placeholder. A road
        // without {in} would make replace throw, as find returns npos.
        std::string args = road.args;
        args.replace(args.find("{in}"), 4, ShellQuote(input.string()));
        SCOPED_TRACE(args + quiet);
        const auto result = CliInEnglish(args + quiet, dir);
        EXPECT_EQ(result.exitCode, repaired ? 3 : 0) << result.err;
        // True in just one combination for each road that speaks: damaged input and no quiet
        // option. For " -q" the first character is a space, not the terminator, so the result is
        // false.
        const bool said = repaired && road.mendsOnStandardError && *quiet == '\0';
        // Compares two booleans, so a missing notice and an unwanted one both fail.
        EXPECT_EQ(result.err.find("mended: ") != std::string::npos, said) << result.err;
        // With --quiet the exit code 3 is all that tells of the repair; nothing else may appear in
        // its place.
        if (!said) EXPECT_EQ(result.err, "");
      }
    }
  }
}

// The redirection is part of the argument string, so a shell writes the script to the file and
// made.err still holds the error text. The check is an EXPECT because ASSERT returns without a
// value and does not compile in a function that returns a string.
std::string CompletionScript(const std::string& shell, const test::TempDir& dir) {
  const auto script = dir.Path() / ("completion." + shell);
  const auto made = CliInEnglish("--completion " + shell + " >" + ShellQuote(script.string()), dir);
  EXPECT_EQ(made.exitCode, 0) << made.err;
  return script.string();
}

// What the bash script offers for a command line whose last word is being
// completed.
std::set<std::string> BashOffers(const std::string& script, const std::vector<std::string>& words) {
  // Each word is quoted by itself, so an empty word or a path with spaces stays one array element.
  // {"rotulix-cli", "in"} becomes an array of two with COMP_CWORD 1, the index of the word being
  // completed.
  std::string array;
  for (const std::string& word : words) array += " " + ShellQuote(word);
  // Bash sets COMP_WORDS and COMP_CWORD itself when Tab is pressed. Here they are set by hand and
  // the completion function is called directly, then its answer in COMPREPLY is printed one entry
  // to a line.
  const std::string program = "source " + ShellQuote(script) + "; COMP_WORDS=(" + array +
                              "); COMP_CWORD=" + std::to_string(words.size() - 1) +
                              "; _rotulix_cli; printf '%s\\n' \"${COMPREPLY[@]}\"";
  // A second level of quoting: the whole program, with its quoted words inside, must reach bash as
  // the single argument of -c.
  const auto result = test::RunCommand("bash --norc -c " + ShellQuote(program));
  EXPECT_EQ(result.exitCode, 0);
  const std::vector<std::string> lines = Lines(result.output);
  return {lines.begin(), lines.end()};
}

TEST(CliCommandLineTest, TheBashCompletionOffersVerbsOptionsAndFiles) {
  test::TempDir dir;
  const std::string script = CompletionScript("bash", dir);
  const fs::path files = dir.Path() / "files";
  fs::create_directories(files / "sub");
  test::WriteFile(files / "sample.pdf", "x");
  test::WriteFile(files / "summary.txt", "x");
  // Not a file itself but the beginning of three names: with "ample.pdf", "ub" and "ummary.txt"
  // appended it gives the entries made above.
  const std::string prefix = (files / "s").string();
  struct Case {
    std::vector<std::string> words;
    std::set<std::string> offered;
  };
  // What stands before the word decides the offer: info takes files and directories, --per-student
  // only the directory, and the value of --class gets no suggestion at all.
  const Case cases[] = {
      {{"rotulix-cli", "in"}, {"info"}},
      {{"rotulix-cli", "s"}, {"stamp", "students", "subjects"}},
      {{"rotulix-cli", "stamp", "--st"}, {"--student", "--strict"}},
      {{"rotulix-cli", "resave", "--in"}, {"--incremental"}},
      {{"rotulix-cli", "info", prefix},
       {prefix + "ample.pdf", prefix + "ub", prefix + "ummary.txt"}},
      {{"rotulix-cli", "label", "--per-student", prefix}, {prefix + "ub"}},
      {{"rotulix-cli", "students", "--class", ""}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.back());
    std::set<std::string> offered = BashOffers(script, c.words);
    // With an empty COMPREPLY printf still prints one newline, which arrives as an empty offer.
    // Without this the case that expects nothing would fail.
    offered.erase("");
    if (c.words[1] == "stamp") {
      EXPECT_TRUE(offered.contains("--student")) << testing::PrintToString(offered);
      EXPECT_FALSE(offered.contains("--strict"));  // resave's, not stamp's
      continue;
    }
    EXPECT_EQ(offered, c.offered);
  }
}

TEST(CliCommandLineTest, TheZshCompletionIsAValidCompdefFile) {
  if (test::RunCommand("command -v zsh >/dev/null").exitCode != 0) GTEST_SKIP() << "no zsh";
  test::TempDir dir;
  const std::string script = CompletionScript("zsh", dir);
  const std::string text = test::ReadFile(script);
  // zsh's completion system looks for the #compdef tag on the first line of a file, so it must
  // stand at the very start.
  EXPECT_EQ(text.rfind("#compdef rotulix-cli\n", 0), 0u);
  // zsh -n parses the script without running it, so this finds syntax errors and says nothing
  // about what is offered.
  EXPECT_EQ(test::RunCommand("zsh -n " + ShellQuote(script)).exitCode, 0);
  // Both --student and --aluno are asked for, so a script that lists one spelling and drops the
  // other fails.
  for (const char* spec : {"'--student[", "'--aluno[", "'--password-file[", ":_files'", "'info:"}) {
    EXPECT_NE(text.find(spec), std::string::npos) << spec;
  }
}

// The man page, section by section: the entries (.TP) that start with a
// verb's name, the text of a section before its first entry, which speaks
// for every verb of the section, and the options of every verb.
struct ManPage {
  std::map<std::string, std::set<std::string>> byVerb;          // a verb's own entries
  std::map<std::string, std::set<std::string>> sectionOptions;  // text before the first .TP
  std::map<std::string, std::set<std::string>> sectionVerbs;
  std::map<std::string, std::set<std::string>> sectionWhole;

  // Looks up without inserting, which operator[] would do and a const map does not allow. A
  // missing key gives an empty set, so loops over it simply do nothing, and the result is a copy
  // the caller may extend.
  std::set<std::string> Of(const std::map<std::string, std::set<std::string>>& map,
                           const std::string& key) const {
    const auto found = map.find(key);
    return found == map.end() ? std::set<std::string>{} : found->second;
  }
};

std::set<std::string> OptionsNamed(std::string roff) {
  // Font escapes go first, then escaped hyphens: \fB\-\-quiet\fR becomes \-\-quiet and then
  // --quiet, which the pattern below can match.
  roff = std::regex_replace(roff, std::regex(R"(\\f[BIRP])"), "");
  roff = std::regex_replace(roff, std::regex(R"(\\-)"), "-");
  std::set<std::string> names;
  // The first group asks for the line start or a character that is no letter, digit or hyphen, so
  // the tail of "password-file" is not taken for an option -file. The name ends at the first
  // character that is no letter or hyphen: "--out=FILE" gives --out.
  const std::regex option(R"((^|[^A-Za-z0-9-])(--?[A-Za-z][A-Za-z-]*))");
  for (auto it = std::sregex_iterator(roff.begin(), roff.end(), option);
       it != std::sregex_iterator(); ++it) {
    // Group 2 is the name alone; the whole match may also hold the character before it.
    names.insert((*it)[2]);
  }
  return names;
}

// One pass that carries the current section and verb along. A verb's entry lasts until the next
// .TP or .SH, so later paragraphs still count for it. An entry that does not start with a known
// verb leaves verb empty, and its options go to sectionWhole alone.
ManPage ReadManPage(const std::set<std::string>& verbs) {
  ManPage page;
  std::string section, verb;
  bool inEntry = false, entryHead = false;
  for (const std::string& line :
       Lines(test::ReadFile(fs::path(ROTULIX_MAN_DIR) / "rotulix-cli.1"))) {
    if (line.rfind(".SH ", 0) == 0) {
      // The title is the key exactly as written after ".SH ", and the lookups in the man page test
      // must spell it the same way.
      section = line.substr(4);
      inEntry = false;
      verb.clear();
      continue;
    }
    if (line.rfind(".TP", 0) == 0) {
      inEntry = entryHead = true;
      verb.clear();
      continue;
    }
    if (entryHead) {
      // Cleared before the match, so only the line right after .TP can name the verb.
      entryHead = false;
      std::smatch head;
      // Accepts .B, .BI and .BR with an optional quote: .B "info FILE" gives info. A head such as
      // .BI \-\-out gives no match, because a backslash is not a letter.
      if (std::regex_search(line, head, std::regex(R"(^\.B[IR]? +"?([a-z]+))")) &&
          verbs.contains(head[1])) {
        verb = head[1];
        page.sectionVerbs[section].insert(verb);
      }
    }
    // The head line comes through here as well, so options written beside the verb's name are
    // counted.
    const std::set<std::string> named = OptionsNamed(line);
    page.sectionWhole[section].insert(named.begin(), named.end());
    // inEntry stays true until the next .SH, so this takes just the text before the section's
    // first entry.
    if (!inEntry) page.sectionOptions[section].insert(named.begin(), named.end());
    if (!verb.empty()) page.byVerb[verb].insert(named.begin(), named.end());
  }
  return page;
}

TEST(CliCommandLineTest, TheManPageNamesEveryOptionOfTheTableAndNoOther) {
  test::TempDir dir;
  const auto table = CliInEnglish("--option-table", dir);
  ASSERT_EQ(table.exitCode, 0);
  std::map<std::string, std::set<std::string>> options;
  for (const std::string& line : Lines(table.out)) {
    // Each line is a verb, a tab and an option: "info\t--quiet" puts --quiet in the set of info.
    // The program's own options come under "-".
    options[line.substr(0, line.find('\t'))].insert(line.substr(line.find('\t') + 1));
  }
  const std::set<std::string> verbs(std::begin(kVerbs), std::end(kVerbs));
  // ASSERT, because options.at(verb) below throws for a verb that is not there.
  for (const char* verb : kVerbs) ASSERT_TRUE(options.contains(verb)) << verb;
  const ManPage page = ReadManPage(verbs);
  const std::set<std::string> everyVerb = page.Of(page.sectionWhole, "OPTIONS OF EVERY VERB");
  // A renamed heading would give an empty set. Stopping here shows that cause instead of a failure
  // for each shared option.
  ASSERT_FALSE(everyVerb.empty());

  for (const char* verb : kVerbs) {
    SCOPED_TRACE(verb);
    std::set<std::string> described = page.Of(page.byVerb, verb);
    described.insert(everyVerb.begin(), everyVerb.end());
    // A verb can have entries in several sections, and the opening text of each of them counts as
    // describing it.
    for (const auto& [section, sectionVerbs] : page.sectionVerbs) {
      if (!sectionVerbs.contains(verb)) continue;
      const std::set<std::string> preamble = page.Of(page.sectionOptions, section);
      described.insert(preamble.begin(), preamble.end());
    }
    for (const std::string& option : options.at(verb)) {
      EXPECT_TRUE(described.contains(option)) << option << " is not in the man page for " << verb;
    }
    // The other direction looks at the verb's own entries only: the opening text may name an
    // option that just one verb of the section takes, which is checked after this loop.
    for (const std::string& named : page.Of(page.byVerb, verb)) {
      EXPECT_TRUE(options.at(verb).contains(named)) << verb << " has no " << named;
    }
    for (const std::string& named : everyVerb)
      EXPECT_TRUE(options.at(verb).contains(named)) << named;
  }
  // A section's opening text names options some verb of it takes.
  for (const auto& [section, sectionVerbs] : page.sectionVerbs) {
    for (const std::string& named : page.Of(page.sectionOptions, section)) {
      // at(v) cannot throw, since ReadManPage keeps only names from verbs and the assertion above
      // found each of them in the table.
      const bool taken =
          std::any_of(sectionVerbs.begin(), sectionVerbs.end(),
                      [&](const std::string& v) { return options.at(v).contains(named); });
      EXPECT_TRUE(taken) << section << " names " << named;
    }
  }
  // The program's own options are in the synopsis, and the synopsis names no other.
  EXPECT_EQ(page.Of(page.sectionWhole, "SYNOPSIS"), options.at("-"));
}

}  // namespace
}  // namespace rotulix::pdf
