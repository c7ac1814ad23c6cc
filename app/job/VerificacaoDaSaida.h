#pragma once

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace rotulix::app {

class TDocumentosRetidos;

// What a job follows a read-back with. Either function may throw (a
// cancel) to end it.
struct TAcompanhamentoDaLeitura {
  // Before each copy is checked (the job's progress moves there).
  std::function<void()> antesDeCadaCopia;
  // Before each page: the first copy's pages read the whole exam.
  std::function<void()> antesDeCadaPagina;
  // Set: the document read is kept there rather than freed, however the
  // check ends.
  TDocumentosRetidos* retidos = nullptr;
};

// A copy as the job wrote it into an output file.
struct TCopiaGravada {
  int primeiraPagina = 1;
  int paginas = 1;
  std::string quem;      // how messages name it ("aluno RM - Nome")
  std::string etiqueta;  // the data of its label's stream, as drawn
  std::size_t linhas = 0;
  // For each page, the data of the stream that draws the logo on it.
  std::vector<std::string> logotipo;
};

// Raised when a copy read back from the output is not what the job drew;
// nothing is written then.
class ESaidaIncorreta : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads arquivo back (senha opens a protected one), checks that it opens
// with the same passwords as the source (protecao is the source's
// pdf::ProtectionFingerprint: empty when the source has no protection, and
// then the output must have none), and checks every copy in it, from the objects written (not a rendering): page 1 ends with the
// label's own stream, drawn after the page's content with nothing of that
// content left open (no saved state, text object or marked-content
// section), its white boxes and lines inside the label's band (as the
// library's painting query reads them); every page of the copy holds the
// stream that draws its logo, sealed off from the page's content in the
// same way.
// Raises ESaidaIncorreta naming the copy and what is wrong.
void VerificaSaida(const std::filesystem::path& arquivo, const std::string& senha,
                   const std::string& protecao, const std::vector<TCopiaGravada>& copias,
                   double margemMm, const TAcompanhamentoDaLeitura& acompanhamento = {});

}  // namespace rotulix::app
