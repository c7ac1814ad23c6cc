#pragma once

#include <filesystem>
#include <string>

namespace rotulix::app {

// A failed labelling run told in the user's words.
struct TFalhaExplicada {
  // What happened and why, naming the output; what to do.
  std::string texto;
  // The program's fixed error text with what the run raised, and what the
  // checks below found, for a "Detalhes" part.
  std::string detalhes;
};

// The message of a run that failed with erroDoJob (the text the job
// raised). The cause comes first: the exam chosen as the output, a lost
// connection to the server (doServidor), or what checking the exam and the
// output's folder again finds (a file gone or changed, a folder no longer
// writable). When none of them explains it the failure is the program's,
// and the text says only that nothing was written and what to do.
TFalhaExplicada ExplicaFalha(const std::filesystem::path& pdfOrigem, const std::string& senhaOrigem,
                             const std::filesystem::path& arquivoSaida,
                             const std::string& erroDoJob, bool doServidor);

}  // namespace rotulix::app
