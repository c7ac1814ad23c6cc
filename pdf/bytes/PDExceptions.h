#pragma once

#include <cstdint>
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

// A stream that has to be decoded whole in memory (an object stream, a
// cross-reference stream) decodes to more than the configured limit.
class ExStreamTooLarge : public ExPDFError {
 public:
  explicit ExStreamTooLarge(std::uint64_t limit)
      : ExPDFError("Stream too large: it decodes to more than " +
                   std::to_string(limit / (1024 * 1024)) + " MiB") {}
};

// Raised when a file cannot be opened or written by a byte stream.
class ExFileError : public ExPDFError {
 public:
  using ExPDFError::ExPDFError;
};

#define ROTULIX_PDF_ERROR(Name, Text)                                                    \
  class Name : public ExPDFError {                                                       \
   public:                                                                               \
    Name() : ExPDFError(Text) {}                                                         \
    explicit Name(const std::string& detail) : ExPDFError(std::string(Text) + detail) {} \
  };

ROTULIX_PDF_ERROR(ExInvalidPDFFile, "Invalid PDF Document")
ROTULIX_PDF_ERROR(ExFileNotFound, "File Not Found")
ROTULIX_PDF_ERROR(ExFileOpenError, "File Open error")
ROTULIX_PDF_ERROR(ExImproperCrossRefTableOrStream, "Improper Cross reference Table or Stream")
ROTULIX_PDF_ERROR(ExBadRootObj, "Catalog not found")
ROTULIX_PDF_ERROR(ExNoPageTreeObj, "No Page Entry in Catalog")
ROTULIX_PDF_ERROR(ExInvalidPassword, "Invalid password")
ROTULIX_PDF_ERROR(ExPasswordRequired, "Encrypted PDF: Password required for loading")
// A password was given and opens neither as user nor as owner.
ROTULIX_PDF_ERROR(ExWrongPassword, "Encrypted PDF: wrong password")
ROTULIX_PDF_ERROR(ExInvalidFileName, "Invalid file name")
ROTULIX_PDF_ERROR(ExFileCreateError, "File create error: ")
ROTULIX_PDF_ERROR(ExBadPage, "Bad Page object")
// A document without a single page where one is needed: nothing is
// stamped, labelled or written.
ROTULIX_PDF_ERROR(ExNoPages, "the PDF has no pages")
// An object whose arrays and dictionaries nest deeper than the reader
// follows: it is refused rather than read (and written) cut short.
ROTULIX_PDF_ERROR(ExNestedTooDeep, "objects nested deeper than 256 levels: ")
// A page asked for by number that the document does not have, or cannot draw on.
ROTULIX_PDF_ERROR(ExNoSuchPage, "No such page: ")
// A font that cannot be embedded (its subset cannot be made, or one
// document needs more glyphs of it than two-byte codes hold).
ROTULIX_PDF_ERROR(ExFontEmbedding, "Font cannot be embedded: ")
// A save stopped because its caller asked it to (TgtPDSaveOptions::
// CancelRequested); what it had written is no file to keep.
ROTULIX_PDF_ERROR(ExSaveCancelled, "Save cancelled")
ROTULIX_PDF_ERROR(ExInvalidKeyLen, "RC4: Invalid key length")
// An encryption dictionary this library cannot honour; the detail names what
// was found ("/V 3", "/Filter /Bogus", ...).
ROTULIX_PDF_ERROR(ExUnsupportedEncryption, "Unsupported encryption: ")
// An encryption dictionary without the password entries it needs; the
// detail names the entry.
ROTULIX_PDF_ERROR(ExMissingEncryptionKeys, "Encrypted PDF: missing or damaged password entry ")

#undef ROTULIX_PDF_ERROR

}  // namespace rotulix::pdf
