/*
 * Opens input files and creates output files as streams, turning ExFileError into an exception
 * that tells the caller which of the two failed.
 */
#include "pdf/core/PdfFiles.h"

#include "pdf/bytes/PDExceptions.h"

namespace rotulix::pdf {

std::shared_ptr<TgtFileStream> OpenPdfFile(const std::filesystem::path& fileName) {
  std::error_code error;
  // With an error_code, a failed lookup returns false instead of throwing, so it counts as not
  // found, as a directory does.
  if (!std::filesystem::is_regular_file(fileName, error)) throw ExFileNotFound();
  try {
    return std::make_shared<TgtFileStream>(fileName, TgtFileMode::fmOpenRead);
  } catch (const ExFileError&) {
    throw ExFileOpenError();
  }
}

std::unique_ptr<TgtFileStream> CreatePdfFile(const std::filesystem::path& fileName) {
  if (fileName.empty()) throw ExInvalidFileName();
  try {
    return std::make_unique<TgtFileStream>(fileName, TgtFileMode::fmCreate);
  } catch (const ExFileError& e) {
    throw ExFileCreateError(e.what());
  }
}

}  // namespace rotulix::pdf
