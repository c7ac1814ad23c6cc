#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rotulix::appserver {

// Writes one line to standard error: the UTC time, the program and the
// event. Never blocks: when standard error cannot take the line at once (a
// pipe nobody reads), the line is dropped and counted, and the count is
// written before the next line that gets through. Callers pass outside
// text through CampoDeDiario and never pass a password.
void RegistraEvento(std::string_view evento);

// Outside text (a login) made safe for one log line: cut short, with
// quotes and backslashes escaped, control characters, bidirectional
// controls (which could make a line read otherwise, U+202E) and bytes
// that are not UTF-8 written as \xNN or \uNNNN.
std::string CampoDeDiario(std::string_view texto);

// Lines dropped so far because standard error was full.
std::uint64_t LinhasDescartadas();

}  // namespace rotulix::appserver
