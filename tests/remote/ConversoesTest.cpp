/*
 * Pins down the edge cases of small conversions: leading digits to integers, Base64, frame
 * headers, JSON to typed values, and server addresses. Most tests walk a table of inputs and
 * expected results. Bad input is reported differently by each: InteiroDosDigitosIniciais returns
 * 0, DecodificaBase64 an empty optional, and JsonParaValor and InterpretaEnderecoServidor throw.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <limits>

#include "remote/Base64.h"
#include "remote/ConfiguracaoServidor.h"
#include "remote/DigitosIniciais.h"
#include "remote/Frame.h"
#include "remote/RemoteErrors.h"
#include "remote/ValorJson.h"
#include "tests/support/TempFiles.h"

namespace rotulix::remote {
namespace {

// Only an optional minus sign may come before the digits; a leading space or plus sign gives 0.
// Digits are taken while the value still fits: 2147483648 stops at 214748364, since the final 8
// would pass 2147483647. The smallest integer has no positive counterpart in 32 bits, so it has a
// case of its own.
TEST(DigitosIniciais, WholeNumbersLeadingDigitsAndNothing) {
  const struct {
    const char* texto;
    std::int32_t esperado;
  } casos[] = {
      {"42", 42},
      {"-7", -7},
      {"0", 0},
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"12abc", 12},
      {"007x", 7},
      {"3 A", 3},
      {"abc", 0},
      {"", 0},
      {" 12", 0},
      {"-", 0},
      {"+5", 0},
      {"1.5", 1},
      // Too large for 32 bits: the leading digits stop before the overflow.
      {"2147483648", 214748364},
      {"99999999999", 999999999},
  };
  for (const auto& caso : casos) {
    EXPECT_EQ(InteiroDosDigitosIniciais(caso.texto), caso.esperado) << '"' << caso.texto << '"';
  }
}

TEST(Base64, RoundTripsEveryLengthAndByteValue) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  // Lengths 0 to 256 cover every remainder modulo 3, and so endings with no, one and two padding
  // characters.
  for (std::size_t tamanho = 0; tamanho <= bytes.size(); tamanho += 1) {
    const auto parte = bytes.substr(0, tamanho);
    const auto texto = CodificaBase64(parte);
    EXPECT_EQ(texto.size() % 4, 0u);
    EXPECT_EQ(DecodificaBase64(texto), parte) << tamanho;
  }
  EXPECT_EQ(CodificaBase64("Man"), "TWFu");
  EXPECT_EQ(CodificaBase64("Ma"), "TWE=");
  EXPECT_EQ(CodificaBase64("M"), "TQ==");
}

TEST(Base64, RefusesMalformedText) {
  // In order: a short group, padding inside a group, too much padding, a group of padding only, a
  // line break, a character outside the alphabet, and padding first.
  for (const char* texto : {"TWF", "TW=u", "T===", "TWFu====", "TW\nu", "TWF*", "=TWF"}) {
    EXPECT_FALSE(DecodificaBase64(texto).has_value()) << texto;
  }
}

TEST(Frame, HeaderIsBigEndianLengthOfThePayload) {
  // The length bytes 00 01 02 03 all differ, so any swap in their order shows up.
  const auto quadro = MontaQuadro(std::string(0x010203, 'x'));
  ASSERT_EQ(quadro.size(), 0x010203u + 4);
  EXPECT_EQ(static_cast<unsigned char>(quadro[0]), 0x00);
  EXPECT_EQ(static_cast<unsigned char>(quadro[1]), 0x01);
  EXPECT_EQ(static_cast<unsigned char>(quadro[2]), 0x02);
  EXPECT_EQ(static_cast<unsigned char>(quadro[3]), 0x03);
  // 255 and 256 sit on either side of a byte boundary, 70000 needs a third byte, and the last is
  // the largest payload allowed.
  for (const std::size_t tamanho : {0ul, 1ul, 255ul, 256ul, 70000ul, kMaxFrameSize}) {
    EXPECT_EQ(TamanhoDoQuadro(CabecalhoDoQuadro(tamanho)), tamanho);
  }
}

TEST(ValorJson, ReadsEachTypeAndRefusesMismatches) {
  EXPECT_EQ(JsonParaValor(nlohmann::json(7), TTipoDado::tdInt32), TValor(std::int32_t{7}));
  EXPECT_EQ(JsonParaValor(nlohmann::json("Conceição"), TTipoDado::tdWideString), TValor(std::string("Conceição")));
  EXPECT_EQ(JsonParaValor(nlohmann::json("/9j/"), TTipoDado::tdBlob), TValor(TBlob{"\xFF\xD8\xFF"}));
  // Null is accepted whatever the column type suggests: here an integer column gives a null value,
  // not 0.
  EXPECT_TRUE(ValorNulo(JsonParaValor(nlohmann::json(nullptr), TTipoDado::tdInt32)));
  const struct {
    nlohmann::json valor;
    TTipoDado tipo;
  } recusados[] = {
      {nlohmann::json(2147483648LL), TTipoDado::tdInt32},
      {nlohmann::json(-2147483649LL), TTipoDado::tdInt32},
      {nlohmann::json(1.5), TTipoDado::tdInt32},
      {nlohmann::json("7"), TTipoDado::tdInt32},
      {nlohmann::json(7), TTipoDado::tdWideString},
      {nlohmann::json::array(), TTipoDado::tdWideString},
      {nlohmann::json("não é base64"), TTipoDado::tdBlob},
  };
  for (const auto& caso : recusados) {
    EXPECT_THROW(JsonParaValor(caso.valor, caso.tipo), EProtocolError) << caso.valor.dump();
  }
}

// One colon separates host and port, but several without brackets make the whole text an IPv6
// address, so "::1" keeps the default port 2017. An IPv6 address with a port needs brackets, and
// Descricao puts them back.
TEST(ConfiguracaoServidor, ReadsHostAndPortForms) {
  const struct {
    const char* texto;
    const char* host;
    std::uint16_t porta;
  } casos[] = {
      {"escola.example", "escola.example", 2017},
      {"10.0.0.5:3000", "10.0.0.5", 3000},
      {"[::1]:2100", "::1", 2100},
      {"[fe80::1]", "fe80::1", 2017},
      {"::1", "::1", 2017},
      {" servidor:65535 ", "servidor", 65535},
  };
  for (const auto& caso : casos) {
    const auto configuracao = InterpretaEnderecoServidor(caso.texto);
    EXPECT_EQ(configuracao.Host, caso.host) << caso.texto;
    EXPECT_EQ(configuracao.Porta, caso.porta) << caso.texto;
  }
  // Port 65536 would wrap to 0 in 16 bits, so the range has to be checked before narrowing.
  for (const char* invalido : {"", ":2017", "host:0", "host:65536", "host:abc", "host:", "[::1", "[::1]x"}) {
    EXPECT_THROW(InterpretaEnderecoServidor(invalido), ERemoteError) << invalido;
  }
  EXPECT_EQ((TConfiguracaoServidor{"::1", 2017}).Descricao(), "[::1]:2017");
}

TEST(ConfiguracaoServidor, CommandLineThenEnvironmentThenFileThenLoopback) {
  test::TempDir pasta;
  const auto arquivo = pasta.Path() / "rotulix.conf";
  // The comment, blank line, indentation and unknown key must all be tolerated by the reader.
  std::ofstream(arquivo) << "# Rotulix\n\n  server = arquivo.example:2200\nother = x\n";
  const auto semArquivo = pasta.Path() / "ausente.conf";
  const struct {
    std::optional<std::string> linha;
    std::optional<std::string> ambiente;
    std::filesystem::path arquivo;
    std::string esperado;
  } casos[] = {
      {"linha.example:2100", "ambiente.example:2101", arquivo, "linha.example:2100"},
      {std::nullopt, "ambiente.example:2101", arquivo, "ambiente.example:2101"},
      {std::nullopt, std::nullopt, arquivo, "arquivo.example:2200"},
      {std::nullopt, std::nullopt, semArquivo, "127.0.0.1:2017"},
  };
  // Each row drops the source that won the row before, and a file that does not exist leads to the
  // loopback default, not an error.
  for (const auto& caso : casos) {
    EXPECT_EQ(CarregaConfiguracaoServidor(caso.linha, caso.ambiente, caso.arquivo).Descricao(), caso.esperado);
  }
}

}  // namespace
}  // namespace rotulix::remote
