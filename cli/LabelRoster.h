#pragma once

#include <string>
#include <vector>

namespace rotulix::cli {

// rotulix-cli label --roster STUDENTS.csv --turma TEXT --disciplina TEXT
// --logo LOGO.jpg plus the job's options: every student of the roster file,
// ordered by name, labelled without the application server.
int RunLabelFromRoster(const std::vector<std::string>& arguments);

}  // namespace rotulix::cli
