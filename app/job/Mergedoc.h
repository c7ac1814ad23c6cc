#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace rotulix::pdf {
class TgtPDFDocument;
}

namespace rotulix::app {

// Merges the files in list order into documento and saves the result to
// arquivo (a full save). senha answers the password request of a protected
// file that the empty password does not open.
void Mergedoc(pdf::TgtPDFDocument& documento, const std::vector<std::string>& arquivos,
              const std::filesystem::path& arquivo, const std::string& senha = {});

}  // namespace rotulix::app
