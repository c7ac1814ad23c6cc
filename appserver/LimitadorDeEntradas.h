#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "appserver/PoliticaEntradas.h"

namespace rotulix::appserver {

// Decides which sign-in attempts have their password checked (see
// TControleDeEntradas for the rules): one server's own counters, or the
// counters that the servers over one database share.
class TLimitadorDeEntradas {
 public:
  virtual ~TLimitadorDeEntradas() = default;
  // Nothing when the attempt is admitted (it holds a place among the checks
  // in flight: Conferido or NaoConferido must follow), else how long to
  // wait before trying again; zero when the attempt cannot be decided yet
  // (checks in flight must end first) and is to be asked about again in a
  // moment. prioridade tells how soon its check should run.
  virtual std::optional<std::chrono::seconds> Admite(std::string_view login,
                                                     const std::string& grupo,
                                                     TPrioridadeEntrada& prioridade) = 0;
  // The admitted attempt's check is done; entrou when the password was right.
  virtual void Conferido(std::string_view login, const std::string& grupo, bool entrou) = 0;
  // The admitted attempt was not checked after all: its place is given back.
  virtual void NaoConferido(std::string_view login, const std::string& grupo) = 0;
};

}  // namespace rotulix::appserver
