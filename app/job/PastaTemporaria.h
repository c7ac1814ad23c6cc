#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace rotulix::app {

// A private folder made for one run under the user's temporary folder
// (mode 0700), named "rotulix-PID-XXXXXX". It hands out file names for the
// run's copies and, when it goes, deletes exactly the files it handed out
// and then the folder if it is empty. Made, it first removes the folders
// of that name whose process is gone (runs killed before their clean-up);
// nothing else is ever deleted.
class TPastaTemporaria {
 public:
  TPastaTemporaria();
  ~TPastaTemporaria();
  TPastaTemporaria(const TPastaTemporaria&) = delete;
  TPastaTemporaria& operator=(const TPastaTemporaria&) = delete;

  const std::filesystem::path& Caminho() const { return FCaminho; }

  // A new file name in the folder made from nome ("12345" gives
  // "12345.pdf"): characters other than letters, digits, '-' and '_'
  // become '_', and a name already handed out gets "_2", "_3", ... so two
  // rows never share a file.
  std::filesystem::path NovoArquivo(const std::string& nome, const std::string& extensao = ".pdf");

  // Removes the folders of this kind left by runs killed before their
  // clean-up (their process is gone); every run calls it.
  static void RemoveSobras();

  // Deletes the files handed out and the folder (when empty).
  void Limpa() noexcept;

 private:
  std::filesystem::path FCaminho;
  std::set<std::string> FNomes;
};

}  // namespace rotulix::app
