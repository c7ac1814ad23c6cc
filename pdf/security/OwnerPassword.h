#pragma once

#include <ctime>
#include <string>

namespace rotulix::pdf {

// The owner password given to a document opened with its user password: the
// fixed word (OwnerPasswordWord), the local time as "yyyymmddhhnnss" and the
// decimal form of a random number below 2147483647 from OpenSSL's generator.
std::string GenerateOwnerPassword();
// The same for a given moment (for tests of the format).
std::string GenerateOwnerPassword(std::time_t now);

}  // namespace rotulix::pdf
