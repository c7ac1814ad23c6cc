#pragma once

#include <optional>
#include <string>

#include "cli/LabelJobRun.h"

namespace rotulix::cli {

// What label takes with --roster instead of the server: the roster file,
// the class and subject texts of the label, the logo file, the roster's
// encoding (detected when absent).
struct TLabelRoster {
  std::string roster;
  std::string turma;
  std::string disciplina;
  std::string logo;
  std::optional<std::string> encoding;
};

// rotulix-cli label --roster STUDENTS.csv --class TEXT --subject TEXT
// --logo LOGO.jpg plus the job's options: every student of the roster file,
// ordered by name, labelled without the application server.
int RunLabelFromRoster(const TLabelRoster& roster, const TJobOptions& job);

}  // namespace rotulix::cli
