// Throughput of the object layer's hot paths, side by side: Flate decoding
// through the filter chain against zlib's own inflate on the same bytes, and
// the lexer tokenising a large content stream (from memory, and through the
// Flate chain as a page's content is read). Prints MB/s, best of a few runs.
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pdf/bytes/MemoryStream.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDFilterManager.h"
#include "pdf/core/PDLexer.h"
#include "pdf/core/PDName.h"
#include "pdf/core/PDStream.h"
#include "pdf/filters/FlateEncode.h"

using namespace rotulix::pdf;

namespace {

// 64 MB is 67108864 bytes, or 1024 blocks of kBlock.
constexpr std::size_t kDataSize = 64u * 1024 * 1024;
// Shared by ZlibInflate and ChainBulk so that both fill equal buffers; the labels in Report spell
// out 64 KB and must follow a change here.
constexpr std::size_t kBlock = 64 * 1024;
constexpr int kRuns = 3;

// Page-content-like text: text objects, paths, numbers with decimals.
std::string MakeContent(std::size_t size) {
  std::string out;
  // The loop passes size by less than one line, so the 256 spare bytes avoid a reallocation.
  out.reserve(size + 256);
  // The fixed seed gives the same text on each run of a build, which keeps results comparable.
  std::uint32_t seed = 2017;
  auto next = [&seed] {
    // Unsigned arithmetic wraps at 2^32 by definition. The low bits of such a generator repeat
    // quickly (the lowest just alternates), so the shift drops eight of them before the callers
    // take remainders.
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  char line[160];
  while (out.size() < size) {
    switch (next() % 4) {
      case 0:
        // %02u pads the decimals: 12 and 5 print as 12.05, not 12.5. The longest line of this form
        // has 62 characters, well within the buffer.
        std::snprintf(line, sizeof line,
                      "BT /F%u %u Tf %u.%02u %u.%02u Td (Aluno %u - Turma %u) Tj ET\r\n",
                      next() % 4 + 1, next() % 10 + 8, next() % 600, next() % 100, next() % 800,
                      next() % 100, next() % 99999, next() % 40);
        break;
      case 1:
        std::snprintf(line, sizeof line, "%u.%03u %u.%03u m %u.%03u %u.%03u l S\r\n", next() % 600,
                      next() % 1000, next() % 800, next() % 1000, next() % 600, next() % 1000,
                      next() % 800, next() % 1000);
        break;
      case 2:
        std::snprintf(line, sizeof line, "q %u 0 0 %u %u %u cm /Im%u Do Q\r\n", next() % 500,
                      next() % 500, next() % 600, next() % 800, next() % 8);
        break;
      default:
        std::snprintf(line, sizeof line, "%u.%04u %u.%04u %u.%04u rg\r\n", next() % 2,
                      next() % 10000, next() % 2, next() % 10000, next() % 2, next() % 10000);
        break;
    }
    out += line;
  }
  // Cuts the last line wherever size falls, so the length is exact.
  out.resize(size);
  return out;
}

std::string Compress(const std::string& data, int level) {
  // compressBound gives the worst case. compress2 takes size as the room available and sets it to
  // the bytes written, which the resize below keeps.
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size,
            reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()), level);
  out.resize(size);
  return out;
}

// Best time of kRuns; fn returns a checksum so the work cannot be dropped.
double BestSeconds(const std::function<std::uint64_t()>& fn, std::uint64_t& checksum) {
  // Larger than any real run, so the first time measured replaces it.
  double best = 1e30;
  for (int i = 0; i < kRuns; ++i) {
    const auto start = std::chrono::steady_clock::now();
    // Each run overwrites the checksum, so the caller gets the last run's.
    checksum = fn();
    const auto stop = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double>(stop - start).count());
  }
  return best;
}

// withChecksum false: raw deflate after the two header bytes, without the
// Adler-32 work, which is what the chain asks of zlib.
std::uint64_t ZlibInflate(const std::string& packed, bool withChecksum) {
  // Zeroing the structure leaves the allocator hooks null, which makes zlib use its own.
  z_stream z{};
  const std::size_t skip = withChecksum ? 0 : 2;
  if (withChecksum) {
    inflateInit(&z);
  } else {
    // Negative window bits select raw deflate: no header is expected and no Adler-32 is computed.
    // The four trailer bytes stay unread, as inflate stops at the final block.
    inflateInit2(&z, -MAX_WBITS);
  }
  std::vector<std::uint8_t> out(kBlock);
  // next_in may be declared without const, hence the cast; inflate only reads the input.
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data() + skip));
  z.avail_in = static_cast<uInt>(packed.size() - skip);
  std::uint64_t sum = 0;
  int code = Z_OK;
  // Z_STREAM_END leaves the loop, and so does any error code.
  while (code == Z_OK) {
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    code = inflate(&z, Z_NO_FLUSH);
    const std::size_t got = out.size() - z.avail_out;
    // Adds the block's length and first byte: a full block starting with B (66) adds 65536 + 66 =
    // 65602. The sum therefore depends on where the blocks begin.
    sum += got + out[0];
  }
  inflateEnd(&z);
  return sum;
}

// The chain as the parser builds it: a window over the file's bytes and a
// stream object from the filter manager.
std::unique_ptr<TgtPDStream> MakeChain(const std::shared_ptr<TgtMemoryStream>& file,
                                       std::int64_t length) {
  auto dict = std::make_shared<TgtPDDictionary>();
  dict->Add("Filter", std::make_unique<TgtPDName>("FlateDecode"));
  return TgtPDFilterManager::GetFilter(dict, file->MakeSubStream(0, length, true));
}

