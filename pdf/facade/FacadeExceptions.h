#pragma once

#include <stdexcept>
#include <string>

namespace rotulix::pdf {

// Base of the errors raised by the document facade and its operations.
class EPDFFacadeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class EFileNotFound : public EPDFFacadeError {
 public:
  EFileNotFound() : EPDFFacadeError("File Not Found") {}
};

class EFileOpenError : public EPDFFacadeError {
 public:
  EFileOpenError() : EPDFFacadeError("Could not create file") {}
  // With the file and the system's reason.
  explicit EFileOpenError(const std::string& reason)
      : EPDFFacadeError("Could not create file: " + reason) {}
};

class EUnsupportedImageError : public EPDFFacadeError {
 public:
  explicit EUnsupportedImageError(const std::string& detail)
      : EPDFFacadeError("Unsupported image: " + detail) {}
};

// A page list that names no page or a page the document lacks: "Invalid
// page range (%s)" or "Invalid page number (%d)".
class EInvalidPageError : public EPDFFacadeError {
 public:
  using EPDFFacadeError::EPDFFacadeError;
};

}  // namespace rotulix::pdf
