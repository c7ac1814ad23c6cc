#pragma once

#include <filesystem>
#include <memory>

#include "pdf/bytes/FileStream.h"

namespace rotulix::pdf {

// Opens a PDF file for reading: ExFileNotFound when there is no such file,
// ExFileOpenError when it cannot be opened.
std::shared_ptr<TgtFileStream> OpenPdfFile(const std::filesystem::path& fileName);

// Creates (or replaces) an output file: ExInvalidFileName for no name,
// ExFileCreateError with the system's reason when it cannot be created.
std::unique_ptr<TgtFileStream> CreatePdfFile(const std::filesystem::path& fileName);

}  // namespace rotulix::pdf
