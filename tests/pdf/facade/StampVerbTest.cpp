// rotulix-cli stamp as a user meets it: a labelled copy whose stamps
// poppler finds where the job puts them, clear failures that leave no
// output, and every file of the shared corpus stamped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "tests/pdf/document/DocumentFixtures.h"
#include "tests/support/CliRun.h"
#include "tests/support/Corpus.h"
#include "tests/support/OneLineExam.h"
#include "tests/support/OutsideJudges.h"
#include "tests/support/Pictures.h"
#include "tests/support/TempFiles.h"

namespace rotulix::pdf {
namespace {

namespace fs = std::filesystem;
using test::RunCommand;
using test::ShellQuote;

using test::Cli;

// A solid red JPEG logo of 100 x 64 pixels.
std::string RedLogoJpeg() {
  platform::TBitmap logo(100, 64, platform::TPixelFormat::pf24bit);
  for (int y = 0; y < 64; ++y) {
    // The third colour value is the red one, which ExpectStampsOnPageOne relies on when it looks
    // for a high r and low g and b.
    for (int x = 0; x < 100; ++x) logo.SetPixel(x, y, {0, 0, 255, 255});
  }
  return test::EncodeJpeg(logo);
}

// The text starts with a blank so that it can follow a quoted path directly. aluno goes through
// ShellQuote because callers pass values with blanks, such as "7 - Ana", which the shell would
// otherwise split into several arguments.
std::string Labels(const std::string& aluno) {
  return " --aluno " + ShellQuote(aluno) + " --turma 3A --disciplina " +
         ShellQuote("Língua Portuguesa");
}

// The stamps of page 1 as poppler shows them: the label line's first word
// at the top left, 5 mm (14.17 pt) inside the edges, and the red logo at
// the top right.
void ExpectStampsOnPageOne(const std::string& path, const std::string& password,
                           const std::string& firstWord) {
  bool lineFound = false;
  for (const test::WordBox& word : test::WordBoxes(path, 1, password)) {
    if (word.word != firstWord) continue;
    lineFound = true;
    EXPECT_NEAR(word.xMin, 14.17, 1.5);
    EXPECT_NEAR(word.yMin, 14.17, 3);
  }
  EXPECT_TRUE(lineFound) << firstWord;
  const test::RenderedPage page = test::RenderPage(path, 1, password);
  const auto logo = page.At(page.width - 37, 24);
  EXPECT_TRUE(logo.r > 200 && logo.g < 80 && logo.b < 80)
      << logo.r << " " << logo.g << " " << logo.b;
}

// Splits at whitespace and drops repeats, so a word counts as present when it stands by itself
// somewhere in the text; one joined to its neighbour is a different word.
std::set<std::string> Words(const std::string& text) {
  std::set<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.insert(word);
  return words;
}

// How often each character (UTF-8 sequence) occurs in text, blanks and
// the direction marks pdftotext adds around right-to-left runs left out:
// added text may change how pdftotext joins words, not which characters
// it finds.
std::map<std::string, int> Characters(const std::string& text) {
  static const std::set<std::string> kMarks = {"\u200E", "\u200F", "\u202A", "\u202B",
                                               "\u202C", "\u202D", "\u202E"};
  std::map<std::string, int> counts;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length of the sequence. The first byte of "ú", 0xC3, is at least
    // 0x80 and below 0xE0, so two bytes are taken. If the text ends inside a sequence, substr
    // returns the bytes that are left and the loop then ends.
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    const std::string character = text.substr(i, length);
    // Moving on has to come before the continue below, or a skipped character would be looked at
    // again without end.
    i += length;
    // lead is unsigned because isspace is undefined for negative values. The marks are compared as
    // whole sequences, as a lead byte alone does not identify them.
    if (std::isspace(lead) || kMarks.count(character)) continue;
    ++counts[character];
  }
  return counts;
}

TEST(StampVerbTest, LabelledCopyOfAThreePageDocument) {
  test::TempDir dir;
  const auto input = dir.Write("in.pdf", test::MarkedDocument(3).Build());
  const std::string before = test::ReadFile(input);
  const auto logo = dir.Write("logo.jpg", RedLogoJpeg());
  const auto output = dir.Path() / "out.pdf";
  const auto result =
      CliInEnglish("stamp " + ShellQuote(input.string()) + " " + ShellQuote(output.string()) +
              Labels("42 - João Araújo") + " --logo " + ShellQuote(logo.string()),
          dir);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(test::ReadFile(input), before);
  ASSERT_TRUE(test::QpdfAccepts(output.string()));
  const auto pages = test::PageTexts(output.string());
  ASSERT_EQ(pages.size(), 3u);
  for (const char* line : {"Aluno: 42 - João Araújo", "Turma: 3A", "Disciplina: Língua Portuguesa",
                           "Marker of page 1"}) {
    EXPECT_NE(pages[0].find(line), std::string::npos) << line << " in " << pages[0];
  }
  for (int i = 1; i < 3; ++i) {
    EXPECT_EQ(pages[i].find("Aluno"), std::string::npos);
    EXPECT_NE(pages[i].find(test::PageText(i + 1)), std::string::npos);
  }
  ExpectStampsOnPageOne(output.string(), "", "Aluno:");
  // Every page shows a logo image of 100 x 64 pixels at 96 pixels per inch:
  // 75 x 48 points.
  std::istringstream images(RunCommand("pdfimages -list " + ShellQuote(output.string())).output);
  std::set<int> pagesWithLogo;
  for (std::string line; std::getline(images, line);) {
    std::istringstream fields(line);
    std::string page, num, type, width, height, color, comp, bpc, enc, interp, object, gen, xppi,
        yppi;
    fields >> page >> num >> type >> width >> height >> color >> comp >> bpc >> enc >> interp >>
        object >> gen >> xppi >> yppi;
    if (type == "image" && width == "100" && height == "64" && xppi == "96" && yppi == "96") {
      pagesWithLogo.insert(std::stoi(page));
    }
  }
  EXPECT_EQ(pagesWithLogo, (std::set<int>{1, 2, 3}));
}

TEST(StampVerbTest, TeachersCopyCarriesOnlyTheTeachersLine) {
  test::TempDir dir;
  const auto input = dir.Write("in.pdf", test::MarkedDocument(1).Build());
  const auto logo = dir.Write("logo.jpg", RedLogoJpeg());
  const auto output = dir.Path() / "teacher.pdf";
  const auto result =
      CliInEnglish("stamp " + ShellQuote(input.string()) + " " + ShellQuote(output.string()) +
              " --teacher --logo " + ShellQuote(logo.string()),
          dir);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::string text = test::TextOf(output.string());
  EXPECT_NE(text.find("CÓPIA DO PROFESSOR"), std::string::npos) << text;
  EXPECT_EQ(text.find("Aluno"), std::string::npos);
  ExpectStampsOnPageOne(output.string(), "", "CÓPIA");
}

TEST(StampVerbTest, FailuresSayWhyAndLeaveNoOutput) {
  test::TempDir dir;
  const auto input = dir.Write("in.pdf", test::MarkedDocument(1).Build());
  const auto logo = dir.Write("logo.jpg", RedLogoJpeg());
  const auto notJpeg = dir.Write("logo.bmp", "BM not a jpeg at all");
  const std::string in = ShellQuote(input.string());
  const std::string out = ShellQuote((dir.Path() / "out.pdf").string());
  const std::string goodLogo = " --logo " + ShellQuote(logo.string());
  struct Row {
    std::string args;
    int exitCode;
    const char* message;
  };
  for (const Row& row : {
           Row{"stamp " + in + " " + out + Labels("1"), 2, "usage:"},
           Row{"stamp " + in + " " + out + " --aluno 1 --turma 3A" + goodLogo, 2, "usage:"},
           Row{"stamp " + in + out + Labels("1") + goodLogo, 2, "usage:"},
           Row{"stamp " + in + " " + out + Labels("1") + goodLogo + " --colour red", 2, "usage:"},
           Row{"stamp " + in + " " + in + Labels("1") + goodLogo, 2, "is also an input"},
           Row{"stamp " + ShellQuote((dir.Path() / "missing.pdf").string()) + " " + out +
                   Labels("1") + goodLogo,
               1, "missing.pdf: cannot open: No such file or directory"},
           Row{"stamp " + in + " " + out + Labels("1") + " --logo " + ShellQuote(notJpeg.string()),
               1, "stamp: "},
           Row{"stamp " + in + " " + out + Labels("1") + " --logo " +
                   ShellQuote((dir.Path() / "none.jpg").string()),
               1, "none.jpg: cannot open: No such file or directory"},
       }) {
    SCOPED_TRACE(row.args);
    const auto result = CliInEnglish(row.args, dir);
    EXPECT_EQ(result.exitCode, row.exitCode);
    EXPECT_NE(result.err.find(row.message), std::string::npos) << result.err;
    // A usage error adds the verb's usage line and the hint to --help.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), row.exitCode == 2 ? 3 : 1)
        << result.err;
    EXPECT_FALSE(fs::exists(dir.Path() / "out.pdf"));
  }
  // Nothing but the files the test wrote is left in the folder.
  for (const auto& entry : fs::directory_iterator(dir.Path())) {
    EXPECT_NE(entry.path().filename().string().rfind(".out.pdf", 0), 0u) << entry.path();
  }
}

// Where the label's first line and the red logo stand on page 1 for a
// margin of mm millimetres: the lines at the margin, but never nearer the
// corner than the 7.5 pt earlier versions used; the logo's top-right
// corner at the margin.
void ExpectLabelAtMargin(const std::string& path, double mm) {
  const double margin = mm * 72 / 25.4;
  const double linesAt = std::max(7.5, margin);
  bool lineFound = false;
  for (const test::WordBox& word : test::WordBoxes(path, 1)) {
    if (word.word != "Aluno:") continue;
    lineFound = true;
    EXPECT_NEAR(word.xMin, linesAt, 1.5);
    EXPECT_NEAR(word.yMin, linesAt, 3);
  }
  EXPECT_TRUE(lineFound);
  const test::RenderedPage page = test::RenderPage(path, 1);
  const auto red = [](const test::RenderedPage::Pixel& p) {
    return p.r > 200 && p.g < 80 && p.b < 80;
  };
  const int right = page.width - static_cast<int>(std::lround(margin));
  const int top = static_cast<int>(std::lround(margin));
  EXPECT_TRUE(red(page.At(right - 3, top + 24))) << "logo's right edge";
  EXPECT_TRUE(red(page.At(right - 37, top + 3))) << "logo's top edge";
  if (margin >= 3) {
    EXPECT_FALSE(red(page.At(right + 2, top + 24))) << "right of the logo";
    EXPECT_FALSE(red(page.At(right - 37, top - 2))) << "above the logo";
  }
}

// --margin as a teacher types it: millimetres from 0 to 9, "." or "," as
// the decimal separator; anything else is a usage error that says the
// range, and nothing is written.
TEST(StampVerbTest, MarginOption) {
  test::TempDir dir;
  const auto input = dir.Write("in.pdf", test::MarkedDocument(1).Build());
  const auto logo = dir.Write("logo.jpg", RedLogoJpeg());
  const auto output = dir.Path() / "out.pdf";
  const std::string stamp = "stamp " + ShellQuote(input.string()) + " " +
                            ShellQuote(output.string()) + Labels("7 - Ana") + " --logo " +
                            ShellQuote(logo.string());
  struct Row {
    std::string option;
    double millimetres;  // where the label goes; below 0: refused
  };
  for (const Row& row : {
           Row{"", 5},
           Row{" --margin 0", 0},
           Row{" --margin 5", 5},
           Row{" --margin 2,5", 2.5},
           Row{" --margin=2.5", 2.5},
           Row{" --margin 9", 9},
           Row{" --margin -1", -1},
           Row{" --margin 10", -1},
           Row{" --margin 9.01", -1},
           Row{" --margin abc", -1},
           Row{" --margin 2,5,0", -1},
           Row{" --margin ''", -1},
           Row{" --margin", -1},
           Row{" --margin --teacher", -1},
       }) {
    SCOPED_TRACE(row.option);
    fs::remove(output);
    const auto result = CliInEnglish(stamp + row.option, dir);
    if (row.millimetres < 0) {
      EXPECT_EQ(result.exitCode, 2);
      EXPECT_NE(result.err.find("stamp: --margin "), std::string::npos) << result.err;
      EXPECT_NE(result.err.find("millimetres from 0 to 9"), std::string::npos) << result.err;
      EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 3) << result.err;
      EXPECT_FALSE(fs::exists(output));
      continue;
    }
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(test::QpdfAccepts(output.string()));
    ExpectLabelAtMargin(output.string(), row.millimetres);
  }
  for (const auto& entry : fs::directory_iterator(dir.Path())) {
    EXPECT_NE(entry.path().filename().string().rfind(".out.pdf", 0), 0u) << entry.path();
  }
}

