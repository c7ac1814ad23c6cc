/*
 * Turns the text of a listening address into a numeric host and a port. The text is first split
 * into views without judging the parts; the port is then checked, and last the host is resolved,
 * so a bad port is reported without a name lookup. Failures at each stage are raised as
 * std::invalid_argument.
 */
#include "appserver/EnderecoDeEscuta.h"

#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <asio/ip/address.hpp>
#include <charconv>
#include <memory>
#include <optional>
#include <stdexcept>

#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"
#include "remote/Protocol.h"

namespace rotulix::appserver {
namespace {

// Both views point into the text given to Separa, which must outlive them. An absent Porta selects
// the default port, while an empty one, as in "localhost:", is refused by Porta().
struct TPartes {
  std::string_view Host;
  std::optional<std::string_view> Porta;
};

std::invalid_argument FormaErrada() {
  return std::invalid_argument(_("needs HOST:PORT, [IPv6]:PORT or HOST"));
}

// For "[::1]:8080" the bracket closes at index 4, giving host "::1" and port "8080". An empty
// host, as in "[]" or ":80", passes here and is refused by InterpretaEnderecoDeEscuta.
TPartes Separa(std::string_view texto) {
  if (texto.starts_with('[')) {
    const auto fecha = texto.find(']');
    if (fecha == std::string_view::npos) throw FormaErrada();
    const auto resto = texto.substr(fecha + 1);
    if (!resto.empty() && !resto.starts_with(':')) throw FormaErrada();
    return {texto.substr(1, fecha - 1),
            resto.empty() ? std::nullopt : std::optional(resto.substr(1))};
  }
  const auto doisPontos = texto.find(':');
  // More than one colon: a bare IPv6 address, without a port.
  if (doisPontos == std::string_view::npos || doisPontos != texto.rfind(':')) return {texto, {}};
  return {texto.substr(0, doisPontos), texto.substr(doisPontos + 1)};
}

std::uint16_t Porta(std::string_view texto) {
  unsigned valor = 0;
  const auto [ptr, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  // The ptr test refuses trailing characters, as in "80x". Reading into an unsigned lets 70000 be
  // seen as out of range before the cast narrows it to 16 bits.
  if (texto.empty() || ec != std::errc() || ptr != texto.data() + texto.size() || valor > 65535)
    throw std::invalid_argument(_("the port must be a number from 0 to 65535"));
  return static_cast<std::uint16_t>(valor);
}

// A host name may only hold what a name in /etc/hosts or the DNS holds:
// anything else is refused before a lookup is tried.
bool NomeDeHost(std::string_view host) {
  return !host.empty() && host.size() <= 253 && std::all_of(host.begin(), host.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-';
  });
}

std::string Resolve(std::string_view host) {
  asio::error_code erro;
  // Tried before NomeDeHost, which would refuse the colons of an IPv6 address; a numeric host thus
  // needs no lookup.
  const auto numerico = asio::ip::make_address(std::string(host), erro);
  if (!erro) return numerico.to_string();
  if (!NomeDeHost(host)) throw FormaErrada();
  addrinfo pedido{};
  pedido.ai_family = AF_UNSPEC;
  pedido.ai_socktype = SOCK_STREAM;
  addrinfo* lista = nullptr;
  const std::string nome(host);
  if (const int codigo = getaddrinfo(nome.c_str(), nullptr, &pedido, &lista); codigo != 0) {
    throw std::invalid_argument(
        platform::FormatText(_("cannot resolve \"{0}\": {1}"), nome, gai_strerror(codigo)));
  }
  // Frees the list on each way out, including the throw below.
  const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> dono(lista, &freeaddrinfo);
  const addrinfo* escolhido = lista;
  for (const auto* item = lista; item != nullptr; item = item->ai_next) {
    if (item->ai_family == AF_INET) {
      escolhido = item;
      break;
    }
  }
  char numero[NI_MAXHOST];
  // NI_NUMERICHOST asks for the address in digits instead of a reverse lookup of its name.
  if (getnameinfo(escolhido->ai_addr, escolhido->ai_addrlen, numero, sizeof numero, nullptr, 0,
                  NI_NUMERICHOST) != 0) {
    throw std::invalid_argument(platform::FormatText(_("cannot resolve \"{0}\": {1}"), nome, "?"));
  }
  return numero;
}

}  // namespace

TEnderecoDeEscuta InterpretaEnderecoDeEscuta(std::string_view texto) {
  const auto partes = Separa(texto);
  if (partes.Host.empty()) throw FormaErrada();
  TEnderecoDeEscuta endereco;
  endereco.Porta = partes.Porta ? Porta(*partes.Porta) : remote::kDefaultPort;
  endereco.Host = Resolve(partes.Host);
  return endereco;
}

}  // namespace rotulix::appserver
