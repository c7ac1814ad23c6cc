#pragma once

#include <filesystem>
#include <stdexcept>

namespace rotulix::pdf {
class TgtPDDocument;
}

namespace rotulix::app {

// Raised before any copy is made when a page of the exam is damaged so
// that it would come out blank.
class EPaginaDanificada : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Raises EPaginaDanificada naming the first page of documento (loaded from
// arquivo) whose content cannot be read: "a página 1 de PROVA.pdf está
// danificada e sairia em branco".
void RecusaPaginasDanificadas(pdf::TgtPDDocument& documento, const std::filesystem::path& arquivo);

}  // namespace rotulix::app
