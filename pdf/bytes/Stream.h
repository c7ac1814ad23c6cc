#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace rotulix::pdf {

enum class TgtSeekOrigin { soBeginning, soCurrent, soEnd };

enum class TgtStreamType { stBase, stFile, stMemory, stEmbeded, stFilter, stEOF };

class TgtBaseStream;

// A byte stream: bytes come back as 0..255, and -1 marks the end.
//
// Every stream offers the byte-level interface (GetChar/LookChar) and a bulk
// Read(uint8_t*, n). Hot paths (lexer, filters, writer) use the bulk form so
// that no byte goes through a virtual call when a block will do; concrete
// streams override Read with a real block copy.
//
// Streams are shared and reference-counted through std::shared_ptr: a stream
// object and its clones, and every filter in a chain, hold their source that
// way.
class TgtStream {
 public:
  TgtStream() = default;
  TgtStream(const TgtStream&) = delete;
  TgtStream& operator=(const TgtStream&) = delete;
  virtual ~TgtStream() = default;

  // Writes count bytes; returns the number written.
  virtual std::size_t Write(const std::uint8_t* buffer, std::size_t count);
  virtual int LookChar() = 0;
  virtual int GetChar() = 0;
  virtual std::int64_t GetPosition() = 0;
  // The raw base stream at the bottom of a chain (a file or memory window),
  // or nullptr when there is none.
  virtual TgtBaseStream* GetBaseStream() { return nullptr; }
  virtual TgtStream* GetUndecodedStream() { return nullptr; }
  virtual std::int64_t GetSize() { return 0; }
  virtual void Reset() {}
  virtual void SetPosition(std::int64_t position,
                           TgtSeekOrigin origin = TgtSeekOrigin::soBeginning);
  // Bulk read: up to count bytes, fewer only at the end of the data.
  virtual std::size_t Read(std::uint8_t* buffer, std::size_t count);
  virtual void Close() {}
  // The next byte before any predictor processing (filters only).
  virtual int ReadRawChar() { return GetChar(); }
  virtual TgtStreamType GetType() const = 0;

  // Convenience forms built on the virtual ones.
  std::size_t Read(std::string& buffer, std::size_t count);
  std::size_t Read(TgtStream& outStream, std::size_t count);
  std::size_t Write(std::string_view buffer);
  std::size_t Write(std::uint8_t byte);
  // Reads up to count bytes from inStream and writes them here.
  std::size_t Write(TgtStream& inStream, std::size_t count);
  // Reads one line (without its end-of-line bytes) of at most count bytes.
  // Returns the number of bytes stored; -1 at the end of the data.
  long ReadLine(std::string& buffer, std::size_t count);
  // Copies everything inStream still delivers to this stream.
  std::size_t CopyFrom(TgtStream& inStream);
  // Everything the stream still delivers, in one string.
  std::string ReadAll();
};

using TgtStreamPtr = std::shared_ptr<TgtStream>;

// A stream over raw bytes (a file or memory), with a window: reading starts
// at FStart and, when limited, stops at FStart + FLength. Positions are
// absolute offsets into the underlying data.
class TgtBaseStream : public TgtStream {
 public:
  TgtBaseStream(std::int64_t start, std::int64_t length, bool limited)
      : FStart(start), FLength(length), FLimited(limited) {}

  TgtBaseStream* GetBaseStream() override { return this; }
  TgtStream* GetUndecodedStream() override { return this; }

  // A new stream over a window of the same underlying data.
  virtual std::shared_ptr<TgtBaseStream> MakeSubStream(std::int64_t start, std::int64_t length,
                                                       bool limited) = 0;
  std::int64_t GetStart() const { return FStart; }
  std::int64_t GetLength() const { return FLength; }
  bool IsLimited() const { return FLimited; }
  // Moves the window's start by delta bytes (and shortens a limited window).
  virtual void MoveStart(std::int64_t delta);
  // The absolute offset where reading ends: the window's end when limited,
  // otherwise the end of the underlying data.
  std::int64_t GetEnd();

 protected:
  std::int64_t FStart;
  std::int64_t FLength;
  bool FLimited;
};

using TgtBaseStreamPtr = std::shared_ptr<TgtBaseStream>;

}  // namespace rotulix::pdf
