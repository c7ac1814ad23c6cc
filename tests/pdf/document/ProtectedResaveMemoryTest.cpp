// A protected file holding a stream that inflates to 1 GB is saved again
// with its stored bytes decrypted and encrypted once more, never inflated:
// the command line does it in a child process limited to 100 MB of address
// space.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <regex>

#include "tests/support/CliRun.h"
#include "tests/support/OutsideJudges.h"
#include "tests/support/PdfBuilder.h"
#include "tests/support/TempFiles.h"

namespace rotulix::pdf {
namespace {

using test::RunCommand;
using test::ShellQuote;

// DeflatedZeros makes the huge payload as a small compressed string, and PdfBuilder wraps it as
// the contents of a single page. For each of two key lengths qpdf protects that file, RunLimited
// resaves it in a child process, and the exit code and peak memory come back in a ChildResult. The
// limit applies to the child alone, so the test and qpdf run without it. Last, qpdf decodes the
// output to show that no data was lost.
constexpr std::size_t kInflatedSize = std::size_t{1} << 30;
constexpr rlim_t kMemoryLimit = 100u << 20;

// zlib data of size zero bytes, made piecewise.
std::string DeflatedZeros(std::size_t size) {
  z_stream z{};
  if (deflateInit(&z, Z_BEST_COMPRESSION) != Z_OK) return {};
  const std::string zeros(1 << 20, '\0');
  std::string out;
  char buffer[1 << 16];
  std::size_t fed = 0;
  int flush = Z_NO_FLUSH;
  do {
    // Input comes 1 MiB at a time from one reused block of zeros, so 1 GiB takes 1024 refills and
    // is never held whole.
    if (z.avail_in == 0 && fed < size) {
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
      z.avail_in = static_cast<uInt>(std::min(zeros.size(), size - fed));
      fed += z.avail_in;
    }
    // Z_FINISH starts with the last piece and stays set, as fed no longer changes. A full buffer
    // may mean more output is waiting, so the loop ends only once deflate leaves room in it.
    flush = fed == size ? Z_FINISH : Z_NO_FLUSH;
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    deflate(&z, flush);
    out.append(buffer, sizeof buffer - z.avail_out);
  } while (!(flush == Z_FINISH && z.avail_out != 0));
  deflateEnd(&z);
  return out;
}

struct ChildResult {
  // Stays -1 when fork or wait4 fails, and is -1 too when a signal ended the child.
  int exitCode = -1;
  long maxResidentKB = 0;
};

// Runs the command line with its address space limited.
ChildResult RunLimited(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const rlimit limit{kMemoryLimit, kMemoryLimit};
    // Set between fork and execv: the limit survives execv and leaves the parent alone.
    setrlimit(RLIMIT_AS, &limit);
    execv(argv[0], argv.data());
    // Reached only if execv fails. _exit skips the exit handlers and buffered output copied from
    // the parent.
    _exit(127);
  }
  ChildResult result;
  int status = 0;
  rusage usage{};
  if (child > 0 && wait4(child, &status, 0, &usage) == child) {
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.maxResidentKB = usage.ru_maxrss;
  }
  return result;
}

TEST(ProtectedResaveMemoryTest, HugeStreamIsNotInflated) {
  test::TempDir dir;
  const std::string bomb = DeflatedZeros(kInflatedSize);
  ASSERT_FALSE(bomb.empty());
  test::PdfBuilder pdf;
  pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  pdf.Add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  pdf.Add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>");
  pdf.AddStream(4, "/Filter /FlateDecode", bomb);
  const auto plain = dir.Write("plain.pdf", pdf.Build());
  for (const char* level : {"128", "256"}) {
    SCOPED_TRACE(level);
    const auto input = dir.Path() / "protected.pdf";
    const auto output = dir.Path() / "resaved.pdf";
    ASSERT_EQ(RunCommand("qpdf --allow-weak-crypto --stream-data=preserve --encrypt u o " +
                         std::string(level) + " -- " + ShellQuote(plain.string()) + " " +
                         ShellQuote(input.string()))
                  .exitCode,
              0);
    const auto passwordFile = dir.Write("password.txt", "u\n");
    const ChildResult run =
        RunLimited({test::CliProgram().string(), "resave", input.string(), "--out", output.string(),
                    "--password-file", passwordFile.string()});
    EXPECT_EQ(run.exitCode, 0);
    // ru_maxrss is in kilobytes on Linux, so the bound is 104857600 / 1024 = 102400.
    EXPECT_LT(run.maxResidentKB, static_cast<long>(kMemoryLimit / 1024));
    std::cout << "peak resident size of the resave (" << level << "): " << run.maxResidentKB
              << " KB\n";

    // The stream still inflates to the whole gigabyte, through qpdf.
    const std::string pages =
        RunCommand("qpdf --password=u --show-pages " + ShellQuote(output.string())).output;
    std::smatch match;
    ASSERT_TRUE(std::regex_search(pages, match, std::regex("content:\\s+([0-9]+) 0 R"))) << pages;
    // wc counts the bytes in the pipe, so the test receives a short number instead of 1073741824
    // bytes.
    const std::string size =
        RunCommand("qpdf --password=u --show-object=" + match[1].str() +
                   " --filtered-stream-data " + ShellQuote(output.string()) + " | wc -c")
            .output;
    EXPECT_EQ(std::stoull(size), kInflatedSize);
  }
}

}  // namespace
}  // namespace rotulix::pdf
