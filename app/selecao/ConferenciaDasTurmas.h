#pragma once

#include <optional>
#include <string>

#include "app/selecao/TabelaSelecionados.h"

namespace rotulix::app {

class TServicoEscola;

// Before a job: every selected row's class and subject texts against what
// the server says that class and subject are now, one question per
// distinct pair of identifiers. The message for the first row that does
// not match (both names in it), or nothing when every row does. Rows
// without identifiers (a class list read from a file) are not asked about.
// The connection's errors reach the caller.
std::optional<std::string> TurmaTrocadaNosSelecionados(const TTabelaSelecionados& selecionados,
                                                       TServicoEscola& escola);

}  // namespace rotulix::app
