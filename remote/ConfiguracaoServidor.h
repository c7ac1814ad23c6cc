#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "remote/Protocol.h"

namespace rotulix::remote {

// Where the application server listens.
struct TConfiguracaoServidor {
  std::string Host{kDefaultHost};
  std::uint16_t Porta = kDefaultPort;

  // "host:port", with brackets around an IPv6 address.
  std::string Descricao() const;
};

// Reads "host", "host:port", "[v6]" or "[v6]:port"; the port defaults to
// 2017. Raises ERemoteError on an empty host or a port outside 1..65535.
TConfiguracaoServidor InterpretaEnderecoServidor(std::string_view endereco);

// A port number 1..65535; raises ERemoteError otherwise.
std::uint16_t InterpretaPortaServidor(std::string_view porta);

// The environment variable and the config file entry that name the server.
inline constexpr const char* kVariavelServidor = "ROTULIX_SERVER";
inline constexpr std::string_view kChaveServidor = "server";

// The config file in the user's config directory:
// $XDG_CONFIG_HOME/rotulix/rotulix.conf, or ~/.config/rotulix/rotulix.conf.
std::optional<std::filesystem::path> ArquivoDeConfiguracao();

// The server address from the first source that names one: the command line
// (when given), the environment variable, the line "server = host:port" of
// the config file; loopback on port 2017 otherwise.
TConfiguracaoServidor CarregaConfiguracaoServidor(const std::optional<std::string>& linhaDeComando,
                                                  const std::optional<std::string>& ambiente,
                                                  const std::optional<std::filesystem::path>& arquivo);

// The same with the real environment variable and config file.
TConfiguracaoServidor CarregaConfiguracaoServidor(const std::optional<std::string>& linhaDeComando);

}  // namespace rotulix::remote
