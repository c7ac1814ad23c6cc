#pragma once

#include <memory>
#include <string>

#include <CLI/CLI.hpp>

namespace rotulix::appserver {

// The whole command line of rotulix-server: the program, and under it one
// subcommand per verb with its options and positionals, each with its help
// text. Nothing is bound to variables: the verbs read what was given from
// the parsed subcommand (TArgumentos). The same table prints the help, and
// tests walk it against the manual page.
std::unique_ptr<CLI::App> MontaLinhaDeComando();

// The synopsis of a verb after "rotulix-server ", for instance
// "migrate --db DB [-q]"; empty for a name that is not a verb.
std::string UsoDoVerbo(const std::string& verbo);

}  // namespace rotulix::appserver
