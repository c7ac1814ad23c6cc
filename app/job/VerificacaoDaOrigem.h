#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace rotulix::app {

// What opening the source PDF told before any copy is made.
enum class TEstadoDaOrigem {
  Pronta,       // opens, and has pages
  PedeSenha,    // protected: a password is needed
  SenhaErrada,  // protected, and the password given opens it neither as user nor as owner
};

struct TOrigemVerificada {
  TEstadoDaOrigem estado = TEstadoDaOrigem::Pronta;
  int paginas = 0;
  // What reading a damaged file had to mend (ReparosDaOrigem), when it is
  // Pronta; empty when it reads clean.
  std::vector<std::string> reparos;
};

// Opens the source the way the job will. A file that cannot be read, is
// not a PDF, is damaged beyond repair, is protected in a way this program
// cannot open, or has no pages raises EErroExplicado naming the file.
TOrigemVerificada VerificaOrigem(const std::filesystem::path& arquivo, const std::string& senha);

// Makes sure the output can be written where it was asked for: a test file
// is created beside it and removed. Raises EErroExplicado naming the folder.
void VerificaSaidaGravavel(const std::filesystem::path& arquivoSaida);

// The steps still missing before a job can start, as the window numbers
// them; empty when nothing is missing.
std::string PassosFaltando(const std::string& pdfOrigem, const std::string& turma,
                           const std::string& disciplina, std::size_t selecionados);

}  // namespace rotulix::app
