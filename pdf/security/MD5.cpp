/*
 * Computes MD5 digests through OpenSSL, either in one call or piece by piece through a context
 * that TgtMD5 owns. A context is started as soon as it is built and again after each Final, so
 * Update may follow at any time. A failing OpenSSL call ends in a std::runtime_error.
 */
#include "pdf/security/MD5.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace rotulix::pdf {

namespace {

[[noreturn]] void DigestFailure() { throw std::runtime_error("MD5 digest failed"); }

}  // namespace

std::string MD5(std::string_view data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // The length check backs the promise of exactly 16 bytes; the buffer is larger because it is
  // sized for OpenSSL's longest digest.
  if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr) != 1 ||
      length != 16) {
    DigestFailure();
  }
  return std::string(reinterpret_cast<const char*>(digest), length);
}

// Owns the OpenSSL digest context, so that the header stays free of OpenSSL.
struct TgtMD5::Context {
  Context() : ctx(EVP_MD_CTX_new()) {
    if (!ctx) DigestFailure();
    Start();
  }
  ~Context() { EVP_MD_CTX_free(ctx); }
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;
  void Start() {
    if (EVP_DigestInit_ex(ctx, EVP_md5(), nullptr) != 1) DigestFailure();
  }

  EVP_MD_CTX* ctx;
};

TgtMD5::TgtMD5() : FContext(std::make_unique<Context>()) {}

// Defined here, where Context is complete, because unique_ptr needs the full type to delete it.
TgtMD5::~TgtMD5() = default;

void TgtMD5::Update(std::string_view data) {
  if (EVP_DigestUpdate(FContext->ctx, data.data(), data.size()) != 1) DigestFailure();
}

std::string TgtMD5::Final() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(FContext->ctx, digest, &length) != 1 || length != 16) DigestFailure();
  // A finished context takes no more data until it is initialised again.
  FContext->Start();
  return std::string(reinterpret_cast<const char*>(digest), length);
}

}  // namespace rotulix::pdf
