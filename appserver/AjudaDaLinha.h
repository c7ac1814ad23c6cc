#pragma once

#include <ostream>
#include <string>

#include <CLI/CLI.hpp>

namespace rotulix::appserver {

// The help of rotulix-server (--help): every verb's synopsis and the notes
// that concern them all.
void AjudaDoPrograma(const CLI::App& programa, std::ostream& saida);

// The help of one verb (VERB --help): its synopsis, what it does, its
// arguments and options, as the command-line table declares them.
void AjudaDoVerbo(const CLI::App& verbo, std::ostream& saida);

// A refused command line: the reason, the synopsis and where to look.
// `verbo` is empty when no verb was recognised.
void AvisoDeUso(const std::string& verbo, const std::string& motivo, std::ostream& saida);

}  // namespace rotulix::appserver
