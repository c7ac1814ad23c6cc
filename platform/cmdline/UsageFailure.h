#pragma once

#include <ostream>
#include <string>

namespace rotulix::platform::cmdline {

// A refused command line as the programs print it on standard error: who
// refused it ("rotulix-server copy"), the reason (escaped for a terminal),
// the usage line and where the help is. verb is empty when none was
// recognised; usage is the command line after the program's name.
void WriteUsageFailure(const std::string& program, const std::string& verb,
                       const std::string& usage, const std::string& reason, std::ostream& out);

}  // namespace rotulix::platform::cmdline
