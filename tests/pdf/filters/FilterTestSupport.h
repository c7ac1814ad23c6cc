#pragma once

// Small helpers shared by the filter tests: in-memory sources, zlib at test
// time, and the two ways of draining a stream.

#include <zlib.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/bytes/MemoryStream.h"
#include "pdf/bytes/Stream.h"

namespace rotulix::pdf::test {

inline std::shared_ptr<TgtMemoryStream> Mem(std::string_view bytes) {
  return std::make_shared<TgtMemoryStream>(std::string(bytes));
}

inline std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

// zlib format (header, deflate data, Adler-32) at the given level.
inline std::string ZlibCompress(std::string_view data, int level = Z_BEST_COMPRESSION) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size,
            reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()), level);
  out.resize(size);
  return out;
}

// Raw deflate data (no header, no trailer), optionally primed with a
// dictionary, ending with the given flush.
inline std::string RawDeflate(std::string_view data, int flush, std::string_view dictionary = {}) {
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  if (!dictionary.empty())
    deflateSetDictionary(&z, reinterpret_cast<const Bytef*>(dictionary.data()),
                         static_cast<uInt>(dictionary.size()));
  std::string out(deflateBound(&z, static_cast<uLong>(data.size())) + 64, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, flush);
  out.resize(out.size() - z.avail_out);
  deflateEnd(&z);
  return out;
}

// Inflates zlib-format data with zlib itself.
inline std::string ZlibInflate(std::string_view data) {
  z_stream z{};
  inflateInit(&z);
  std::string out;
  std::vector<char> block(1 << 16);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  int code = Z_OK;
  while (code == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(block.data());
    z.avail_out = static_cast<uInt>(block.size());
    code = inflate(&z, Z_NO_FLUSH);
    out.append(block.data(), block.size() - z.avail_out);
  }
  inflateEnd(&z);
  return out;
}

// Everything through GetChar, checking that LookChar agrees before each byte.
inline std::string DrainByChar(TgtStream& stream) {
  std::string out;
  for (;;) {
    const int peek = stream.LookChar();
    const int c = stream.GetChar();
    if (peek != c) return out + "<LookChar disagrees>";
    if (c < 0) break;
    out.push_back(static_cast<char>(c));
  }
  return out;
}

// Everything through bulk reads of an awkward block size.
inline std::string DrainByBlocks(TgtStream& stream, std::size_t block = 1000) {
  std::string out;
  std::vector<std::uint8_t> buffer(block);
  for (;;) {
    const std::size_t got = stream.Read(buffer.data(), buffer.size());
    if (got == 0) break;
    out.append(reinterpret_cast<const char*>(buffer.data()), got);
  }
  return out;
}

// Text that compresses like a page content stream.
inline std::string ContentLikeText(std::size_t size) {
  std::string out;
  std::uint32_t seed = 12345;
  while (out.size() < size) {
    seed = seed * 1103515245u + 12345u;
    const unsigned x = (seed >> 8) % 600;
    const unsigned y = (seed >> 4) % 800;
    out += "BT /F1 12 Tf " + std::to_string(x) + " " + std::to_string(y) + " Td (Item " +
           std::to_string(seed % 9973) + ") Tj ET\n";
  }
  out.resize(size);
  return out;
}

}  // namespace rotulix::pdf::test
