#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "pdf/bytes/Stream.h"
#include "pdf/filters/Decode.h"
#include "pdf/filters/Encode.h"

namespace rotulix::pdf {

class TgtStreamPredictor;

// A byte stream that decodes its source through one decoder (and, for Flate
// and LZW, an optional predictor), and encodes through one encoder.
//
// Decoded bytes are produced in blocks into an output buffer; GetChar and
// LookChar read that buffer inline, and a bulk Read of a large block lets the
// decoder write straight into the caller's memory. Only one block of decoded
// data is ever held, never the whole stream.
//
// Position, base stream, undecoded stream and Close belong to the source, so
// the bottom of a chain is the raw window of the file. SetPosition is ignored;
// Reset restarts the whole chain from its first raw byte.
class TgtFilterStream : public TgtStream {
 public:
  using TgtStream::Read;
  using TgtStream::Write;

  static constexpr std::size_t kBlockSize = 64 * 1024;

  // Raises ExInvalidStream when source or decoder is missing.
  TgtFilterStream(TgtStreamPtr source, std::unique_ptr<TgtDecode> decoder,
                  std::unique_ptr<TgtEncode> encoder = nullptr);
  ~TgtFilterStream() override;

  int GetChar() final {
    if (FCur < FLimit) return *FCur++;
    return Fill() ? *FCur++ : -1;
  }
  int LookChar() final {
    if (FCur < FLimit) return *FCur;
    return Fill() ? *FCur : -1;
  }
  std::size_t Read(std::uint8_t* buffer, std::size_t count) final;
  // The next byte as the decoder delivers it, before the predictor.
  int ReadRawChar() override;
  void Reset() override;
  void SetPosition(std::int64_t, TgtSeekOrigin = TgtSeekOrigin::soBeginning) override {}

  std::int64_t GetPosition() override { return FStream->GetPosition(); }
  TgtBaseStream* GetBaseStream() override { return FStream->GetBaseStream(); }
  TgtStream* GetUndecodedStream() override { return FStream->GetUndecodedStream(); }
  void Close() override { FStream->Close(); }
  TgtStreamType GetType() const override { return TgtStreamType::stFilter; }

  // Encodes buffer and writes the result to the source (0 without encoder).
  std::size_t Write(const std::uint8_t* buffer, std::size_t count) override;
  // Encodes the whole content of the source into outStream (0 without
  // encoder).
  std::size_t WriteEncoded(TgtStream& outStream, std::size_t count);

  const TgtStreamPtr& GetSource() const { return FStream; }
  TgtEncode* GetEncoder() const { return FEncoder.get(); }
  // True when a predictor is in use (it was asked for and its parameters are
  // usable).
  bool HasPredictor() const { return FPredictor != nullptr; }

 protected:
  // Puts a predictor between the decoder and the output. Predictor 1, or
  // parameters that cannot describe a row, leave the data unpredicted.
  void SetPredictor(int predictor, int columns, int colors, int bits);

  TgtStreamPtr FStream;
  std::unique_ptr<TgtDecode> FDecoder;
  std::unique_ptr<TgtStreamPredictor> FPredictor;
  std::unique_ptr<TgtEncode> FEncoder;

 private:
  TgtDecode& Stage();
  void Start();
  // Decodes the next block into the output buffer; false at the end.
  bool Fill();

  std::vector<std::uint8_t> FBuf;
  // The decoded bytes not yet delivered: [FCur, FLimit) inside FBuf.
  const std::uint8_t* FCur = nullptr;
  const std::uint8_t* FLimit = nullptr;
  bool FStarted = false;
  bool FAtEnd = false;
};

}  // namespace rotulix::pdf
