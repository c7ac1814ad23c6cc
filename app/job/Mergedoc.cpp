#include "app/job/Mergedoc.h"

#include "pdf/facade/PDFDocument.h"

namespace rotulix::app {

void Mergedoc(pdf::TgtPDFDocument& documento, const std::vector<std::string>& arquivos,
              const std::filesystem::path& arquivo, const std::string& senha) {
  if (!senha.empty()) {
    // Each source opens in a document of its own: the first request of a
    // load gets the password, a second one gives up.
    documento.OnPassword = [senha](pdf::TgtPDFDocument&, std::string& password, bool& cont, int) {
      if (password == senha) {
        cont = false;
      } else {
        password = senha;
      }
    };
  }
  documento.MergeDocs(std::vector<std::filesystem::path>(arquivos.begin(), arquivos.end()));
  documento.SetShowSetupDialog(false);
  // The caller renames the written file into place and opens it then.
  documento.SetOpenAfterSave(false);
  documento.SaveToFile(arquivo, false, false);
}

}  // namespace rotulix::app
