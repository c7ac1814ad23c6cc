#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace rotulix::pdf {

// MD5 (RFC 1321) through OpenSSL's libcrypto. The digest is 16 raw bytes.
std::string MD5(std::string_view data);

// Incremental form, for digests over several pieces.
class TgtMD5 {
 public:
  TgtMD5();
  ~TgtMD5();
  TgtMD5(const TgtMD5&) = delete;
  TgtMD5& operator=(const TgtMD5&) = delete;

  void Update(std::string_view data);
  // The 16-byte digest; the object starts over afterwards.
  std::string Final();

 private:
  struct Context;
  std::unique_ptr<Context> FContext;
};

}  // namespace rotulix::pdf