// Reads with the same buffer size and the same kind of sum as ZlibInflate, so the difference in
// time is mainly the chain's. The chain is built anew on each call because reading uses it up, and
// its setup is part of the time.
std::uint64_t ChainBulk(const std::shared_ptr<TgtMemoryStream>& file, std::int64_t length) {
  auto stream = MakeChain(file, length);
  TgtStream& s = *stream->GetStream();
  std::vector<std::uint8_t> out(kBlock);
  std::uint64_t sum = 0;
  for (;;) {
    const std::size_t got = s.Read(out.data(), out.size());
    if (got == 0) break;
    sum += got + out[0];
  }
  return sum;
}

// Adds up each decoded byte, unlike the block sums, so its checksum is not expected to match
// theirs.
std::uint64_t ChainGetChar(const std::shared_ptr<TgtMemoryStream>& file, std::int64_t length) {
  auto stream = MakeChain(file, length);
  TgtStream& s = *stream->GetStream();  // virtual calls, as a lexer would make them
  std::uint64_t sum = 0;
  // A negative result marks the end; zero is an ordinary byte.
  for (int c = s.GetChar(); c >= 0; c = s.GetChar()) sum += static_cast<unsigned>(c);
  return sum;
}

// Times four ways of decoding the same packed bytes. Speeds are in decoded megabytes, and the
// ratios compare times, so 2.00x means twice as long as zlib.
void Report(const char* label, const std::string& data, const std::string& packed) {
  const double mb = static_cast<double>(data.size()) / (1024.0 * 1024.0);
  auto file = std::make_shared<TgtMemoryStream>(packed);
  const auto length = static_cast<std::int64_t>(packed.size());
  std::uint64_t rawSum = 0, plainSum = 0, bulkSum = 0, charSum = 0;
  // Despite its name, raw is the full zlib decode with Adler-32 and the baseline of the ratios
  // below; plain is the raw deflate run.
  const double raw = BestSeconds([&] { return ZlibInflate(packed, true); }, rawSum);
  const double plain = BestSeconds([&] { return ZlibInflate(packed, false); }, plainSum);
  const double bulk = BestSeconds([&] { return ChainBulk(file, length); }, bulkSum);
  const double chars = BestSeconds([&] { return ChainGetChar(file, length); }, charSum);
  std::printf("%s: %.1f MB decoded from %.1f MB (ratio %.1f:1)\n", label, mb,
              static_cast<double>(packed.size()) / (1024.0 * 1024.0),
              static_cast<double>(data.size()) / static_cast<double>(packed.size()));
  std::printf("  %-34s %9.1f MB/s\n", "zlib inflate (64 KB blocks)", mb / raw);
  std::printf("  %-34s %9.1f MB/s   %.2fx the time of zlib\n", "zlib raw inflate, no Adler-32",
              mb / plain, plain / raw);
  std::printf("  %-34s %9.1f MB/s   %.2fx the time of zlib\n", "filter chain, bulk Read (64 KB)",
              mb / bulk, bulk / raw);
  std::printf("  %-34s %9.1f MB/s   %.2fx the time of zlib\n", "filter chain, GetChar loop",
              mb / chars, chars / raw);
  // Printing the sums also gives the decoded results a use, so the work has to be done.
  std::printf("  checksums %llu %llu %llu %llu\n", static_cast<unsigned long long>(rawSum),
              static_cast<unsigned long long>(plainSum), static_cast<unsigned long long>(bulkSum),
              static_cast<unsigned long long>(charSum));
}

// Tokenises everything the stream delivers; returns the token count.
std::uint64_t LexAll(TgtStreamPtr stream) {
  TgtPDLexer lexer(std::move(stream));
  std::uint64_t tokens = 0;
  // The end token stops the loop and is not counted.
  for (auto token = lexer.GetObject(); !token->IsEOF(); token = lexer.GetObject()) ++tokens;
  return tokens;
}

// Lexes the same text twice, from memory and through decompression, so the gap between the two
// speeds is the cost of the Flate chain. The streams are made inside the timed functions, since
// one pass consumes them.
void ReportLexer(const std::string& data) {
  const double mb = static_cast<double>(data.size()) / (1024.0 * 1024.0);
  auto memory = std::make_shared<TgtMemoryStream>(data);
  const std::string packed = FlateEncode(data);
  auto file = std::make_shared<TgtMemoryStream>(packed);
  std::uint64_t plainTokens = 0, chainTokens = 0;
  const double plain = BestSeconds(
      [&] { return LexAll(memory->MakeSubStream(0, static_cast<std::int64_t>(data.size()), true)); },
      plainTokens);
  const double chained = BestSeconds(
      [&] {
        // The temporary chain object lives until the end of this full expression, so it outlasts
        // the whole of LexAll.
        return LexAll(MakeChain(file, static_cast<std::int64_t>(packed.size()))->GetStream());
      },
      chainTokens);
  std::printf("lexer on a %.1f MB content stream (%llu tokens)\n", mb,
              static_cast<unsigned long long>(plainTokens));
  // Tokens per second use each path's own count and best time, so a differing count would show
  // here.
  std::printf("  %-34s %9.1f MB/s   %.1f M tokens/s\n", "from memory", mb / plain,
              static_cast<double>(plainTokens) / plain / 1e6);
  std::printf("  %-34s %9.1f MB/s   %.1f M tokens/s\n", "through the Flate chain", mb / chained,
              static_cast<double>(chainTokens) / chained / 1e6);
}

}  // namespace

int main() {
  const std::string data = MakeContent(kDataSize);
  // Both reports decode the same text, so they differ only in the encoder that packed it.
  Report("zlib level 6 (typical producer)", data, Compress(data, 6));
  Report("level 1 (this program's writer)", data, FlateEncode(data));
  ReportLexer(data);
  return 0;
}
