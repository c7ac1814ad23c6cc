// Merges 200 copies of one exam (one file per student, as the labelling
// job leaves them) with rotulix-cli merge and with qpdf --empty --pages, in
// one run, and prints wall time, peak memory and output size of both, with
// qpdf's verdict on each output.
//
//   merge_bench EXAM.pdf [COPIES [ROUNDS [ROTULIX-CLI]]]
//
// EXAM.pdf is the 20-page exam the peer scripts make (make_inputs.py).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench/support/TimedRun.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using rotulix::bench::Run;
using rotulix::bench::RunResult;

// qpdf's page count of path and whether --check passes without warnings.
std::string Verdict(const fs::path& path) {
  // Both commands go through the shell, where the quotes keep a path with spaces in one piece.
  const std::string quoted = "'" + path.string() + "'";
  // Only status 0 counts as clean. qpdf exits with 3 when it merely warns, so warnings are
  // reported as FAILED too.
  const int check = std::system(("qpdf --check " + quoted + " >/dev/null 2>&1").c_str());
  // The question mark stays when qpdf prints no count.
  std::string pages = "?";
  if (FILE* pipe = popen(("qpdf --show-npages " + quoted + " 2>/dev/null").c_str(), "r")) {
    char line[64] = {};
    if (std::fgets(line, sizeof line, pipe)) pages = std::to_string(std::atoi(line));
    pclose(pipe);
  }
  return pages + " pages, qpdf --check " + (check == 0 ? "clean" : "FAILED");
}

// Sorts its own copy, so the caller's round order is kept. An even count gives the upper of the
// two middle values: 1, 2, 3, 4 yields 3. There must be at least one value.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Needs at least one run. Time is summarised over the rounds and memory is their highest peak, but
// size and verdict come from the file the last round left, since the rounds share one output path.
void Print(const char* name, const std::vector<RunResult>& runs, const fs::path& output) {
  std::vector<double> seconds;
  long peak = 0;
  for (const RunResult& run : runs) {
    seconds.push_back(run.seconds);
    peak = std::max(peak, run.peakKiB);
  }
  std::printf("  %-34s median %6.2f s (min %.2f, max %.2f)  peak %7.1f MB  output %6.1f MB  %s\n",
              name, Median(seconds), *std::min_element(seconds.begin(), seconds.end()),
              *std::max_element(seconds.begin(), seconds.end()), peak / 1024.0,
              static_cast<double>(fs::file_size(output)) / (1024.0 * 1024.0),
              Verdict(output).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: merge_bench EXAM.pdf [COPIES [ROUNDS [ROTULIX-CLI]]]\n");
    return 2;
  }
  const fs::path exam = argv[1];
  const int copies = argc > 2 ? std::atoi(argv[2]) : 200;
  const int rounds = argc > 3 ? std::atoi(argv[3]) : 3;
  const fs::path self = fs::canonical("/proc/self/exe");
  const fs::path cli =
      argc > 4 ? fs::path(argv[4]) : self.parent_path().parent_path() / "cli" / "rotulix-cli";

  const fs::path dir =
      fs::temp_directory_path() / ("rotulix-merge-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::vector<std::string> inputs;
  for (int i = 0; i < copies; ++i) {
    const fs::path copy = dir / ("copy" + std::to_string(1000 + i) + ".pdf");
    fs::copy_file(exam, copy);
    inputs.push_back(copy.string());
  }
  const fs::path ours = dir / "ours.pdf";
  const fs::path theirs = dir / "qpdf.pdf";
  std::vector<std::string> ourArgs = {cli.string(), "merge", "--out", ours.string()};
  ourArgs.insert(ourArgs.end(), inputs.begin(), inputs.end());
  std::vector<std::string> qpdfArgs = {"qpdf", "--empty", "--pages"};
  qpdfArgs.insert(qpdfArgs.end(), inputs.begin(), inputs.end());
  qpdfArgs.insert(qpdfArgs.end(), {"--", theirs.string()});

  std::printf("merging %d copies of %s (%.1f KB each), %d rounds, interleaved\n", copies,
              exam.filename().c_str(), static_cast<double>(fs::file_size(exam)) / 1024.0, rounds);
  std::vector<RunResult> ourRuns;
  std::vector<RunResult> qpdfRuns;
  for (int round = 0; round < rounds; ++round) {
    ourRuns.push_back(Run(ourArgs));
    qpdfRuns.push_back(Run(qpdfArgs));
    if (ourRuns.back().exitCode != 0 || qpdfRuns.back().exitCode != 0) {
      std::fprintf(stderr, "a run failed (rotulix-cli %d, qpdf %d)\n", ourRuns.back().exitCode,
                   qpdfRuns.back().exitCode);
      fs::remove_all(dir);
      return 1;
    }
  }
  Print("rotulix-cli merge", ourRuns, ours);
  Print("qpdf --empty --pages ... --", qpdfRuns, theirs);
  fs::remove_all(dir);
  return 0;
}
