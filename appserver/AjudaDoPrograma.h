#pragma once

#include <ostream>

#include <CLI/CLI.hpp>

namespace rotulix::appserver {

// The help of rotulix-server (--help): every verb's synopsis and the notes
// that concern them all. A verb's own help is written from its table
// (platform/cmdline/CommandHelp.h).
void AjudaDoPrograma(const CLI::App& programa, std::ostream& saida);

}  // namespace rotulix::appserver
