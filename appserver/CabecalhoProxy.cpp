/*
 * Reads a PROXY protocol header in steps and works out the client's address from it. The caller
 * reads as many bytes as Falta says and passes them to Recebe; each time the expected count is
 * reached, Decide either raises that count or ends in Pronto or Invalido. The first six bytes
 * choose the path: the text form then grows byte by byte to its line end, while the binary form
 * takes a fixed 16-byte part and then a block of the length stated there. Nothing leaves a final
 * state, so one object serves one connection.
 */
#include "appserver/CabecalhoProxy.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include <arpa/inet.h>

namespace rotulix::appserver {
namespace {

constexpr std::string_view kInicioV1 = "PROXY ";
constexpr std::array<std::uint8_t, 12> kAssinaturaV2{0x0D, 0x0A, 0x0D, 0x0A, 0x00, 0x0D,
                                                     0x0A, 0x51, 0x55, 0x49, 0x54, 0x0A};
constexpr std::uint8_t kVersao2 = 0x2;
constexpr std::uint8_t kComandoLocal = 0x0;
constexpr std::uint8_t kComandoProxy = 0x1;
constexpr std::uint8_t kFamiliaNenhuma = 0x0;
constexpr std::uint8_t kFamiliaIpv4 = 0x1;
constexpr std::uint8_t kFamiliaIpv6 = 0x2;
constexpr std::uint8_t kTransporteNenhum = 0x0;
constexpr std::uint8_t kTransporteStream = 0x1;
// Source and destination addresses, then source and destination ports.
constexpr std::size_t kBlocoIpv4 = 2 * 4 + 2 * 2;
// That is 36 bytes, against 12 for IPv4. A block may be longer: what follows the ports is read but
// not interpreted.
constexpr std::size_t kBlocoIpv6 = 2 * 16 + 2 * 2;

// Splits at every single space, so a doubled or trailing space yields an empty field and spoils
// the count. It stops at eight fields, enough to show that a line has more than the six allowed.
// The views point into the caller's bytes.
std::vector<std::string_view> Campos(std::string_view linha) {
  std::vector<std::string_view> campos;
  while (campos.size() < 8) {
    const auto espaco = linha.find(' ');
    campos.push_back(linha.substr(0, espaco));
    if (espaco == std::string_view::npos) break;
    linha.remove_prefix(espaco + 1);
  }
  return campos;
}

// Decimal 0 to 65535 without a sign or leading zeros.
bool PortaValida(std::string_view texto) {
  // "0" passes and "080" does not. Five digits at most also keep stoul from overflowing: the
  // largest value it can see is 99999.
  if (texto.empty() || texto.size() > 5 || (texto.size() > 1 && texto.front() == '0')) return false;
  if (!std::all_of(texto.begin(), texto.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  return std::stoul(std::string(texto)) <= 65535;
}

// The address in its usual text form, or nothing when it is not one of the
// family (inet_pton takes no scope, no leading zeros in IPv4, no spaces).
std::optional<std::string> EnderecoTextual(int familia, std::string_view texto) {
  // inet_pton stops at a NUL, so without this test an address followed by a NUL and other bytes
  // would pass.
  if (texto.find('\0') != std::string_view::npos) return std::nullopt;
  const std::string copia(texto);
  std::array<std::uint8_t, 16> bytes{};
  if (inet_pton(familia, copia.c_str(), bytes.data()) != 1) return std::nullopt;
  std::array<char, INET6_ADDRSTRLEN> saida{};
  // Writing the parsed bytes back gives one spelling per address: "2001:DB8:0:0:0:0:0:1" becomes
  // "2001:db8::1".
  if (inet_ntop(familia, bytes.data(), saida.data(), saida.size()) == nullptr) return std::nullopt;
  return std::string(saida.data());
}

// Needs 4 readable bytes for IPv4 or 16 for IPv6; DecideV2Cabecalho has checked the block's length
// by then.
std::string EnderecoBinario(int familia, const std::uint8_t* bytes) {
  std::array<char, INET6_ADDRSTRLEN> saida{};
  inet_ntop(familia, bytes, saida.data(), saida.size());
  return std::string(saida.data());
}

}  // namespace

std::size_t TCabecalhoProxy::Falta() const {
  return FEstado == TEstado::Lendo ? FEsperado - FTamanho : 0;
}

void TCabecalhoProxy::Recebe(std::span<const std::uint8_t> bytes) {
  if (FEstado != TEstado::Lendo) return;
  // Bytes beyond Falta are dropped, not kept for later. This bound also keeps the copy inside
  // FLidos, as FEsperado never exceeds its size.
  const auto cabem = std::min(bytes.size(), Falta());
  std::memcpy(FLidos.data() + FTamanho, bytes.data(), cabem);
  FTamanho += cabem;
  // A short read just adds up; nothing is decided until the whole step has arrived.
  if (FTamanho == FEsperado) Decide();
}

// Keeps only the pointer, so motivo must outlive the object, as a string literal does.
void TCabecalhoProxy::Recusa(const char* motivo) {
  FEstado = TEstado::Invalido;
  FMotivo = motivo;
}

// Tells the step by the bytes and the count so far. Version 1 is tested first because its line
// also passes through a length of 16, which would otherwise be taken for a binary header.
void TCabecalhoProxy::Decide() {
  const std::string_view lido(reinterpret_cast<const char*>(FLidos.data()), FTamanho);
  if (lido.starts_with(kInicioV1)) return DecideV1();
  if (FTamanho == kInicioV1.size()) {
    if (!std::equal(FLidos.begin(), FLidos.begin() + 6, kAssinaturaV2.begin()))
      return Recusa("no PROXY protocol signature");
    // Six bytes match the signature so far; the remaining ten complete the fixed part, where the
    // whole signature is compared.
    FEsperado = kCabecalhoV2;
    return;
  }
  if (FTamanho == kCabecalhoV2) return DecideV2Cabecalho();
  DecideV2Bloco();
}

// One byte at a time up to the line's end, so nothing after it is read.
void TCabecalhoProxy::DecideV1() {
  const std::string_view lido(reinterpret_cast<const char*>(FLidos.data()), FTamanho);
  if (!lido.ends_with("\r\n")) {
    // A line of exactly 107 bytes passes if it ends in CR LF, since the ending is tested first.
    if (FTamanho >= kMaiorLinhaV1) return Recusa("PROXY version 1 line too long");
    ++FEsperado;
    return;
  }
  const auto campos = Campos(lido.substr(0, lido.size() - 2));
  // Whatever follows UNKNOWN is ignored, and FCliente stays empty.
  if (campos.size() >= 2 && campos[1] == "UNKNOWN") {
    FEstado = TEstado::Pronto;
    return;
  }
  if (campos.size() != 6) return Recusa("PROXY version 1 line malformed");
  int familia = 0;
  if (campos[1] == "TCP4") familia = AF_INET;
  if (campos[1] == "TCP6") familia = AF_INET6;
  if (familia == 0) return Recusa("PROXY version 1 protocol unknown");
  auto origem = EnderecoTextual(familia, campos[2]);
  // The destination address is checked for form and then discarded; only the source is kept.
  if (!origem || !EnderecoTextual(familia, campos[3]))
    return Recusa("PROXY version 1 address malformed");
  if (!PortaValida(campos[4]) || !PortaValida(campos[5]))
    return Recusa("PROXY version 1 port malformed");
  FCliente = std::move(origem);
  FEstado = TEstado::Pronto;
}

void TCabecalhoProxy::DecideV2Cabecalho() {
  if (!std::equal(kAssinaturaV2.begin(), kAssinaturaV2.end(), FLidos.begin()))
    return Recusa("no PROXY protocol signature");
  // Each byte packs two values: 0x21 in byte 12 is version 2 with command 1, and 0x11 in byte 13
  // is family 1 with transport 1.
  const std::uint8_t versao = FLidos[12] >> 4;
  const std::uint8_t comando = FLidos[12] & 0x0F;
  const std::uint8_t familia = FLidos[13] >> 4;
  const std::uint8_t transporte = FLidos[13] & 0x0F;
  // The length comes high byte first: 0x01 0x02 means 258.
  const std::size_t tamanho = (std::size_t{FLidos[14]} << 8) | FLidos[15];
  if (versao != kVersao2) return Recusa("PROXY protocol version unknown");
  if (comando != kComandoLocal && comando != kComandoProxy)
    return Recusa("PROXY version 2 command unknown");
  // FLidos has room for the fixed part and kMaiorBlocoV2 bytes, so a larger length must stop here.
  if (tamanho > kMaiorBlocoV2) return Recusa("PROXY version 2 length too large");
  // A LOCAL header skips these checks, but its block is still read so that the client's bytes
  // start in the right place.
  if (comando == kComandoProxy) {
    if (transporte != kTransporteNenhum && transporte != kTransporteStream)
      return Recusa("PROXY version 2 transport not a stream");
    const bool conhecida =
        familia == kFamiliaNenhuma || familia == kFamiliaIpv4 || familia == kFamiliaIpv6;
    if (!conhecida) return Recusa("PROXY version 2 address family unknown");
    if ((familia == kFamiliaIpv4 && tamanho < kBlocoIpv4) ||
        (familia == kFamiliaIpv6 && tamanho < kBlocoIpv6))
      return Recusa("PROXY version 2 length shorter than its addresses");
  }
  FEsperado = kCabecalhoV2 + tamanho;
  // With no block the expected count stays at 16, already reached, so no later Recebe would finish
  // the header. An IPv4 block of 12 bytes instead raises it to 28.
  if (tamanho == 0) DecideV2Bloco();
}

void TCabecalhoProxy::DecideV2Bloco() {
  FEstado = TEstado::Pronto;
  // A LOCAL connection (the balancer's own) carries no client address.
  if ((FLidos[12] & 0x0F) != kComandoProxy) return;
  // The source address opens the block, so its start is the client's address. An unspecified
  // family matches neither test below and leaves FCliente empty.
  const auto* bloco = FLidos.data() + kCabecalhoV2;
  const std::uint8_t familia = FLidos[13] >> 4;
  if (familia == kFamiliaIpv4) FCliente = EnderecoBinario(AF_INET, bloco);
  if (familia == kFamiliaIpv6) FCliente = EnderecoBinario(AF_INET6, bloco);
}

}  // namespace rotulix::appserver