// The label is drawn over the page: stamping says when it hides part of
// page 1's own content, and stamps all the same.
TEST(StampVerbTest, CoveredContentIsSaid) {
  test::TempDir dir;
  const auto logo = dir.Write("logo.jpg", RedLogoJpeg());
  struct Row {
    const char* name;
    double baselineFromTop;
    const char* margin;
    bool covered;
  };
  for (const Row& row : {
           Row{"text in the top-left corner", 30, "", true},
           Row{"the same at the old place", 30, " --margin 0", true},
           Row{"text 2 cm below the top", 70, "", false},
           Row{"the same with the widest margin", 70, " --margin 9", false},
       }) {
    SCOPED_TRACE(row.name);
    const auto input =
        dir.Write("in.pdf", test::OneLineExam(row.baselineFromTop, "Escola").Build());
    const auto output = dir.Path() / "out.pdf";
    fs::remove(output);
    const auto result =
        CliInEnglish("stamp " + ShellQuote(input.string()) + " " + ShellQuote(output.string()) +
                Labels("7 - Ana") + " --logo " + ShellQuote(logo.string()) + row.margin,
            dir);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(
        result.err.find("the label will cover part of the content of page 1") != std::string::npos,
        row.covered)
        << result.err;
    EXPECT_NE(test::TextOf(output.string()).find("Escola"), std::string::npos);
    EXPECT_NE(test::TextOf(output.string()).find("Aluno: 7 - Ana"), std::string::npos);
  }
}

