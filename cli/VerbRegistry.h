#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace rotulix::cli {

// A rotulix-cli verb: its name, a one-line usage, and the function that runs
// it with the arguments after the verb. Each verb lives in its own file and
// registers itself with a static VerbRegistration.
struct Verb {
  std::string name;
  std::string usage;
  std::string summary;
  std::function<int(const std::vector<std::string>&)> run;
};

std::map<std::string, Verb>& Verbs();

struct VerbRegistration {
  explicit VerbRegistration(Verb verb);
};

// Exit codes shared by the verbs.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

}  // namespace rotulix::cli
