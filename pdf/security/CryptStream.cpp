#include "pdf/security/CryptStream.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <vector>

#include "pdf/bytes/PDExceptions.h"
#include "pdf/bytes/RandomBytes.h"
#include "pdf/security/AESCrypt.h"
#include "pdf/security/RC4.h"

namespace rotulix::pdf {

namespace {

constexpr std::size_t kChunk = 64 * 1024;

// Both AES kinds take the same path; the length of the key selects the cipher.
bool IsAES(TgtCryptAlgorithm algorithm) {
  return algorithm == TgtCryptAlgorithm::cryptAES || algorithm == TgtCryptAlgorithm::cryptAES256;
}

// Every piece of AES data starts with its own random vector.
std::string FreshVector() {
  // A new vector makes equal data under the same key encrypt differently each time.
  return RandomBytes(16);
}

// Data protected by the Identity crypt filter passes unchanged.
class TgtPlainDecode : public TgtDecode {
 public:
  // Does not test for null itself; MakeDecoder passes the source through Checked first.
  explicit TgtPlainDecode(TgtStreamPtr source) : FSource(std::move(source)) {}
  void Reset() override { FSource->Reset(); }
  std::size_t Decode(std::uint8_t* out, std::size_t count) override {
    return FSource->Read(out, count);
  }

 private:
  TgtStreamPtr FSource;
};

TgtStreamPtr Checked(TgtStreamPtr source) {
  // Used in the initializers so that a null source raises before anything reads from it.
  if (!source) throw ExInvalidStream();
  return source;
}

// RC4 is a stream cipher: every byte of the source maps to one byte out.
class TgtRC4Decode : public TgtDecode {
 public:
  TgtRC4Decode(TgtStreamPtr source, const std::string& key)
      : FSource(Checked(std::move(source))), FKey(key), FCipher(std::make_unique<TgtRC4>(key)) {}
  ~TgtRC4Decode() override { OPENSSL_cleanse(FKey.data(), FKey.size()); }

  void Reset() override {
    FSource->Reset();
    // The RC4 key stream moves on with each byte, so reading again from the start needs a cipher
    // in its initial state. This is why the key is kept.
    FCipher = std::make_unique<TgtRC4>(FKey);
  }
  std::size_t Decode(std::uint8_t* out, std::size_t count) override {
    const std::size_t got = FSource->Read(out, count);
    // Decrypts in place, and only the bytes actually read; at the end of the source got is 0.
    FCipher->Process(out, got);
    return got;
  }

 private:
  TgtStreamPtr FSource;
  std::string FKey;
  std::unique_ptr<TgtRC4> FCipher;
};

// AES needs the whole last block before it knows where the padding starts,
// so decrypted bytes pass through a small buffer.
class TgtAESDecode : public TgtDecode {
 public:
  TgtAESDecode(TgtStreamPtr source, const std::string& key)
      : FSource(Checked(std::move(source))), FDecrypter(key), FInput(kChunk) {}

  void Reset() override {
    FSource->Reset();
    FDecrypter.Reset();
    FReady.clear();
    FReadyPos = 0;
    FDone = false;
  }
  std::size_t Decode(std::uint8_t* out, std::size_t count) override {
    // Loops because one read may yield no plaintext: if the source first gives 32 bytes, they are
    // the vector and one block that is held back. Returning 0 then would look like the end of the
    // data.
    while (FReadyPos == FReady.size()) {
      if (FDone) return 0;
      FReady.clear();
      FReadyPos = 0;
      const std::size_t got = FSource->Read(FInput.data(), FInput.size());
      if (got == 0) {
        // May add nothing, when the data is empty or its last block is all padding; the loop then
        // sees FDone and returns 0.
        FDecrypter.Finish(FReady);
        FDone = true;
      } else {
        FDecrypter.Update(FInput.data(), got, FReady);
      }
    }
    // What does not fit waits for the next call. A first chunk of 65536 bytes gives 65504 of
    // plaintext, so reads of 4096 are served 15 times in full and then once with 4064.
    const std::size_t n = std::min(count, FReady.size() - FReadyPos);
    std::copy_n(FReady.data() + FReadyPos, n, out);
    FReadyPos += n;
    return n;
  }

