// The PROXY protocol header as the server reads it: in the pieces the
// reader asks for, never past its end, and every malformed header refused
// before its bytes are trusted.
#include "appserver/CabecalhoProxy.h"

#include <gtest/gtest.h>

#include "appserver/RedesConfiaveis.h"
#include "tests/remote/support/CabecalhosProxy.h"

namespace rotulix::test {
namespace {

using appserver::TCabecalhoProxy;
using TEstado = TCabecalhoProxy::TEstado;

// Feeds the bytes as the server reads them; returns how many were taken
// (the rest stays in the socket for TLS or the frames).
std::size_t Le(TCabecalhoProxy& cabecalho, const std::string& bytes) {
  std::size_t lidos = 0;
  while (cabecalho.Estado() == TEstado::Lendo && lidos < bytes.size()) {
    // Offers what the reader asks for, or what is left if that is less. A header cut short
    // therefore ends the loop with the state still Lendo.
    const auto parte = std::min(cabecalho.Falta(), bytes.size() - lidos);
    // While it is still reading, the reader must ask for at least one byte; a piece of zero would
    // leave lidos where it was and the loop would make no progress.
    EXPECT_GT(parte, 0u);
    cabecalho.Recebe({reinterpret_cast<const std::uint8_t*>(bytes.data()) + lidos, parte});
    lidos += parte;
  }
  return lidos;
}

// Follows each well-formed header, so that a reader taking even one byte too many shows up in the
// count that Le returns.
const std::string kDepois = "\x16\x03\x01 the client's own bytes";

// An empty cliente means a header that is accepted but names no address, which is different from a
// refused one. The ports 0 and 65535 are the two ends of the accepted range.
TEST(CabecalhoProxy, NamesTheClientAndReadsNothingPastTheHeader) {
  const struct {
    std::string cabecalho;
    std::optional<std::string> cliente;
  } casos[] = {
      {ProxyV1("127.0.0.10"), "127.0.0.10"},
      {ProxyV1("2001:db8::7"), "2001:db8::7"},
      {ProxyV1("192.0.2.1", "198.51.100.2", 0, 65535), "192.0.2.1"},
      {"PROXY UNKNOWN\r\n", std::nullopt},
      {"PROXY UNKNOWN ffff::1 ffff::2 1 2\r\n", std::nullopt},
      {ProxyV2("127.0.0.40"), "127.0.0.40"},
      {ProxyV2("2001:db8:1:2::9"), "2001:db8:1:2::9"},
      // TLVs after the addresses (an ALPN one here) are skipped.
      {ProxyV2("203.0.113.5", "", 1, 2, std::string("\x01\x00\x02h2", 5)), "203.0.113.5"},
      // A health check: LOCAL, with or without a block to skip.
      {ProxyV2Cabecalho(0x20, 0x00, 0), std::nullopt},
      {ProxyV2Cabecalho(0x20, 0x11, 12) + std::string(12, '\x7f'), std::nullopt},
      // PROXY with an unspecified family names nobody.
      {ProxyV2Cabecalho(0x21, 0x00, 3) + "abc", std::nullopt},
  };
  for (const auto& caso : casos) {
    TCabecalhoProxy cabecalho;
    // The input is longer than the header, so the loop can stop at exactly this count only because
    // the reader left the Lendo state there.
    EXPECT_EQ(Le(cabecalho, caso.cabecalho + kDepois), caso.cabecalho.size()) << caso.cabecalho;
    ASSERT_EQ(cabecalho.Estado(), TEstado::Pronto) << caso.cabecalho << cabecalho.Motivo();
    EXPECT_EQ(cabecalho.Cliente(), caso.cliente) << caso.cabecalho;
    EXPECT_EQ(cabecalho.Falta(), 0u);
  }
}

TEST(CabecalhoProxy, RefusesAMalformedHeaderWithinItsBound) {
  // The size of an IPv4 address block: two addresses of 4 bytes and two ports of 2 make 12. Rows
  // that declare a length of 12 for it are thus refused for another field, such as the version or
  // the command, while the row that declares 11 falls one byte short.
  const std::string v4Bloco = std::string(12, '\x01');
  const struct {
    const char* nome;
    std::string bytes;
  } casos[] = {
      {"a frame instead of a header", std::string("\0\0\0\x10{\"hello\":1}", 15)},
      {"a TLS hello instead of a header",
       std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11)},
      {"v1 lower case", "proxy TCP4 1.2.3.4 1.2.3.5 1 2\r\n"},
      {"v1 port too large", "PROXY TCP4 127.0.0.10 127.0.0.1 65536 2017\r\n"},
      {"v1 port with a leading zero", "PROXY TCP4 127.0.0.10 127.0.0.1 040000 2017\r\n"},
      {"v1 negative port", "PROXY TCP4 127.0.0.10 127.0.0.1 -1 2017\r\n"},
      {"v1 port not a number", "PROXY TCP4 127.0.0.10 127.0.0.1 http 2017\r\n"},
      {"v1 IPv6 under TCP4", "PROXY TCP4 ::1 127.0.0.1 1 2\r\n"},
      {"v1 IPv4 octet too large", "PROXY TCP4 127.0.0.256 127.0.0.1 1 2\r\n"},
      {"v1 IPv6 with a scope", "PROXY TCP6 fe80::1%eth0 ::1 1 2\r\n"},
      {"v1 unknown protocol", "PROXY UDP4 127.0.0.10 127.0.0.1 1 2\r\n"},
      {"v1 field missing", "PROXY TCP4 127.0.0.10 127.0.0.1 1\r\n"},
      {"v1 field too many", "PROXY TCP4 127.0.0.10 127.0.0.1 1 2 3\r\n"},
      {"v1 two spaces", "PROXY TCP4  127.0.0.10 127.0.0.1 1 2\r\n"},
      {"v1 a NUL in an address", std::string("PROXY TCP4 127.0.0.1\0 127.0.0.1 1 2\r\n", 37)},
      {"v1 oversize", "PROXY TCP6 " + std::string(200, 'f') + "\r\n"},
      {"v2 signature broken", "\r\n\r\n\0\r\nQUIX\n" + std::string("\x21\x11\x00\x0c", 4) + v4Bloco},
      {"v2 version 3", ProxyV2Cabecalho(0x31, 0x11, 12) + v4Bloco},
      {"v2 unknown command", ProxyV2Cabecalho(0x2F, 0x11, 12) + v4Bloco},
      {"v2 unix family", ProxyV2Cabecalho(0x21, 0x31, 216) + std::string(216, 'u')},
      {"v2 unknown family", ProxyV2Cabecalho(0x21, 0x41, 12) + v4Bloco},
      {"v2 datagram", ProxyV2Cabecalho(0x21, 0x12, 12) + v4Bloco},
      {"v2 length shorter than IPv4 addresses", ProxyV2Cabecalho(0x21, 0x11, 11) + v4Bloco},
      {"v2 length shorter than IPv6 addresses", ProxyV2Cabecalho(0x21, 0x21, 12) + v4Bloco},
      {"v2 length above the bound", ProxyV2Cabecalho(0x21, 0x11, 0xFFFF) + v4Bloco},
  };
  for (const auto& caso : casos) {
    TCabecalhoProxy cabecalho;
    const auto lidos = Le(cabecalho, caso.bytes);
    EXPECT_EQ(cabecalho.Estado(), TEstado::Invalido) << caso.nome;
    // A refusal must come early, whatever the header promises. The oversize v1 line is 213 bytes
    // long and one v2 header declares 65535, yet neither may make the reader take more than
    // kMaiorLinhaV1 bytes.
    EXPECT_LE(lidos, TCabecalhoProxy::kMaiorLinhaV1) << caso.nome;
    EXPECT_STRNE(cabecalho.Motivo(), "") << caso.nome;
  }
}

// A header cut short (or a length that promises more than comes) leaves
// the reader asking for more: the connection's deadline closes it.
TEST(CabecalhoProxy, AHeaderCutShortAsksForTheRest) {
  for (const std::string& inteiro : {ProxyV1("127.0.0.10"), ProxyV2("127.0.0.10")}) {
    // Tries each cut from no bytes at all to one byte short of the whole; the full length is left
    // out because it would complete the header. No cut may be taken for a malformed header.
    for (std::size_t corte = 0; corte < inteiro.size(); ++corte) {
      TCabecalhoProxy cabecalho;
      Le(cabecalho, inteiro.substr(0, corte));
      EXPECT_EQ(cabecalho.Estado(), TEstado::Lendo) << corte;
      EXPECT_GT(cabecalho.Falta(), 0u);
    }
  }
  // The header declares 40 bytes and only 12 follow, so the reader still asks for 40 - 12 = 28.
  TCabecalhoProxy mentiroso;
  Le(mentiroso, ProxyV2Cabecalho(0x21, 0x11, 40) + std::string(12, '\x01'));
  EXPECT_EQ(mentiroso.Estado(), TEstado::Lendo);
  EXPECT_EQ(mentiroso.Falta(), 28u);
}

TEST(RedesConfiaveis, MatchAddressesOfEitherFamilyAndRefuseTypos) {
  // Spaces around the commas are accepted, and an entry without a prefix length stands for that
  // one address.
  const auto redes = appserver::InterpretaRedesConfiaveis(
      "127.0.0.2, 10.1.0.0/16,2001:db8:5::/48 , ::1");
  const struct {
    const char* endereco;
    bool confiavel;
  } casos[] = {
      {"127.0.0.2", true},         {"::ffff:127.0.0.2", true}, {"127.0.0.3", false},
      {"10.1.255.7", true},        {"10.2.0.1", false},        {"2001:db8:5:ffff::1", true},
      {"2001:db8:6::1", false},    {"::1", true},              {"::2", false},
      {"not an address", false},
  };
  for (const auto& caso : casos)
    EXPECT_EQ(appserver::EnderecoConfiavel(redes, caso.endereco), caso.confiavel) << caso.endereco;

  for (const char* ruim : {"", "10.0.0.1/33", "10.0.0.1/-1", "10.0.0.0/8x", "10.0.0.1/8",
                           "2001:db8::1/129", "host.example", "10.0.0.1/", "10.0.0"}) {
    EXPECT_THROW(appserver::InterpretaRedeConfiavel(ruim), std::invalid_argument) << ruim;
  }
  // An empty entry between two commas refuses the whole list; it is not skipped.
  EXPECT_THROW(appserver::InterpretaRedesConfiaveis("10.0.0.1,,10.0.0.2"), std::invalid_argument);
  // A prefix of length 0 compares no bits, so the family alone decides: each IPv4 address matches
  // and an IPv6 one does not.
  EXPECT_TRUE(appserver::EnderecoConfiavel({appserver::InterpretaRedeConfiavel("0.0.0.0/0")},
                                           "198.51.100.1"));
  EXPECT_FALSE(appserver::EnderecoConfiavel({appserver::InterpretaRedeConfiavel("0.0.0.0/0")},
                                            "2001:db8::1"));
}

}  // namespace
}  // namespace rotulix::test
