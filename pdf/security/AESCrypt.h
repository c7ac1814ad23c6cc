#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace rotulix::pdf {

// AES (FIPS-197) in CBC mode through OpenSSL's libcrypto, in the layout PDF
// uses for AESV2 and AESV3 data: a 16-byte initialization vector, then the
// cipher text of the data padded to whole blocks with k bytes of value k
// (PKCS#5).
//
// Keys must be 16 bytes (AES-128) or 32 bytes (AES-256); anything else
// raises std::invalid_argument (keys come from the key derivation, never
// from a file, so this is a program error).

// Decrypts piecewise, so that a large stream never has to be held whole.
// Damaged data never fails: a source of 16 bytes or fewer (no room for vector
// and one block) gives nothing, trailing bytes short of a whole block are
// dropped, and padding that does not read as 1 to 16 bytes of equal value is
// left in place.
class TgtAESDecrypter {
 public:
  explicit TgtAESDecrypter(std::string_view key);
  ~TgtAESDecrypter();
  TgtAESDecrypter(const TgtAESDecrypter&) = delete;
  TgtAESDecrypter& operator=(const TgtAESDecrypter&) = delete;

  // Feeds count bytes of the stored data; appends to out the plaintext that
  // is known not to be padding (the last block is held back).
  void Update(const std::uint8_t* data, std::size_t count, std::string& out);
  // Appends the held-back last block without its padding. The decrypter
  // starts over afterwards (a new vector is expected).
  void Finish(std::string& out);
  // Forgets everything fed so far; a new vector is expected.
  void Reset();

 private:

  struct Context;
  std::unique_ptr<Context> FContext;
  std::string FKey;
  std::string FPending;  // input not yet forming a whole block (or the vector)
  std::string FHeld;     // the last decrypted block
  bool FHaveVector = false;
};

// Encrypts piecewise: the vector is written first, then the cipher text, and
// Finish adds the padded last block.
class TgtAESEncrypter {
 public:
  TgtAESEncrypter(std::string_view key, std::string_view vector);
  ~TgtAESEncrypter();
  TgtAESEncrypter(const TgtAESEncrypter&) = delete;
  TgtAESEncrypter& operator=(const TgtAESEncrypter&) = delete;

  void Update(const std::uint8_t* data, std::size_t count, std::string& out);
  void Finish(std::string& out);

 private:
  struct Context;
  std::unique_ptr<Context> FContext;
  std::string FVector;
  bool FVectorWritten = false;
};

// One 16-byte block through the raw cipher (no chaining, no padding).
std::string AESEncryptBlock(std::string_view key, std::string_view block);
// Whole blocks in CBC mode without padding, either way; with a zero vector a
// single block is plain ECB. data must be a multiple of 16 bytes.
std::string AESCipherBlocks(std::string_view key, std::string_view vector, std::string_view data,
                            bool encrypt);
// Whole messages: vector ‖ cipher text, and back.
std::string AESEncrypt(std::string_view key, std::string_view vector, std::string_view data);
std::string AESDecrypt(std::string_view key, std::string_view stored);

}  // namespace rotulix::pdf
