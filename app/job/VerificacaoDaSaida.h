#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace rotulix::app {

class TLayoutDaEtiqueta;

// A copy as the job wrote it into an output file.
struct TCopiaGravada {
  int primeiraPagina = 1;
  int paginas = 1;
  std::string quem;      // how messages name it ("aluno RM - Nome")
  std::string etiqueta;  // the data of its label's stream, as drawn
  std::size_t linhas = 0;
};

// Raised when a copy read back from the output is not what the job drew;
// nothing is written then.
class ESaidaIncorreta : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads arquivo back (senha opens a protected one) and checks every copy
// in it, from the objects written (not a rendering): page 1 ends with the
// label's own stream, drawn after the page's content with nothing of that
// content left open (no saved state, text object or marked-content
// section), its white boxes and lines inside the label's band; every page
// of the copy paints the logo where layout puts it, after its content.
// Raises ESaidaIncorreta naming the copy and what is wrong.
void VerificaSaida(const std::filesystem::path& arquivo, const std::string& senha,
                   const std::vector<TCopiaGravada>& copias, const TLayoutDaEtiqueta& layout);

}  // namespace rotulix::app