// The parameter is the path of one sample, so each file is reported as a test of its own.
class StampCorpusTest : public ::testing::TestWithParam<fs::path> {};

const char* const kProtected = "005-libreoffice-writer-password--libreoffice-writer-password.pdf";
const char* const kPassword = "openpassword";

TEST_P(StampCorpusTest, StampedCopyKeepsItsTextAndShowsTheStamps) {
  const fs::path& input = GetParam();
  const std::string password = input.filename() == kProtected ? kPassword : "";
  test::TempDir dir;
  const auto logo = dir.Write("logo.jpg", RedLogoJpeg());
  const auto output = dir.Path() / "out.pdf";
  const auto result =
      CliInEnglish("stamp " + ShellQuote(input.string()) + " " + ShellQuote(output.string()) +
              Labels("7 - Ana") + " --logo " + ShellQuote(logo.string()) +
              (password.empty() ? "" : test::PasswordFileOption(password, dir)),
          dir);
  // A first page too small for a readable label (one sample is a picture
  // 3.84 points square) is refused, naming its size, and nothing is written.
  const test::RenderedPage source = test::RenderPage(input.string(), 1, password);
  if (source.width < 150 || source.height < 60) {
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_NE(result.err.find("Page 1 shows only "), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(output));
    return;
  }
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_TRUE(test::QpdfAccepts(output.string(), password));
  EXPECT_EQ(test::QpdfPageCount(output.string(), password),
            test::QpdfPageCount(input.string(), password));
  const std::string text = test::TextOf(output.string(), password);
  std::map<std::string, int> after = Characters(text);
  for (const auto& [character, count] : Characters(test::TextOf(input.string(), password))) {
    EXPECT_GE(after[character], count) << "lost: " << character;
  }
  // The label's words are looked for where the page is wide enough for
  // all of them on one line each.
  const test::RenderedPage page = test::RenderPage(output.string(), 1, password);
  if (page.width < 600 || page.height < 60) return;
  const std::set<std::string> words = Words(text);
  for (const char* word : {"Aluno:", "Turma:", "Disciplina:"}) EXPECT_TRUE(words.count(word));
  ExpectStampsOnPageOne(output.string(), password, "Aluno:");
}

