// Small hostile files must not cost memory out of proportion to their size.
// Each case is generated here, read in a child process whose address space
// may grow only by a fixed budget, and judged by its outcome: a correct
// output, or a clear refusal.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <map>
#include <vector>

#include "pdf/bytes/MemoryStream.h"
#include "pdf/bytes/PDExceptions.h"
#include "pdf/core/PDBaseDoc.h"
#include "pdf/core/PDStream.h"
#include "pdf/document/PDDocument.h"
#include "tests/pdf/document/DocumentFixtures.h"
#include "tests/support/BoundedChild.h"
#include "tests/support/CliRun.h"
#include "tests/support/TempFiles.h"

namespace rotulix::pdf {
namespace {

using test::PageText;

constexpr std::uint64_t kMiB = 1024 * 1024;

// Exit codes of the child's work.
constexpr int kSaved = 0;
constexpr int kRefusedTooLarge = 3;
constexpr int kOtherError = 4;

// zlib data that inflates to size zero bytes, made without holding them.
std::string DeflatedZeros(std::uint64_t size) {
  z_stream z{};
  deflateInit(&z, 9);
  std::vector<unsigned char> zeros(1 << 20, 0);
  std::vector<unsigned char> out(1 << 16);
  std::string result;
  std::uint64_t left = size;
  int flush = Z_NO_FLUSH;
  do {
    const std::size_t chunk = static_cast<std::size_t>(std::min<std::uint64_t>(left, zeros.size()));
    left -= chunk;
    flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
    z.next_in = zeros.data();
    z.avail_in = static_cast<uInt>(chunk);
    do {
      z.next_out = out.data();
      z.avail_out = static_cast<uInt>(out.size());
      deflate(&z, flush);
      result.append(reinterpret_cast<char*>(out.data()), out.size() - z.avail_out);
    } while (z.avail_out == 0);
  } while (flush != Z_FINISH);
  deflateEnd(&z);
  return result;
}

std::string Deflated(const std::string& data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size,
            reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()), 1);
  out.resize(size);
  return out;
}

// Writes objects (number -> body) with a cross-reference stream listing
// them, plus the compressed ones (number -> object stream, index).
std::string XRefStreamFile(const std::map<int, std::string>& objects,
                           const std::map<int, std::pair<int, int>>& compressed,
                           const std::string& extraIndex = "",
                           const std::string& extraEntries = "") {
  std::string out = "%PDF-1.5\n";
  std::map<int, std::size_t> offsets;
  for (const auto& [number, body] : objects) {
    offsets[number] = out.size();
    out += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
  }
  const int xrefNumber = objects.empty() ? 1 : objects.rbegin()->first + 1;
  std::map<int, std::pair<int, std::size_t>> entries;  // number -> type, field 2 (index in field 3)
  std::string data;
  std::string index;
  auto put = [&](int type, std::uint64_t second, int third) {
    data.push_back(static_cast<char>(type));
    for (int shift = 24; shift >= 0; shift -= 8)
      data.push_back(static_cast<char>((second >> shift) & 0xFF));
    data.push_back(static_cast<char>((third >> 8) & 0xFF));
    data.push_back(static_cast<char>(third & 0xFF));
  };
  const std::size_t xref = out.size();
  for (int n = 0; n <= xrefNumber; ++n) {
    if (const auto it = compressed.find(n); it != compressed.end()) {
      put(2, static_cast<std::uint64_t>(it->second.first), it->second.second);
    } else if (const auto at = offsets.find(n); at != offsets.end()) {
      put(1, at->second, 0);
    } else if (n == xrefNumber) {
      put(1, xref, 0);
    } else {
      put(0, 0, 0);
    }
  }
  index = "0 " + std::to_string(xrefNumber + 1) + " " + extraIndex;
  data += extraEntries;
  out += std::to_string(xrefNumber) + " 0 obj\n<< /Type /XRef /Size " +
         std::to_string(xrefNumber + 1) + " /Root 1 0 R /W [1 4 2] /Index [" + index +
         "] /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
         "\nendstream\nendobj\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return out;
}

std::string PageBody(int contents) {
  return "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R "
         ">> >> /Contents " +
         std::to_string(contents) + " 0 R >>";
}

std::string Content(int page) {
  return "BT /F1 12 Tf 72 700 Td (" + PageText(page) + ") Tj ET";
}

