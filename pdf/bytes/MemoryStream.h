#pragma once

#include <memory>
#include <string>

#include "pdf/bytes/Stream.h"

namespace rotulix::pdf {

// A byte stream over bytes held in memory. Sub-streams share the same bytes.
// Writing stores at the current position and grows the data as needed.
class TgtMemoryStream : public TgtBaseStream {
 public:
  using TgtStream::Read;
  using TgtStream::Write;

  // An empty, writable stream.
  TgtMemoryStream();
  explicit TgtMemoryStream(std::string data);
  TgtMemoryStream(std::shared_ptr<std::string> data, std::int64_t start, std::int64_t length,
                  bool limited);

  std::size_t Write(const std::uint8_t* buffer, std::size_t count) override;
  int LookChar() override;
  int GetChar() override;
  std::int64_t GetPosition() override { return FPos; }
  std::int64_t GetSize() override { return static_cast<std::int64_t>(FData->size()); }
  void Reset() override { FPos = FStart; }
  void SetPosition(std::int64_t position,
                   TgtSeekOrigin origin = TgtSeekOrigin::soBeginning) override;
  std::size_t Read(std::uint8_t* buffer, std::size_t count) override;
  void Close() override { FPos = FStart; }
  TgtStreamType GetType() const override { return TgtStreamType::stMemory; }
  std::shared_ptr<TgtBaseStream> MakeSubStream(std::int64_t start, std::int64_t length,
                                               bool limited) override;

  // The whole underlying data (not only the window).
  const std::string& Data() const { return *FData; }
  std::string& MutableData() { return *FData; }
  std::shared_ptr<std::string> SharedData() const { return FData; }

 private:
  std::int64_t End() const;

  std::shared_ptr<std::string> FData;
  std::int64_t FPos;
};

}  // namespace rotulix::pdf
