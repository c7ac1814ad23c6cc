#include "pdf/filters/FlateEncode.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <vector>

#include "pdf/bytes/PDExceptions.h"

namespace rotulix::pdf {

namespace {

constexpr std::size_t kOutBlock = 64 * 1024;
constexpr std::size_t kInBlock = 64 * 1024;

[[noreturn]] void Fail(const z_stream& z, int code) {
  throw ExCompressionError(z.msg != nullptr ? z.msg : zError(code));
}

// Owns a deflate state set up with the writer's fixed settings.
class Deflater {
 public:
  Deflater() {
    const int code = deflateInit2(&FZ, 1, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY);
    if (code != Z_OK) Fail(FZ, code);
  }
  ~Deflater() { deflateEnd(&FZ); }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  // Ready for a new stream with the same settings, keeping the memory.
  void Reset() {
    const int code = deflateReset(&FZ);
    if (code != Z_OK) Fail(FZ, code);
  }

  // Feeds count bytes (flush Z_FINISH on the last call) and passes every
  // filled piece of the 64 KB output buffer to sink.
  void Feed(const std::uint8_t* data, std::size_t count, bool last,
            const std::function<void(const std::uint8_t*, std::size_t)>& sink) {
    do {
      const uInt chunk = static_cast<uInt>(std::min<std::size_t>(count, UINT_MAX));
      FZ.next_in = const_cast<Bytef*>(data);
      FZ.avail_in = chunk;
      data += chunk;
      count -= chunk;
      const int flush = (last && count == 0) ? Z_FINISH : Z_NO_FLUSH;
      int code = Z_OK;
      do {
        FZ.next_out = FOut.data();
        FZ.avail_out = static_cast<uInt>(FOut.size());
        code = deflate(&FZ, flush);
        if (code == Z_STREAM_ERROR) Fail(FZ, code);
        const std::size_t have = FOut.size() - FZ.avail_out;
        if (have > 0) sink(FOut.data(), have);
      } while (FZ.avail_out == 0 || (flush == Z_FINISH && code != Z_STREAM_END));
    } while (count > 0);
  }

 private:
  z_stream FZ{};
  std::vector<std::uint8_t> FOut = std::vector<std::uint8_t>(kOutBlock);
};

// Runs use with a deflate state. Setting one up takes a quarter of a
// megabyte of fresh memory, and a save compresses many small streams one
// after the other: each thread keeps one state and resets it between uses
// (a use that starts while the kept one is busy gets its own).
template <class Use>
auto WithDeflater(Use use) {
  thread_local Deflater kept;
  thread_local bool busy = false;
  if (busy) {
    Deflater own;
    return use(own);
  }
  busy = true;
  struct Release {
    ~Release() { busy = false; }
  } release;
  kept.Reset();
  return use(kept);
}

}  // namespace

std::string FlateEncode(std::string_view data) {
  std::string out;
  out.reserve(data.size() / 2 + 64);
  WithDeflater([&](Deflater& deflater) {
    deflater.Feed(reinterpret_cast<const std::uint8_t*>(data.data()), data.size(), true,
                  [&out](const std::uint8_t* p, std::size_t n) {
                    out.append(reinterpret_cast<const char*>(p), n);
                  });
  });
  return out;
}

std::size_t FlateEncode(TgtStream& input, TgtStream& output) {
  std::size_t written = 0;
  auto sink = [&](const std::uint8_t* p, std::size_t n) { written += output.Write(p, n); };
  WithDeflater([&](Deflater& deflater) {
    std::vector<std::uint8_t> block(kInBlock);
    for (;;) {
      const std::size_t got = input.Read(block.data(), block.size());
      if (got == 0) {
        deflater.Feed(block.data(), 0, true, sink);
        break;
      }
      deflater.Feed(block.data(), got, false, sink);
    }
  });
  return written;
}

TgtFlateEncode::TgtFlateEncode(TgtStreamPtr source) : FSource(std::move(source)) {
  if (!FSource) throw ExInvalidStream();
}

std::size_t TgtFlateEncode::Write(TgtStream& outStream, std::size_t) {
  FSource->Reset();
  return FlateEncode(*FSource, outStream);
}

std::size_t TgtFlateEncode::Write(const std::uint8_t* buffer, std::size_t count) {
  const std::string packed =
      FlateEncode(std::string_view(reinterpret_cast<const char*>(buffer), count));
  return FSource->Write(reinterpret_cast<const std::uint8_t*>(packed.data()), packed.size());
}

}  // namespace rotulix::pdf