// Loads input and saves it to output in a child with the given memory budget.
int ResaveWithBudget(const std::filesystem::path& input, const std::filesystem::path& output,
                     std::uint64_t budget,
                     std::uint64_t decodeLimit = kDefaultMaxDecodedStreamSize) {
  return test::RunWithMemoryBudget(budget, [&] {
    try {
      TgtPDDocument doc;
      doc.SetMaxDecodedStreamSize(decodeLimit);
      doc.LoadDocument(input);
      doc.SaveDocument(output, TgtPDSaveFlags{});
      return kSaved;
    } catch (const ExStreamTooLarge& e) {
      return std::string(e.what()).find("Stream too large") == 0 ? kRefusedTooLarge : kOtherError;
    } catch (const std::exception&) {
      return kOtherError;
    }
  });
}

TEST(BoundedCostTest, PagesSpreadOverManyLargeObjectStreams) {
  // Pages round-robin over nine object streams of 4 MiB each: every stream
  // is decoded once and kept, within the budget.
  constexpr int kStreams = 9;
  constexpr int kPages = 90;
  std::vector<std::string> headers(kStreams);
  std::vector<std::string> bodies(kStreams);
  std::map<int, std::pair<int, int>> compressed;
  std::map<int, std::string> objects;
  const int firstStream = 1000;
  std::string kids;
  for (int i = 0; i < kPages; ++i) {
    const int page = 10 + i;
    const int stream = i % kStreams;
    const int index =
        static_cast<int>(std::count(headers[stream].begin(), headers[stream].end(), ' ') / 2);
    headers[stream] += std::to_string(page) + " " + std::to_string(bodies[stream].size()) + " ";
    bodies[stream] += PageBody(500 + i) + "\n";
    compressed[page] = {firstStream + stream, index};
    objects[500 + i] = "<< /Length " + std::to_string(Content(i + 1).size()) + " >>\nstream\n" +
                       Content(i + 1) + "\nendstream";
    kids += std::to_string(page) + " 0 R ";
  }
  objects[1] = "<< /Type /Catalog /Pages 2 0 R >>";
  objects[2] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(kPages) + " >>";
  objects[3] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
  for (int s = 0; s < kStreams; ++s) {
    // Filler after the pages: a long string object nobody refers to.
    headers[s] += "9000 " + std::to_string(bodies[s].size()) + " ";
    bodies[s] += "(" + std::string(4 * kMiB, 'f') + ")\n";
    const std::string data = headers[s] + bodies[s];
    const std::string packed = Deflated(data);
    objects[firstStream + s] =
        "<< /Type /ObjStm /N " +
        std::to_string(std::count(headers[s].begin(), headers[s].end(), ' ') / 2) + " /First " +
        std::to_string(headers[s].size()) + " /Filter /FlateDecode /Length " +
        std::to_string(packed.size()) + " >>\nstream\n" + packed + "\nendstream";
  }
  test::TempDir dir;
  const auto input = dir.Write("spread.pdf", XRefStreamFile(objects, compressed));
  const auto output = dir.Path() / "out.pdf";
  ASSERT_EQ(ResaveWithBudget(input, output, 400 * kMiB), kSaved);
  EXPECT_TRUE(test::QpdfAccepts(output.string()));
  const auto texts = test::PageTexts(output.string());
  ASSERT_GE(texts.size(), static_cast<std::size_t>(kPages));
  for (int i = 0; i < kPages; ++i)
    EXPECT_NE(texts[i].find(PageText(i + 1)), std::string::npos) << i;
}

