#pragma once

#include <string_view>

namespace rotulix::appserver {

// Writes one line to standard error: the UTC time, the program and the
// event. Callers pass outside text (logins) through remote::TrechoCurto and
// never pass a password.
void RegistraEvento(std::string_view evento);

}  // namespace rotulix::appserver
