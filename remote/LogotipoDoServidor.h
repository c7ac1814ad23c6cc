#pragma once

#include <string>

namespace rotulix::remote {

class TConexaoServidor;

// The institution's logo as the server stores it (JPEG bytes): the logo
// service's call and a fresh fetch of its data set, on this connection.
// Empty when the server has no logo.
std::string LogotipoDoServidor(TConexaoServidor& conexao);

}  // namespace rotulix::remote
