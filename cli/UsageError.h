#pragma once

#include <stdexcept>

namespace rotulix::cli {

// An argument a verb cannot take: main prints its text after the verb's
// name and ends with the usage exit code, before anything is written.
class UsageError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

}  // namespace rotulix::cli