TEST(BoundedCostTest, ObjectStreamInflatingBeyondTheLimitIsRefused) {
  // 1 MiB of file, 512 MiB of decoded object stream.
  const std::string packed = DeflatedZeros(512 * kMiB);
  std::map<int, std::string> objects = {
      {2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>"},
      {3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
      {4, PageBody(5)},
      {5, "<< /Length " + std::to_string(Content(1).size()) + " >>\nstream\n" + Content(1) +
              "\nendstream"},
      {6, "<< /Type /ObjStm /N 1 /First 4 /Filter /FlateDecode /Length " +
              std::to_string(packed.size()) + " >>\nstream\n" + packed + "\nendstream"}};
  test::TempDir dir;
  const auto input = dir.Write("bomb.pdf", XRefStreamFile(objects, {{1, {6, 0}}}));
  const auto output = dir.Path() / "out.pdf";
  // The default limit refuses it, within a budget far below the decoded size.
  EXPECT_EQ(ResaveWithBudget(input, output, 384 * kMiB), kRefusedTooLarge);
  // So does a lower limit, with a lower budget.
  EXPECT_EQ(ResaveWithBudget(input, output, 64 * kMiB, 16 * kMiB), kRefusedTooLarge);
}

TEST(BoundedCostTest, ObjectsVerbCountsDecodedBytesWithoutKeepingThem) {
  // A content stream of 300 MiB of zeros, listed under a 128 MiB address
  // space budget set by the shell.
  test::PdfBuilder pdf = test::MarkedDocument(1);
  const std::string packed = DeflatedZeros(300 * kMiB);
  pdf.Add(9, "<< /Filter /FlateDecode /Length " + std::to_string(packed.size()) + " >>\nstream\n" +
                 packed + "\nendstream");
  test::TempDir dir;
  const auto input = dir.Write("big.pdf", pdf.Build());
  const auto result =
      test::RunCommand("ulimit -v 131072; " + test::ShellQuote(test::CliProgram().string()) +
                       " objects " + test::ShellQuote(input.string()) + " 2>&1");
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_NE(result.output.find("decoded " + std::to_string(300 * kMiB) + " B"), std::string::npos)
      << result.output.substr(0, 2000);
}

TEST(BoundedCostTest, SparseIndexWithAHugeObjectNumber) {
  // Index [0 N 8388000 100]: one hundred entries claim numbers near the
  // limit of a table; only they are held.
  std::map<int, std::string> objects = {
      {1, "<< /Type /Catalog /Pages 2 0 R >>"},
      {2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>"},
      {3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
      {4, PageBody(5)},
      {5, "<< /Length " + std::to_string(Content(1).size()) + " >>\nstream\n" + Content(1) +
              "\nendstream"}};
  std::string entries;
  for (int i = 0; i < 100; ++i) entries += std::string("\x00\x00\x00\x00\x00\x00\x00", 7);
  test::TempDir dir;
  const auto input = dir.Write("sparse.pdf", XRefStreamFile(objects, {}, "8388000 100", entries));
  const auto output = dir.Path() / "out.pdf";
  ASSERT_EQ(ResaveWithBudget(input, output, 48 * kMiB), kSaved);
  EXPECT_TRUE(test::QpdfAccepts(output.string()));
  EXPECT_NE(test::TextOf(output.string()).find(PageText(1)), std::string::npos);
}

TEST(BoundedCostTest, ManyStreamsWithoutEndstream) {
  // Ten thousand content streams with a correct Length and no endstream:
  // each one keeps its own bytes and the objects after it.
  constexpr int kStreams = 10000;
  test::PdfBuilder pdf;
  std::string contents;
  for (int i = 0; i < kStreams; ++i) {
    const std::string data =
        i == 0 ? Content(1) : "0 0 m 1 1 l S % stroke " + std::to_string(100000 + i);
    pdf.Add(100 + i, "<< /Length " + std::to_string(data.size()) + " >>\nstream\n" + data);
    contents += std::to_string(100 + i) + " 0 R ";
  }
  pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  pdf.Add(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
  pdf.Add(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  pdf.Add(4,
          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R "
          ">> >> /Contents [" +
              contents + "] >>");
  test::TempDir dir;
  const auto input = dir.Write("unterminated.pdf", pdf.Build());
  const auto output = dir.Path() / "out.pdf";
  ASSERT_EQ(ResaveWithBudget(input, output, 256 * kMiB), kSaved);
  EXPECT_TRUE(test::QpdfAccepts(output.string()));
  EXPECT_NE(test::TextOf(output.string()).find(PageText(1)), std::string::npos);
  TgtPDBaseDoc reread;
  reread.LoadDocument(std::make_shared<TgtMemoryStream>(test::ReadFile(input)), "");
  for (int i : {1, 5000, kStreams - 1}) {
    const auto* stream = As<TgtPDStream>(reread.GetObject(100 + i));
    ASSERT_NE(stream, nullptr) << i;
    EXPECT_EQ(stream->GetDecodedData(), "0 0 m 1 1 l S % stroke " + std::to_string(100000 + i));
  }
}

}  // namespace
}  // namespace rotulix::pdf
