#pragma once

#include <string>
#include <utility>
#include <vector>

namespace rotulix::appserver {

class TBancoDados;

// How many rows of each table went over ("usuarios", 3).
using TContagens = std::vector<std::pair<std::string, long long>>;

// Copies a whole school (teachers, subjects, classes, students and their
// enrolments, the users with their password hashes, the logo) from one
// database into another, in one transaction on the target, and checks that
// the target then holds as many rows of each table as the source. The
// source must carry a schema this server knows; the target's is created or
// upgraded. A target that already holds rows is refused, unless substitui,
// when its rows are deleted first. Raises EBancoDados otherwise.
TContagens CopiaEscola(TBancoDados& origem, TBancoDados& destino, bool substitui);

}  // namespace rotulix::appserver
