/*
 * Runs AES-CBC through OpenSSL, for whole messages and piece by piece. The decrypter collects the
 * vector from the first 16 bytes, decrypts whole blocks as they arrive and holds the newest one
 * back, because only Finish can tell whether it ends in padding. The encrypter writes its vector
 * ahead of the first output and leaves partial blocks and padding to OpenSSL. The whole-message
 * functions drive these two classes, while the block functions use a context directly with padding
 * off. The key length alone chooses between AES-128 and AES-256.
 */
#include "pdf/security/AESCrypt.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <stdexcept>

namespace rotulix::pdf {

namespace {

constexpr std::size_t kBlock = 16;

[[noreturn]] void CipherFailure() { throw std::runtime_error("AES cipher failed"); }

// AES-128 for 16-byte keys, AES-256 for 32-byte keys.
const EVP_CIPHER* CbcCipher(std::string_view key) {
  if (key.size() == 16) return EVP_aes_128_cbc();
  if (key.size() == 32) return EVP_aes_256_cbc();
  throw std::invalid_argument("AES needs a 16- or 32-byte key");
}

void CheckKey(std::string_view key) {
  // Called only for the exception it throws on a wrong length.
  CbcCipher(key);
}

const unsigned char* Bytes(std::string_view s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

// Runs whole input through EVP_CipherUpdate and appends the result to out.
void Run(EVP_CIPHER_CTX* ctx, const std::uint8_t* data, std::size_t count, std::string& out) {
  if (count == 0) return;
  const std::size_t start = out.size();
  // EVP_CipherUpdate may write almost a block more than it is given, when it still holds bytes
  // from an earlier call. The surplus room is trimmed once the real count is known.
  out.resize(start + count + kBlock);
  std::size_t done = 0;
  std::size_t written = 0;
  // EVP takes int lengths; feed large inputs in slices.
  constexpr std::size_t kSlice = 1u << 30;
  while (done < count) {
    const std::size_t n = std::min(kSlice, count - done);
    int got = 0;
    if (EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()) + start + written, &got,
                         data + done, static_cast<int>(n)) != 1) {
      CipherFailure();
    }
    done += n;
    written += static_cast<std::size_t>(got);
  }
  out.resize(start + written);
}

}  // namespace

// Owns one OpenSSL cipher context.
struct CipherContext {
  CipherContext() : ctx(EVP_CIPHER_CTX_new()) {
    if (!ctx) CipherFailure();
  }
  ~CipherContext() { EVP_CIPHER_CTX_free(ctx); }
  // The destructor frees ctx, so a copy would free it twice.
  CipherContext(const CipherContext&) = delete;
  CipherContext& operator=(const CipherContext&) = delete;

  EVP_CIPHER_CTX* ctx;
};

struct TgtAESDecrypter::Context : CipherContext {};
struct TgtAESEncrypter::Context : CipherContext {};

TgtAESDecrypter::TgtAESDecrypter(std::string_view key)
    : FContext(std::make_unique<Context>()), FKey(key) {
  // The cipher is not set up until the vector arrives, so this reports a bad key at construction
  // instead of in the first Update.
  CheckKey(key);
}

TgtAESDecrypter::~TgtAESDecrypter() { OPENSSL_cleanse(FKey.data(), FKey.size()); }

void TgtAESDecrypter::Reset() {
  // FHeld is plaintext and is wiped; FPending is only stored input. FKey stays, ready for the next
  // message.
  OPENSSL_cleanse(FHeld.data(), FHeld.size());
  FPending.clear();
  FHeld.clear();
  FHaveVector = false;
}

void TgtAESDecrypter::Update(const std::uint8_t* data, std::size_t count, std::string& out) {
  if (!FHaveVector) {
    // The vector may arrive in pieces. After 10 bytes and then 30, the second call takes 6 to
    // complete it and goes on with 24: one whole block and 8 pending bytes.
    const std::size_t take = std::min(count, kBlock - FPending.size());
    FPending.append(reinterpret_cast<const char*>(data), take);
    data += take;
    count -= take;
    if (FPending.size() < kBlock) return;
    if (EVP_CipherInit_ex(FContext->ctx, CbcCipher(FKey), nullptr, Bytes(FKey), Bytes(FPending),
                          0) != 1) {
      CipherFailure();
    }
    // With OpenSSL's own padding on, damaged padding would be an error; Finish strips it by hand
    // and tolerates damage.
    EVP_CIPHER_CTX_set_padding(FContext->ctx, 0);
    FHaveVector = true;
    FPending.clear();
  }
  if (count == 0) return;
  // Decrypt only whole blocks; keep the remainder for the next call.
  std::string input;
  input.reserve(FPending.size() + count);
  input.append(FPending).append(reinterpret_cast<const char*>(data), count);
  const std::size_t whole = input.size() / kBlock * kBlock;
  FPending.assign(input, whole, std::string::npos);
  if (whole == 0) return;
  // The block held so far comes before the new ones. With one held block and 32 new bytes, plain
  // has 48 bytes: 32 go out and the last 16 are held.
  std::string plain = std::move(FHeld);
  Run(FContext->ctx, Bytes(input), whole, plain);
  // Hold back the newest block: it may be the padded last one.
  FHeld.assign(plain, plain.size() - kBlock, kBlock);
  out.append(plain, 0, plain.size() - kBlock);
}

