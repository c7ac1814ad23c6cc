#pragma once

#include <stdexcept>
#include <string>

namespace rotulix::pdf {

// Base of every error raised by the PDF layers. The message is the text a
// user sees, so derived classes carry fixed, recognisable texts.
class ExPDFError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ExInvalidStream : public ExPDFError {
 public:
  ExInvalidStream() : ExPDFError("Invalid Stream") {}
};

class ExInvalidObject : public ExPDFError {
 public:
  ExInvalidObject() : ExPDFError("Invalid Object") {}
};

class ExOutofMemory : public ExPDFError {
 public:
  ExOutofMemory() : ExPDFError("Out of Memory") {}
};

class ExInvalidBuffer : public ExPDFError {
 public:
  ExInvalidBuffer() : ExPDFError("Invalid Buffer") {}
};

class ExCompressionError : public ExPDFError {
 public:
  explicit ExCompressionError(const std::string& libraryMessage)
      : ExPDFError("Compression error " + libraryMessage) {}
};

// Raised when a file cannot be opened or written by a byte stream.
class ExFileError : public ExPDFError {
 public:
  using ExPDFError::ExPDFError;
};

}  // namespace rotulix::pdf
