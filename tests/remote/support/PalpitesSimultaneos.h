#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rotulix::test {

// Sends n wrong passwords for login all at once, connection i to
// portas[i % portas.size()], and waits for every answer; returns how many
// were checked (answered without an error). Raises when an answer does not
// come within 30 s.
int PalpitesSimultaneos(const std::vector<std::uint16_t>& portas, const std::string& login, int n);

}  // namespace rotulix::test
