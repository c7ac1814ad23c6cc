#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "pdf/bytes/Stream.h"

namespace rotulix::pdf {

enum class TgtFileMode { fmOpenRead, fmOpenReadWrite, fmCreate };

// An open operating-system file shared by every stream over it. Closed when
// the last stream lets go of it.
class TgtFileHandle {
 public:
  TgtFileHandle(const std::filesystem::path& path, TgtFileMode mode);
  ~TgtFileHandle();
  TgtFileHandle(const TgtFileHandle&) = delete;
  TgtFileHandle& operator=(const TgtFileHandle&) = delete;

  std::size_t ReadAt(std::int64_t offset, std::uint8_t* buffer, std::size_t count) const;
  void WriteAt(std::int64_t offset, const std::uint8_t* buffer, std::size_t count);
  std::int64_t Size() const { return FSize; }
  bool IsWritable() const { return FWritable; }
  const std::filesystem::path& Path() const { return FPath; }

 private:
  std::filesystem::path FPath;
  int FFd = -1;
  bool FWritable = false;
  std::int64_t FSize = 0;
};

// A byte stream over a file, read through a block buffer. Positions are
// absolute file offsets; the window (start, length, limited) works as for
// every base stream. Writes are buffered and reach the file on Flush, on a
// seek or read, on Close and when the stream is destroyed.
class TgtFileStream : public TgtBaseStream {
 public:
  using TgtStream::Read;
  using TgtStream::Write;

  TgtFileStream(const std::filesystem::path& path, TgtFileMode mode);
  TgtFileStream(std::shared_ptr<TgtFileHandle> file, std::int64_t start, std::int64_t length,
                bool limited);
  ~TgtFileStream() override;

  std::size_t Write(const std::uint8_t* buffer, std::size_t count) override;
  int LookChar() override {
    if (FPos >= FBufStart && FPos < FBufStart + FBufLen && FPos < FReadEnd)
      return FBuf[static_cast<std::size_t>(FPos - FBufStart)];
    return LookCharSlow();
  }
  int GetChar() override {
    const int c = LookChar();
    if (c >= 0) ++FPos;
    return c;
  }
  std::int64_t GetPosition() override { return FPos; }
  std::int64_t GetSize() override;
  void Reset() override { SetPosition(FStart); }
  void SetPosition(std::int64_t position,
                   TgtSeekOrigin origin = TgtSeekOrigin::soBeginning) override;
  std::size_t Read(std::uint8_t* buffer, std::size_t count) override;
  void Close() override;
  TgtStreamType GetType() const override { return TgtStreamType::stFile; }
  std::shared_ptr<TgtBaseStream> MakeSubStream(std::int64_t start, std::int64_t length,
                                               bool limited) override;

  void Flush();
  const std::shared_ptr<TgtFileHandle>& File() const { return FFile; }

 private:
  static constexpr std::size_t kBufferSize = 64 * 1024;
  static constexpr std::size_t kFirstBufferSize = 4 * 1024;

  int LookCharSlow();
  void UpdateReadEnd();

  std::shared_ptr<TgtFileHandle> FFile;
  std::vector<std::uint8_t> FBuf;
  std::size_t FBufSize = 0;  // size of the next fill
  std::int64_t FBufStart = 0;
  std::int64_t FBufLen = 0;
  std::int64_t FPos = 0;
  std::int64_t FReadEnd = 0;
  std::string FPending;  // buffered writes, to land at FPendingStart
  std::int64_t FPendingStart = 0;
};

}  // namespace rotulix::pdf
