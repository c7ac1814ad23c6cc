/*
 * Turns a written server address and the key/value config file into a TConfiguracaoServidor. The
 * short CarregaConfiguracaoServidor gathers the real environment variable and file path and passes
 * them to the long one, which reads the file, picks one address source and adds the TLS settings.
 * Address text goes through InterpretaEnderecoServidor, which splits host from port and has
 * InterpretaPorta check the number. Bad addresses, ports and yes/no values raise ERemoteError,
 * while a config file that cannot be opened counts as empty.
 */
#include "remote/ConfiguracaoServidor.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <map>

#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"
#include "remote/RemoteErrors.h"

namespace rotulix::remote {
namespace {

// The result is a view into texto, so the text behind it must outlive it. Trimming "\r" lets files
// with CRLF line ends read the same as others.
std::string_view Apara(std::string_view texto) {
  const auto inicio = texto.find_first_not_of(" \t\r");
  if (inicio == std::string_view::npos) return {};
  const auto fim = texto.find_last_not_of(" \t\r");
  return texto.substr(inicio, fim - inicio + 1);
}

std::uint16_t InterpretaPorta(std::string_view texto, std::string_view endereco) {
  texto = Apara(texto);
  unsigned valor = 0;
  const auto [ptr, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  // from_chars stops at the first character that is not a digit, so the end pointer must be
  // compared: "2017x" yields 2017 but is refused. "70000" fits in unsigned and is caught by the
  // upper limit.
  if (texto.empty() || ec != std::errc() || ptr != texto.data() + texto.size() || valor == 0 ||
      valor > 65535) {
    throw ERemoteError(
        platform::FormatText(_("invalid port in the server address \"{0}\""), endereco));
  }
  return static_cast<std::uint16_t>(valor);
}

// The "key = value" lines of the config file; comments start with '#'.
std::map<std::string, std::string, std::less<>> EntradasDoArquivo(
    const std::filesystem::path& arquivo) {
  std::map<std::string, std::string, std::less<>> entradas;
  std::ifstream entrada(arquivo);
  std::string linha;
  // When the file cannot be opened the first getline fails, so the map comes back empty and the
  // defaults apply.
  while (std::getline(entrada, linha)) {
    const auto conteudo = Apara(linha);
    if (conteudo.empty() || conteudo.front() == '#') continue;
    const auto igual = conteudo.find('=');
    if (igual == std::string_view::npos) continue;
    // The first of duplicate keys wins, because try_emplace leaves an existing entry alone. Just
    // the first '=' splits the line, so "a = b=c" stores "b=c".
    entradas.try_emplace(std::string(Apara(conteudo.substr(0, igual))),
                         Apara(conteudo.substr(igual + 1)));
  }
  return entradas;
}

bool InterpretaSimNao(std::string_view valor) {
  if (valor == "yes" || valor == "true" || valor == "on" || valor == "1") return true;
  if (valor == "no" || valor == "false" || valor == "off" || valor == "0") return false;
  throw ERemoteError(platform::FormatText(
      _("invalid value for \"{0}\" in the configuration file: \"{1}\" (use yes or no)"), kChaveTls,
      valor));
}

std::optional<std::string> VariavelDeAmbiente(const char* nome) {
  const char* valor = std::getenv(nome);
  // A variable set to empty text counts as unset, so the caller moves on to its next source.
  if (valor == nullptr || *valor == '\0') return std::nullopt;
  return std::string(valor);
}

}  // namespace

std::uint16_t InterpretaPortaServidor(std::string_view porta) {
  return InterpretaPorta(porta, porta);
}

std::string TConfiguracaoServidor::Descricao() const {
  // Host is kept without brackets, so a colon in it marks IPv6: "::1" with port 2017 becomes
  // "[::1]:2017".
  const bool ipv6 = Host.find(':') != std::string::npos;
  return (ipv6 ? "[" + Host + "]" : Host) + ":" + std::to_string(Porta);
}

TConfiguracaoServidor InterpretaEnderecoServidor(std::string_view endereco) {
  const auto texto = Apara(endereco);
  TConfiguracaoServidor configuracao;
  std::string_view host = texto;
  std::string_view porta;
  if (texto.starts_with('[')) {
    const auto fecha = texto.find(']');
    if (fecha == std::string_view::npos) {
      throw ERemoteError(platform::FormatText(_("invalid server address: \"{0}\""), endereco));
    }
    // For "[::1]:8080" the bracket closes at index 4, so the host is the 3 characters "::1" and
    // the rest is ":8080".
    host = texto.substr(1, fecha - 1);
    const auto resto = texto.substr(fecha + 1);
    if (!resto.empty()) {
      if (resto.front() != ':') {
        throw ERemoteError(platform::FormatText(_("invalid server address: \"{0}\""), endereco));
      }
      porta = resto.substr(1);
      // This call is made for its exception: an empty porta later means that no port was given, so
      // "[::1]:" would otherwise silently get the default.
      if (porta.empty()) InterpretaPorta(porta, endereco);
    }
  } else if (const auto doisPontos = texto.find(':');
             doisPontos != std::string_view::npos && doisPontos == texto.rfind(':')) {
    // A single colon separates host and port; more colons make a bare IPv6 address.
    host = texto.substr(0, doisPontos);
    porta = texto.substr(doisPontos + 1);
    // The result is dropped here as well; the check refuses "host:" before the empty port can pass
    // for an absent one.
    InterpretaPorta(porta, endereco);
  }
  if (host.empty()) {
    throw ERemoteError(platform::FormatText(_("server address without a host: \"{0}\""), endereco));
  }
  configuracao.Host = std::string(host);
  if (!porta.empty()) configuracao.Porta = InterpretaPorta(porta, endereco);
  return configuracao;
}

std::optional<std::filesystem::path> ArquivoDeConfiguracao() {
  if (const auto xdg = VariavelDeAmbiente("XDG_CONFIG_HOME")) {
    return std::filesystem::path(*xdg) / "rotulix" / "rotulix.conf";
  }
  if (const auto home = VariavelDeAmbiente("HOME")) {
    return std::filesystem::path(*home) / ".config" / "rotulix" / "rotulix.conf";
  }
  return std::nullopt;
}

TConfiguracaoServidor CarregaConfiguracaoServidor(
    const std::optional<std::string>& linhaDeComando, const std::optional<std::string>& ambiente,
    const std::optional<std::filesystem::path>& arquivo, bool tlsPedido) {
  // The file is read even when the address comes from elsewhere, since the TLS entries below are
  // taken from it regardless. The decltype operand is not evaluated; it just names the map type
  // for the empty case.
  const auto entradas = arquivo ? EntradasDoArquivo(*arquivo) : decltype(EntradasDoArquivo({})){};
  TConfiguracaoServidor configuracao;
  // A source that is present but malformed raises an error rather than falling through to the
  // next.
  if (linhaDeComando) {
    configuracao = InterpretaEnderecoServidor(*linhaDeComando);
  } else if (ambiente) {
    configuracao = InterpretaEnderecoServidor(*ambiente);
  } else if (const auto servidor = entradas.find(kChaveServidor); servidor != entradas.end()) {
    configuracao = InterpretaEnderecoServidor(servidor->second);
  }
  const auto tls = entradas.find(kChaveTls);
  // tlsPedido short-circuits the file entry, so "tls = no" does not turn off a request for TLS.
  configuracao.Tls = tlsPedido || (tls != entradas.end() && InterpretaSimNao(tls->second));
  if (const auto ca = entradas.find(kChaveTlsCA); ca != entradas.end() && !ca->second.empty()) {
    configuracao.ArquivoCA = ca->second;
  }
  return configuracao;
}

TConfiguracaoServidor CarregaConfiguracaoServidor(const std::optional<std::string>& linhaDeComando,
                                                  bool tlsPedido) {
  return CarregaConfiguracaoServidor(linhaDeComando, VariavelDeAmbiente(kVariavelServidor),
                                     ArquivoDeConfiguracao(), tlsPedido);
}

}  // namespace rotulix::remote
