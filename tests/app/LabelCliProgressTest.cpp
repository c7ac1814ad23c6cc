// rotulix-cli label's progress on standard error as a user sees it: under
// a pseudo-terminal (util-linux `script`) one line redrawn with \r and
// cleared at the end, within the terminal's width; through a pipe one line
// per phase with the count it reached; nothing with --quiet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/ProvaDeTeste.h"
#include "tests/remote/support/Processo.h"
#include "tests/support/CliRun.h"
#include "tests/support/OutsideJudges.h"
#include "tests/support/PdfBuilder.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempFiles.h"

namespace rotulix::test {
namespace {

namespace fs = std::filesystem;

// The texts the tests expect spell this count out as "40 de 40", so a change here must reach those
// strings too; the least number of redraws is computed from it.
constexpr int kAlunos = 40;

// What a terminal of `columns` columns received from a command whose
// standard output went to outFile: the command's standard error alone.
std::string OnATerminal(const std::vector<std::string>& argv, int columns,
                        const fs::path& outFile) {
  // The size is set from inside the pseudo-terminal, before the command starts, because standard
  // input is /dev/null and gives `script` no window size to copy. With && a failing stty keeps the
  // command from running at all.
  std::string command = "stty cols " + std::to_string(columns) + " rows 24 &&";
  // Quoting happens twice: here each argument for the shell that `script` starts, and below the
  // whole line again for the shell that starts `script`.
  for (const std::string& argument : argv) command += " " + ShellQuote(argument);
  command += " >" + ShellQuote(outFile.string());
  // The transcript goes to /dev/null and -q drops the start and end notices of `script`, so what
  // is left is the command's own text. The exit code is not returned: callers judge success by the
  // PDF written.
  return RunCommand("script -qec " + ShellQuote(command) + " /dev/null </dev/null").output;
}

// The pieces of terminal output between carriage returns and line feeds.
std::vector<std::string> Segments(const std::string& text) {
  // There is one piece more than there are separators: "a\rb\r" gives "a", "b" and "". Output that
  // ends in a carriage return therefore ends in an empty piece, which the check of the cleared
  // line relies on.
  std::vector<std::string> segments(1);
  for (char c : text) {
    if (c == '\r' || c == '\n') {
      segments.emplace_back();
    } else {
      segments.back() += c;
    }
  }
  return segments;
}

std::size_t CodePoints(const std::string& text) {
  std::size_t count = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so "ção" counts 3 although it
  // takes 5 bytes.
  for (unsigned char c : text) count += (c & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

class LabelCliProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string roster = "RM;Nome;Linha\n";
    // Rows run from "101;Aluno 1;1" to "140;Aluno 40;40".
    for (int i = 1; i <= kAlunos; ++i) {
      roster +=
          std::to_string(100 + i) + ";Aluno " + std::to_string(i) + ";" + std::to_string(i) + "\n";
    }
    FRoster = FDir.Write("lista.csv", roster);
    FExam = FDir.Write("prova.pdf", MarkedDocument(2).Build());
    FLogo = FDir.Write("logo.jpg", LogoDeTeste());
    FOut = FDir.Path() / "turma.pdf";
  }

  std::vector<std::string> Label(const std::vector<std::string>& extra = {}) const {
    std::vector<std::string> argv = {CliProgram().string(),
                                     "label",
                                     "--roster",
                                     FRoster.string(),
                                     "--turma",
                                     "9A",
                                     "--disciplina",
                                     "Artes",
                                     "--logo",
                                     FLogo.string(),
                                     "--source",
                                     FExam.string(),
                                     "--out",
                                     FOut.string()};
    // Extra options go after the complete command, so one fixture serves the plain, the
    // compact-less, the duplex and the quiet runs.
    argv.insert(argv.end(), extra.begin(), extra.end());
    return argv;
  }

  TempDir FDir;
  fs::path FRoster;
  fs::path FExam;
  fs::path FLogo;
  fs::path FOut;
};

TEST_F(LabelCliProgressTest, ThroughAPipeEachPhaseIsOneLineWithItsFinalCount) {
  // The expected text is the same for the three roads: a teacher's copy, for one, does not raise
  // the count above the 40 students.
  for (const std::vector<std::string>& road :
       {std::vector<std::string>{}, std::vector<std::string>{"--no-compact"},
        std::vector<std::string>{"--teacher-copy", "--duplex"}}) {
    SCOPED_TRACE(road.empty() ? "compact" : road.front());
    // Without this, a file left by the previous road could satisfy the check at the end of the
    // loop.
    fs::remove(FOut);
    const TResultadoProcesso run = Executa(Label(road));
    ASSERT_EQ(run.Codigo, 0) << run.Erros;
    // The whole text is compared, so a stray carriage return or an extra warning fails as surely
    // as a wrong count.
    EXPECT_EQ(run.Erros, "Copiando 40 de 40\nEtiquetando 40 de 40\nGravando 40 de 40\n");
    EXPECT_EQ(run.Saida, "O arquivo foi gravado na pasta \n" + FOut.string() + "\n")
        << "standard output holds the result only";
    EXPECT_TRUE(QpdfAccepts(FOut.string()));
  }
}

TEST_F(LabelCliProgressTest, OnATerminalOneLineIsRedrawnWithinItsWidthAndCleared) {
  struct Case {
    int columns;
    std::vector<std::string> expectedToBeShown;
  };
  const Case cases[] = {
      {80, {"Copiando 40 de 40", "Etiquetando 40 de 40", "Gravando 40 de 40"}},
      // Narrower than the longest line: each line is cut to 11 columns.
      {12, {"Copiando 40", "Etiquetando", "Gravando 40"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.columns);
    fs::remove(FOut);
    const fs::path stdoutFile = FDir.Path() / "stdout.txt";
    const std::string terminal = OnATerminal(Label(), c.columns, stdoutFile);
    // OnATerminal gives no exit code, so a well-formed output file is the evidence that the run
    // reached its end; the checks below mean little without it.
    ASSERT_TRUE(QpdfAccepts(FOut.string())) << terminal;
    EXPECT_EQ(ReadFile(stdoutFile), "O arquivo foi gravado na pasta \n" + FOut.string() + "\n");

    EXPECT_EQ(terminal.find('\n'), std::string::npos) << "one line, never scrolled: " << terminal;
    EXPECT_EQ(terminal.find('\x1b'), std::string::npos) << "plain text, for any terminal";
    const std::vector<std::string> segments = Segments(terminal);
    int redraws = 0;
    for (const std::string& segment : segments) {
      // The comparison is strict because a line must leave the last column free: at 12 columns it
      // may hold 11 characters, as a full line could make the terminal wrap.
      EXPECT_LT(CodePoints(segment), static_cast<std::size_t>(c.columns)) << segment;
      if (!segment.empty()) ++redraws;
    }
    // Three phases of 40 steps make 120 pieces at least. The final run of spaces is counted as
    // well, since it is not an empty piece.
    EXPECT_GE(redraws, 3 * kAlunos) << "the line moves with every copy";
    for (const std::string& shown : c.expectedToBeShown) {
      // The carriage return in front shows that the text starts at the first column and not in the
      // middle of another line.
      EXPECT_NE(terminal.find("\r" + shown), std::string::npos) << shown << " in " << terminal;
    }
    // The end: the last line drawn blanked out, the cursor back at its start.
    ASSERT_GE(segments.size(), 2u);
    EXPECT_EQ(segments.back(), "");
    const std::string& blank = segments[segments.size() - 2];
    // An empty string also has no character other than a space, so the next check would pass on
    // nothing without this one.
    EXPECT_FALSE(blank.empty());
    EXPECT_EQ(blank.find_first_not_of(' '), std::string::npos) << "cleared: [" << blank << "]";
  }
}

TEST_F(LabelCliProgressTest, QuietPrintsNothingOnStandardErrorOnSuccess) {
  for (const char* quiet : {"-q", "--quiet"}) {
    SCOPED_TRACE(quiet);
    fs::remove(FOut);
    const TResultadoProcesso piped = Executa(Label({quiet}));
    ASSERT_EQ(piped.Codigo, 0) << piped.Erros;
    EXPECT_EQ(piped.Erros, "");
    EXPECT_TRUE(QpdfAccepts(FOut.string()));

    fs::remove(FOut);
    const std::string terminal = OnATerminal(Label({quiet}), 80, FDir.Path() / "stdout.txt");
    // Silence alone could also mean that the program never ran; the PDF check that follows rules
    // that out.
    EXPECT_EQ(terminal, "");
    EXPECT_TRUE(QpdfAccepts(FOut.string()));
  }
}

}  // namespace
}  // namespace rotulix::test