 private:
  TgtStreamPtr FSource;
  TgtAESDecrypter FDecrypter;
  std::vector<std::uint8_t> FInput;
  std::string FReady;
  std::size_t FReadyPos = 0;
  bool FDone = false;
};

// Keeps its own copy of the key and builds a new cipher for each write, so no cipher state passes
// from one write to the next.
class TgtCryptEncode : public TgtEncode {
 public:
  TgtCryptEncode(TgtStreamPtr source, const std::string& key, TgtCryptAlgorithm algorithm)
      : FSource(Checked(std::move(source))), FKey(key), FAlgorithm(algorithm) {
    if (FAlgorithm == TgtCryptAlgorithm::cryptRC4) {
      TgtRC4 check(FKey);  // raises ExInvalidKeyLen now rather than at the first write
    }
  }
  ~TgtCryptEncode() override { OPENSSL_cleanse(FKey.data(), FKey.size()); }

  // Encrypts the whole content of the source, from its start.
  std::size_t Write(TgtStream& outStream, std::size_t) override {
    FSource->Reset();
    std::vector<std::uint8_t> input(kChunk);
    std::size_t written = 0;
    std::string out;
    auto flush = [&]() {
      // Counts what the target reports as written. Clearing out after each chunk keeps memory near
      // one chunk, however large the source is.
      written += outStream.Write(reinterpret_cast<const std::uint8_t*>(out.data()), out.size());
      out.clear();
    };
    if (IsAES(FAlgorithm)) {
      // One encrypter serves the whole source, so there is one vector at the front and one padding
      // at the end.
      TgtAESEncrypter encrypter(FKey, FreshVector());
      while (const std::size_t got = FSource->Read(input.data(), input.size())) {
        encrypter.Update(input.data(), got, out);
        flush();
      }
      // Needed for an empty source too, which still becomes 32 bytes: the vector and a padding
      // block.
      encrypter.Finish(out);
      flush();
    } else if (FAlgorithm == TgtCryptAlgorithm::cryptNone) {
      while (const std::size_t got = FSource->Read(input.data(), input.size())) {
        written += outStream.Write(input.data(), got);
      }
    } else {
      // Shared by all chunks, because the key stream must continue across their borders.
      TgtRC4 cipher(FKey);
      while (const std::size_t got = FSource->Read(input.data(), input.size())) {
        cipher.Process(input.data(), got);
        written += outStream.Write(input.data(), got);
      }
    }
    return written;
  }
  // Encrypts buffer as one complete piece of data and writes it to the source.
  std::size_t Write(const std::uint8_t* buffer, std::size_t count) override {
    const std::string_view data(reinterpret_cast<const char*>(buffer), count);
    // Each call stands alone: AES gets a new vector and padding, and RC4 starts its key stream
    // again. Data meant to be decrypted as one piece must therefore come in one call.
    const std::string out = IsAES(FAlgorithm) ? AESEncrypt(FKey, FreshVector(), data)
                            : FAlgorithm == TgtCryptAlgorithm::cryptNone ? std::string(data)
                                                                         : RC4(FKey, data);
    return FSource->Write(reinterpret_cast<const std::uint8_t*>(out.data()), out.size());
  }

 private:
  TgtStreamPtr FSource;
  std::string FKey;
  TgtCryptAlgorithm FAlgorithm;
};

std::unique_ptr<TgtDecode> MakeDecoder(const TgtStreamPtr& source, const std::string& key,
                                       TgtCryptAlgorithm algorithm) {
  if (IsAES(algorithm)) return std::make_unique<TgtAESDecode>(source, key);
  if (algorithm == TgtCryptAlgorithm::cryptNone)
    return std::make_unique<TgtPlainDecode>(Checked(source));
  // Whatever is neither AES nor cryptNone is treated as RC4, as in the encoder.
  return std::make_unique<TgtRC4Decode>(source, key);
}

}  // namespace

// source is copied into each argument, not moved, because the evaluation order is unspecified and
// a move could leave another argument with null. A wrong AES key length is raised here too, when
// the decoder is built.
TgtCryptStream::TgtCryptStream(TgtStreamPtr source, const std::string& objectKey,
                               TgtCryptAlgorithm algorithm)
    : TgtFilterStream(source, MakeDecoder(source, objectKey, algorithm),
                      std::make_unique<TgtCryptEncode>(source, objectKey, algorithm)) {}

}  // namespace rotulix::pdf
