#pragma once

namespace CLI {
class App;
}

// The verbs of rotulix-server, one file each. Each gets its subcommand of
// the command-line table, parsed; it returns the exit code and lets
// exceptions reach main, which prints them (std::invalid_argument as a
// refused command line).
namespace rotulix::appserver {

int VerboServe(CLI::App& verbo);
int VerboInitDemo(CLI::App& verbo);
int VerboAddUser(CLI::App& verbo);
int VerboSetLogo(CLI::App& verbo);
int VerboImport(CLI::App& verbo);
int VerboMigrate(CLI::App& verbo);
int VerboCopy(CLI::App& verbo);

inline constexpr int kSaidaOk = 0;
inline constexpr int kSaidaFalha = 1;
inline constexpr int kSaidaUso = 2;

}  // namespace rotulix::appserver
