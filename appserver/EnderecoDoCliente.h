#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <asio.hpp>

#include "appserver/RedesConfiaveis.h"

namespace rotulix::appserver {

using TSegueConexao = std::function<void(asio::ip::tcp::socket, std::string)>;

// Works out the address an accepted connection is served as, and calls
// segue with the socket and that address: the peer's own, or, when the
// peer lies in one of the balancers' networks, the client's address that
// the PROXY protocol header it must send first names (before any TLS).
// A balancer's connection whose header is missing, malformed or not in
// within prazo (and at most 5 s: a balancer writes it at once) is closed and logged, and segue is never called. Runs on
// the socket's executor (a strand).
void LeEnderecoDoCliente(asio::ip::tcp::socket socket,
                         const std::vector<TRedeConfiavel>& balanceadores,
                         std::chrono::steady_clock::duration prazo, TSegueConexao segue);

}  // namespace rotulix::appserver
