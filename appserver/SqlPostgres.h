#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rotulix::appserver {

// SQL written with SQLite's placeholders ("?1", ":nome") in PostgreSQL's
// ("$1"). Names get numbers in order of first appearance; Nomes[i] is the
// name of $(i + 1), empty for numbered ones. Quoted text and "::" casts
// are left as they are.
struct TSqlPostgres {
  std::string Texto;
  std::vector<std::string> Nomes;
};

TSqlPostgres TraduzParaPostgres(std::string_view sql);

}  // namespace rotulix::appserver
