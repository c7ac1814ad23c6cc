#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "remote/Protocol.h"

namespace rotulix::remote {

// Where the application server listens, and whether to reach it over TLS.
// With TLS the server's certificate must be valid for Host and signed by an
// authority of the system's store, or of ArquivoCA when one is given.
struct TConfiguracaoServidor {
  std::string Host{kDefaultHost};
  std::uint16_t Porta = kDefaultPort;
  bool Tls = false;
  std::optional<std::filesystem::path> ArquivoCA{};

  // "host:port", with brackets around an IPv6 address.
  std::string Descricao() const;
};

// Reads "host", "host:port", "[v6]" or "[v6]:port"; the port defaults to
// 2017. Raises ERemoteError on an empty host or a port outside 1..65535.
TConfiguracaoServidor InterpretaEnderecoServidor(std::string_view endereco);

// A port number 1..65535; raises ERemoteError otherwise.
std::uint16_t InterpretaPortaServidor(std::string_view porta);

// The environment variable and the config file entry that name the server;
// the entries "tls = yes" and "tls-ca = FILE" of the config file ask for TLS
// and name the authority that signs the server's certificate.
inline constexpr const char* kVariavelServidor = "ROTULIX_SERVER";
inline constexpr std::string_view kChaveServidor = "server";
inline constexpr std::string_view kChaveTls = "tls";
inline constexpr std::string_view kChaveTlsCA = "tls-ca";

// The config file in the user's config directory:
// $XDG_CONFIG_HOME/rotulix/rotulix.conf, or ~/.config/rotulix/rotulix.conf.
std::optional<std::filesystem::path> ArquivoDeConfiguracao();

// The server address from the first source that names one: the command line
// (when given), the environment variable, the line "server = host:port" of
// the config file; loopback on port 2017 otherwise. TLS is on when tlsPedido
// is true or the config file says "tls = yes"; its authority comes from the
// config file. Raises ERemoteError on a "tls" value other than yes or no.
TConfiguracaoServidor CarregaConfiguracaoServidor(
    const std::optional<std::string>& linhaDeComando, const std::optional<std::string>& ambiente,
    const std::optional<std::filesystem::path>& arquivo, bool tlsPedido = false);

// The same with the real environment variable and config file.
TConfiguracaoServidor CarregaConfiguracaoServidor(const std::optional<std::string>& linhaDeComando,
                                                  bool tlsPedido = false);

}  // namespace rotulix::remote
