/*
 * Checks reading and writing bytes through memory streams, file streams and windows cut from
 * either. The window and line tests run twice, a bool parameter choosing memory or file, so both
 * kinds must answer alike. File cases first write their content into one shared temporary folder,
 * then open it by path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "pdf/bytes/EmbededStream.h"
#include "pdf/bytes/FileStream.h"
#include "pdf/bytes/MemoryStream.h"
#include "pdf/bytes/PDExceptions.h"
#include "tests/support/TempFiles.h"

namespace rotulix::pdf {
namespace {

// The files these tests read and write, in a folder of this test program's own.
const test::TempDir& StreamTestFolder() {
  static const test::TempDir folder;
  return folder;
}

std::filesystem::path TempFile(const std::string& name, const std::string& content) {
  auto path = StreamTestFolder().Path() / name;
  // The unnamed ofstream dies at the end of this statement, which flushes and closes the file
  // before a test opens it for reading.
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

// The same window rules hold for memory and file streams.
class BaseStreamTest : public ::testing::TestWithParam<bool> {
 protected:
  TgtBaseStreamPtr Make(const std::string& content) {
    if (GetParam()) {
      return std::make_shared<TgtFileStream>(TempFile("window.bin", content),
                                             TgtFileMode::fmOpenRead);
    }
    return std::make_shared<TgtMemoryStream>(content);
  }
};

TEST_P(BaseStreamTest, LimitedWindowStopsAtItsEndAndResetReturnsToItsStart) {
  auto base = Make("0123456789");
  // Start 2 and length 4 cover offsets 2 to 5. The position is counted from the start of the base
  // data, so it begins at 2, not 0.
  auto window = base->MakeSubStream(2, 4, true);
  EXPECT_EQ(window->GetPosition(), 2);
  EXPECT_EQ(window->ReadAll(), "2345");
  EXPECT_EQ(window->GetChar(), -1);
  window->Reset();
  EXPECT_EQ(window->LookChar(), '2');
  EXPECT_EQ(window->GetChar(), '2');
  std::uint8_t block[16];
  // One of the window's four bytes was just taken by GetChar, so three remain although sixteen are
  // asked for.
  EXPECT_EQ(window->Read(block, sizeof block), 3u);
}

TEST_P(BaseStreamTest, UnlimitedWindowRunsToTheEndOfTheData) {
  auto base = Make("0123456789");
  // With the last argument false the length of 1 does not bind, and GetSize reports all 10 bytes
  // of the data rather than the 3 left.
  auto window = base->MakeSubStream(7, 1, false);
  EXPECT_EQ(window->ReadAll(), "789");
  EXPECT_EQ(window->GetSize(), 10);
}

TEST_P(BaseStreamTest, WindowBeyondTheDataIsEmpty) {
  auto base = Make("abc");
  EXPECT_EQ(base->MakeSubStream(10, 5, true)->GetChar(), -1);
  EXPECT_EQ(base->MakeSubStream(2, 50, true)->ReadAll(), "c");
}

TEST_P(BaseStreamTest, ReadLineSplitsOnEveryLineEnding) {
  auto base = Make("one\r\ntwo\rthree\nfour");
  std::string line;
  std::vector<std::string> lines;
  while (base->ReadLine(line, 100) >= 0) lines.push_back(line);
  // The pair \r\n counts as one ending, so no empty line appears after "one". The last line needs
  // no ending.
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "four"}));
}

INSTANTIATE_TEST_SUITE_P(MemoryAndFile, BaseStreamTest, ::testing::Values(false, true));

TEST(FileStreamTest, LargeFileReadsAcrossBufferBoundaries) {
  std::string content;
  // The i / 251 term keeps the pattern from repeating every 256 bytes, so a block read from a
  // wrong offset would show.
  for (int i = 0; i < 300000; ++i) content.push_back(static_cast<char>(i * 7 + i / 251));
  auto stream = TgtFileStream(TempFile("large.bin", content), TgtFileMode::fmOpenRead);
  std::string mixed;
  for (int i = 0; i < 1000; ++i) mixed.push_back(static_cast<char>(stream.GetChar()));
  mixed += stream.ReadAll();
  EXPECT_EQ(mixed, content);
}

TEST(FileStreamTest, WritesReachTheFileAndCanBeReadBack) {
  auto path = StreamTestFolder().Path() / "write.bin";
  {
    TgtFileStream out(path, TgtFileMode::fmCreate);
    out.Write("hello ");
    out.Write(std::string(100000, 'x'));
    out.SetPosition(0);
    EXPECT_EQ(out.GetChar(), 'h');
    EXPECT_EQ(out.GetSize(), 100006);
  }
  EXPECT_EQ(std::filesystem::file_size(path), 100006u);
}

TEST(FileStreamTest, MissingFileIsAClearError) {
  EXPECT_THROW(TgtFileStream("/nonexistent/rotulix.pdf", TgtFileMode::fmOpenRead), ExFileError);
}

TEST(EmbededStreamTest, DeliversAtMostItsLengthFromTheSourcePosition) {
  auto source = std::make_shared<TgtMemoryStream>("abcdefgh");
  source->SetPosition(2);
  TgtEmbededStream embedded(source, 3, true);
  EXPECT_EQ(embedded.ReadAll(), "cde");
  // Reading three bytes from position 2 moves the source itself on to offset 5.
  EXPECT_EQ(source->GetChar(), 'f');
}

}  // namespace
}  // namespace rotulix::pdf