// A sample whose page tree cannot be read: refused in one line, no output.
// (qpdf finds no page in it either; poppler four empty pages of size 0.)
const char* const kNoPageTree = "017-unreadable-meta-data--unreadablemetadata.pdf";

TEST(StampVerbTest, SampleWithoutReadablePagesIsRefused) {
  const fs::path input = fs::path(ROTULIX_CORPUS_DIR) / "sample-files" / kNoPageTree;
  if (!fs::exists(input)) GTEST_SKIP() << "no corpus";
  test::TempDir dir;
  const auto logo = dir.Write("logo.jpg", RedLogoJpeg());
  const auto output = dir.Path() / "out.pdf";
  const auto result =
      CliInEnglish("stamp " + ShellQuote(input.string()) + " " + ShellQuote(output.string()) +
              Labels("7 - Ana") + " --logo " + ShellQuote(logo.string()),
          dir);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.err.find("No Page Entry in Catalog"), std::string::npos) << result.err;
  EXPECT_FALSE(fs::exists(output));
}

// The prefix names the sample to leave out, the one SampleWithoutReadablePagesIsRefused handles.
INSTANTIATE_TEST_SUITE_P(SampleFiles, StampCorpusTest,
                         ::testing::ValuesIn(test::CorpusFiles({"017-"})),
                         [](const auto& info) { return test::CorpusTestName(info.param); });
// If the list of files comes out empty, the suite has no tests, which googletest reports as a
// failure unless it is allowed here.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(StampCorpusTest);

}  // namespace
}  // namespace rotulix::pdf
