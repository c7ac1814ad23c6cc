/*
 * Reads and writes files through streams that share one open handle. The handle works at explicit
 * offsets, so a stream's position is its own and moving it does not disturb the others. A stream
 * keeps a read buffer and a run of pending writes; pending bytes are flushed before it reads from
 * the file, and the readable end is worked out again after a flush because the file may have
 * grown.
 */
#include "pdf/bytes/FileStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "pdf/bytes/PDExceptions.h"

namespace rotulix::pdf {

TgtFileHandle::TgtFileHandle(const std::filesystem::path& path, TgtFileMode mode) : FPath(path) {
  int flags = O_CLOEXEC;
  switch (mode) {
    case TgtFileMode::fmOpenRead: flags |= O_RDONLY; break;
    case TgtFileMode::fmOpenReadWrite: flags |= O_RDWR; break;
    // An existing file is emptied here.
    case TgtFileMode::fmCreate: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
  }
  FFd = ::open(path.c_str(), flags, 0644);
  if (FFd < 0) {
    throw ExFileError("Cannot open file \"" + path.string() + "\": " + std::strerror(errno));
  }
  struct stat st {};
  // A directory can be opened for reading, so it has to be refused here. The descriptor is closed
  // by hand because the destructor does not run when the constructor throws.
  if (::fstat(FFd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(FFd);
    throw ExFileError("Cannot open file \"" + path.string() + "\": not a regular file");
  }
  FSize = st.st_size;
  FWritable = mode != TgtFileMode::fmOpenRead;
}

TgtFileHandle::~TgtFileHandle() {
  if (FFd >= 0) ::close(FFd);
}

// Repeats short reads until count is reached. A result below count means the end of the file or a
// read error.
std::size_t TgtFileHandle::ReadAt(std::int64_t offset, std::uint8_t* buffer,
                                  std::size_t count) const {
  std::size_t done = 0;
  while (done < count) {
    const ssize_t got = ::pread(FFd, buffer + done, count - done, offset + done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

void TgtFileHandle::WriteAt(std::int64_t offset, const std::uint8_t* buffer, std::size_t count) {
  if (!FWritable) throw ExFileError("File \"" + FPath.string() + "\" is open for reading only");
  std::size_t done = 0;
  while (done < count) {
    const ssize_t put = ::pwrite(FFd, buffer + done, count - done, offset + done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      throw ExFileError("Cannot write file \"" + FPath.string() + "\": " + std::strerror(errno));
    }
    done += static_cast<std::size_t>(put);
  }
  // Overwriting inside the file leaves the size alone; only a write past the end raises it.
  FSize = std::max<std::int64_t>(FSize, offset + static_cast<std::int64_t>(count));
}

TgtFileStream::TgtFileStream(const std::filesystem::path& path, TgtFileMode mode)
    : TgtFileStream(std::make_shared<TgtFileHandle>(path, mode), 0, 0, false) {}

TgtFileStream::TgtFileStream(std::shared_ptr<TgtFileHandle> file, std::int64_t start,
                             std::int64_t length, bool limited)
    : TgtBaseStream(std::max<std::int64_t>(0, start), std::max<std::int64_t>(0, length), limited),
      FFile(std::move(file)),
      FPos(FStart) {
  UpdateReadEnd();
}

TgtFileStream::~TgtFileStream() {
  try {
    Flush();
  } catch (...) {
    // A destructor cannot report; callers that care call Flush or Close.
  }
}

// A window may promise more than the file holds: start 200 and length 900 in a file of 1000 bytes
// end at 1000, not 1100.
void TgtFileStream::UpdateReadEnd() {
  const std::int64_t size = FFile->Size();
  FReadEnd = FLimited ? std::min(size, FStart + FLength) : size;
}

// Gives the size of the whole file, not of the window, counting writes still pending: 20 bytes
// waiting at 90 in a file of 100 make 110.
std::int64_t TgtFileStream::GetSize() {
  return std::max(FFile->Size(), FPendingStart + static_cast<std::int64_t>(FPending.size()));
}

// Reached when FPos is outside the buffer. It refills from FPos without moving it; GetChar does
// the advancing.
int TgtFileStream::LookCharSlow() {
  Flush();
  if (FPos < FStart || FPos >= FReadEnd) return -1;
  // The buffer grows from small to large: most streams over a file are
  // small windows (one object, one stream) and many are alive at once.
  FBufSize = FBufSize == 0 ? kFirstBufferSize : std::min(FBufSize * 2, kBufferSize);
  const auto want = static_cast<std::size_t>(
      std::min<std::int64_t>(static_cast<std::int64_t>(FBufSize), FReadEnd - FPos));
  FBuf.resize(want);
  FBufStart = FPos;
  FBufLen = static_cast<std::int64_t>(FFile->ReadAt(FPos, FBuf.data(), want));
  if (FBufLen <= 0) return -1;
  return FBuf[0];
}

std::size_t TgtFileStream::Read(std::uint8_t* buffer, std::size_t count) {
  Flush();
  std::size_t done = 0;
  // Each turn takes what the buffer holds, reads a large remainder directly, or refills the buffer
  // for a small one and goes round again. With 30 bytes buffered, a request for 100 copies 30,
  // refills, then copies 70.
  while (done < count && FPos >= FStart && FPos < FReadEnd) {
    const auto avail = static_cast<std::size_t>(FReadEnd - FPos);
    const std::size_t want = std::min(count - done, avail);
    if (FPos >= FBufStart && FPos < FBufStart + FBufLen) {
      const auto offset = static_cast<std::size_t>(FPos - FBufStart);
      const std::size_t n = std::min(want, static_cast<std::size_t>(FBufLen) - offset);
      std::memcpy(buffer + done, FBuf.data() + offset, n);
      done += n;
      FPos += static_cast<std::int64_t>(n);
    } else if (want >= kFirstBufferSize) {
      // Block reads go straight into the caller's memory.
      const std::size_t n = FFile->ReadAt(FPos, buffer + done, want);
      if (n == 0) break;
      done += n;
      FPos += static_cast<std::int64_t>(n);
    } else if (LookCharSlow() < 0) {
      break;
    }
  }
  return done;
}

std::size_t TgtFileStream::Write(const std::uint8_t* buffer, std::size_t count) {
  if (count == 0) return 0;
  if (!FFile->IsWritable()) {
    throw ExFileError("File \"" + FFile->Path().string() + "\" is open for reading only");
  }
  // Writes that follow on from each other are gathered into one run: 20 bytes pending at 500
  // accept more at 520, while a write anywhere else flushes them first.
  if (FPending.empty()) {
    FPendingStart = FPos;
  } else if (FPendingStart + static_cast<std::int64_t>(FPending.size()) != FPos) {
    Flush();
    FPendingStart = FPos;
  }
  FPending.append(reinterpret_cast<const char*>(buffer), count);
  FPos += static_cast<std::int64_t>(count);
  FBufLen = 0;  // the read buffer may now be stale
  if (FPending.size() >= kBufferSize) Flush();
  return count;
}

void TgtFileStream::Flush() {
  if (FPending.empty()) return;
  std::string pending;
  // Emptied before the write, so if WriteAt throws, a later Flush or the destructor does not try
  // the same bytes again.
  pending.swap(FPending);
  FFile->WriteAt(FPendingStart, reinterpret_cast<const std::uint8_t*>(pending.data()),
                 pending.size());
  UpdateReadEnd();
}

// Pending writes stay buffered, as they carry their own offset. The position is held at 0 or above
// but not inside the window; outside it, reads deliver nothing.
void TgtFileStream::SetPosition(std::int64_t position, TgtSeekOrigin origin) {
  switch (origin) {
    case TgtSeekOrigin::soBeginning: FPos = position; break;
    case TgtSeekOrigin::soCurrent: FPos += position; break;
    case TgtSeekOrigin::soEnd: FPos = GetSize() + position; break;
  }
  FPos = std::max<std::int64_t>(FPos, 0);
}

// The file itself stays open until the last owner of the handle is gone.
void TgtFileStream::Close() {
  Flush();
  FPos = FStart;
}

std::shared_ptr<TgtBaseStream> TgtFileStream::MakeSubStream(std::int64_t start,
                                                            std::int64_t length, bool limited) {
  // The new stream sees only what is in the file, and takes its readable end from the file's size
  // when it is made. start counts from the beginning of the file, not of this window.
  Flush();
  return std::make_shared<TgtFileStream>(FFile, start, length, limited);
}

}  // namespace rotulix::pdf
