#pragma once

#include <string>

#include <CLI/CLI.hpp>

namespace rotulix::appserver {

// The reason, in the server's own words, for a command line the parser
// refused: `erro` is the parser's error and `onde` the verb (or the
// program, when no verb was recognised) whose arguments it refused. The
// parser's own texts never reach the user.
std::string MotivoDoErroDeUso(const CLI::ParseError& erro, const CLI::App& onde);

}  // namespace rotulix::appserver