void TgtAESDecrypter::Finish(std::string& out) {
  // FHeld is empty when no whole block followed the vector; then nothing is appended.
  if (FHeld.size() == kBlock) {
    const auto pad = static_cast<unsigned char>(FHeld.back());
    std::size_t keep = kBlock;
    if (pad >= 1 && pad <= kBlock) {
      bool uniform = true;
      for (std::size_t i = kBlock - pad; i < kBlock; ++i) {
        uniform = uniform && static_cast<unsigned char>(FHeld[i]) == pad;
      }
      // Five trailing bytes of value 5 keep 11 bytes, and a block of sixteen 16s keeps none.
      // Otherwise the whole block is kept.
      if (uniform) keep = kBlock - pad;
    }
    out.append(FHeld, 0, keep);
  }
  Reset();
}

TgtAESEncrypter::TgtAESEncrypter(std::string_view key, std::string_view vector)
    : FContext(std::make_unique<Context>()), FVector(vector) {
  CheckKey(key);
  if (vector.size() != kBlock) throw std::invalid_argument("AES needs a 16-byte vector");
  // The context takes the key in here, so the encrypter keeps no copy of its own; only the vector
  // is stored, for output.
  if (EVP_CipherInit_ex(FContext->ctx, CbcCipher(key), nullptr, Bytes(key), Bytes(vector), 1) !=
      1) {
    CipherFailure();
  }
  EVP_CIPHER_CTX_set_padding(FContext->ctx, 1);  // PKCS#5: k bytes of value k
}

// Defined here because deleting the unique_ptr needs the complete Context type.
TgtAESEncrypter::~TgtAESEncrypter() = default;

void TgtAESEncrypter::Update(const std::uint8_t* data, std::size_t count, std::string& out) {
  if (!FVectorWritten) {
    out.append(FVector);
    FVectorWritten = true;
  }
  // Input short of a block stays in the context until later calls or Finish complete it.
  Run(FContext->ctx, data, count, out);
}

void TgtAESEncrypter::Finish(std::string& out) {
  // Covers a message without any Update: the result is still the vector and one block of padding,
  // 32 bytes.
  if (!FVectorWritten) {
    out.append(FVector);
    FVectorWritten = true;
  }
  const std::size_t start = out.size();
  out.resize(start + kBlock);
  int got = 0;
  // Padding is on, so this gives a full block: 5 leftover bytes get 11 of value 11, and none get
  // 16 of value 16. FVectorWritten stays true, so one encrypter serves one message.
  if (EVP_CipherFinal_ex(FContext->ctx, reinterpret_cast<unsigned char*>(out.data()) + start,
                         &got) != 1) {
    CipherFailure();
  }
  out.resize(start + static_cast<std::size_t>(got));
}

std::string AESEncryptBlock(std::string_view key, std::string_view block) {
  if (block.size() != kBlock) throw std::invalid_argument("AES works on 16-byte blocks");
  // XOR with a zero vector changes nothing, which leaves the bare block cipher.
  return AESCipherBlocks(key, std::string(kBlock, '\0'), block, true);
}

std::string AESCipherBlocks(std::string_view key, std::string_view vector, std::string_view data,
                            bool encrypt) {
  // Empty data passes and gives an empty result.
  if (vector.size() != kBlock || data.size() % kBlock != 0) {
    throw std::invalid_argument("AES works on whole 16-byte blocks");
  }
  CipherContext context;
  if (EVP_CipherInit_ex(context.ctx, CbcCipher(key), nullptr, Bytes(key), Bytes(vector),
                        encrypt ? 1 : 0) != 1) {
    CipherFailure();
  }
  EVP_CIPHER_CTX_set_padding(context.ctx, 0);
  std::string out;
  // No final call is needed: with padding off and whole blocks, the update returns everything.
  Run(context.ctx, Bytes(data), data.size(), out);
  return out;
}

std::string AESEncrypt(std::string_view key, std::string_view vector, std::string_view data) {
  TgtAESEncrypter encrypter(key, vector);
  std::string out;
  out.reserve(kBlock + data.size() + kBlock);
  encrypter.Update(Bytes(data), data.size(), out);
  encrypter.Finish(out);
  return out;
}

std::string AESDecrypt(std::string_view key, std::string_view stored) {
  TgtAESDecrypter decrypter(key);
  std::string out;
  out.reserve(stored.size());
  decrypter.Update(Bytes(stored), stored.size(), out);
  decrypter.Finish(out);
  return out;
}

}  // namespace rotulix::pdf
