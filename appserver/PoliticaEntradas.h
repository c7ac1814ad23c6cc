#pragma once

#include <chrono>

namespace rotulix::appserver {

// How many failed sign-ins a login may have from one address group before
// its next attempts from there must wait (1 s, then 2 s, 4 s, ... up to a
// minute), and after how many that group is locked out of that login for
// a while. An address group gets FatorEndereco times the free allowance
// over all logins before it is slowed down the same way (never locked
// out), and only for logins that have not signed in from it lately, since
// a whole school may share one address. Across all groups it has not
// signed in from, a login under attack is checked at most once per
// IntervaloLogin; 0 turns that off (for load tests that need every guess
// hashed).
struct TPoliticaEntradas {
  int FalhasLivres = 5;
  int FalhasParaBloqueio = 20;
  std::chrono::seconds Bloqueio{15 * 60};
  int FatorEndereco = 4;
  std::chrono::milliseconds IntervaloLogin{1000};
};

// In which order admitted checks are hashed: first those from groups where
// someone signed in lately, then those from groups without failures, last
// those from failing groups (on slower threads).
enum class TPrioridadeEntrada { Conhecido, Limpo, Falhando };

}  // namespace rotulix::appserver
