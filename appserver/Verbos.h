#pragma once

#include <string>
#include <vector>

// The verbs of rotulix-server, one file each. They return the exit code and
// let exceptions reach main, which prints them.
namespace rotulix::appserver {

using TArgs = std::vector<std::string>;

int VerboServe(const TArgs& args);
int VerboInitDemo(const TArgs& args);
int VerboAddUser(const TArgs& args);
int VerboSetLogo(const TArgs& args);
int VerboImport(const TArgs& args);
int VerboMigrate(const TArgs& args);
int VerboCopy(const TArgs& args);

inline constexpr int kSaidaOk = 0;
inline constexpr int kSaidaFalha = 1;
inline constexpr int kSaidaUso = 2;

}  // namespace rotulix::appserver
