#include <gtest/gtest.h>

#include <optional>

#include <asio.hpp>
#include <poll.h>

#include "remote/ClientDataSet.h"
#include "remote/DataSets.h"
#include "remote/Frame.h"
#include "remote/Mensagens.h"
#include "remote/Protocol.h"
#include "remote/SMRotulixClient.h"
#include "tests/remote/support/Cliente.h"

namespace rotulix::testes {
namespace {

using nlohmann::json;

// A client that writes raw bytes, to send what the real client never would.
class TSocketCru {
 public:
  explicit TSocketCru(std::uint16_t porta) {
    FSocket.connect({asio::ip::make_address("127.0.0.1"), porta});
  }

  void EnviaBytes(std::string_view bytes) { asio::write(FSocket, asio::buffer(bytes)); }
  void Envia(std::string_view conteudo) { EnviaBytes(remote::MontaQuadro(conteudo)); }
  void EnviaJson(const json& mensagem) { Envia(std::string_view(mensagem.dump())); }

  // The next answer; nothing when the server closed the connection.
  std::optional<json> Recebe() {
    remote::TCabecalhoQuadro cabecalho{};
    if (!LeTudo(asio::buffer(cabecalho))) return std::nullopt;
    std::string conteudo(remote::TamanhoDoQuadro(cabecalho), '\0');
    if (!LeTudo(asio::buffer(conteudo))) return std::nullopt;
    return json::parse(conteudo);
  }

  void Saudacao() {
    EnviaJson(remote::SaudacaoDoCliente("teste"));
    const auto resposta = Recebe();
    ASSERT_TRUE(resposta.has_value());
    ASSERT_FALSE(resposta->contains("error")) << resposta->dump();
  }

 private:
  // Waits at most ten seconds for the data, so a server that hangs fails the test.
  bool LeTudo(asio::mutable_buffer destino) {
    std::size_t lidos = 0;
    while (lidos < destino.size()) {
      pollfd estado{FSocket.native_handle(), POLLIN, 0};
      if (::poll(&estado, 1, 10000) <= 0) return false;
      asio::error_code erro;
      lidos += FSocket.read_some(asio::buffer(destino + lidos), erro);
      if (erro) return false;
    }
    return true;
  }

  asio::io_context FContexto;
  asio::ip::tcp::socket FSocket{FContexto};
};

json Chamada(const std::string& metodo, json params, json id = 1) {
  return {{"id", id}, {"op", "call"}, {"method", metodo}, {"params", std::move(params)}};
}

json Texto(const char* valor) { return {{"type", "wstring"}, {"value", valor}}; }

class QuadrosMalformadosTest : public ::testing::Test {
 protected:
  // The server still serves a well-behaved client in full.
  void ServidorContinuaAtendendo() {
    auto dataModulo = Entra(FServidor, kAna);
    remote::TClientDataSet alunos(remote::datasets::cdsAlunosDaTurma, dataModulo->SQLConexaoDataSnapQueltDrevik);
    remote::TSMRotulixClient(dataModulo->SQLConexaoDataSnapQueltDrevik).AlunosDaTurma(1, 2);
    EXPECT_EQ(Reabre(alunos, "RM").size(), 40u);
  }

  TServidorDeTeste FServidor;
};

// Each bad request gets an error answer and the same connection goes on
// answering well-formed requests.
TEST_F(QuadrosMalformadosTest, BadRequestsGetAnErrorAndTheConnectionGoesOn) {
  const std::string profundo = std::string(100000, '[') + std::string(100000, ']');
  const struct {
    const char* nome;
    std::string conteudo;
  } casos[] = {
      {"not JSON", "{\"id\": 1, \"op\": "},
      {"empty frame", ""},
      {"not an object", "[1, 2, 3]"},
      {"deep nesting", profundo},
      {"invalid UTF-8", "{\"id\": 1, \"op\": \"call\", \"method\": \"\xC3\x28\"}"},
      {"no id", json{{"op", "call"}, {"method", "TSMRotulix.BuscaProfessor"}}.dump()},
      {"text id", Chamada("TSMRotulix.BuscaProfessor", json::array({Texto("a"), Texto("b")}), "1").dump()},
      {"unknown op", json{{"id", 1}, {"op", "drop"}}.dump()},
      {"unknown method", Chamada("TSMRotulix.ApagaTudo", json::array()).dump()},
      {"method without class", Chamada("BuscaProfessor", json::array({Texto("a"), Texto("b")})).dump()},
      {"unknown provider", json{{"id", 1}, {"op", "fetch"}, {"class", "TSMRotulix"}, {"provider", "dspSenhas"}}.dump()},
      {"too few parameters", Chamada("TSMRotulix.BuscaProfessor", json::array({Texto("a")})).dump()},
      {"too many parameters",
       Chamada("TSMRotulix.BuscaProfessor", json::array({Texto("a"), Texto("b"), Texto("c")})).dump()},
      {"wrong parameter type",
       Chamada("TSMRotulix.BuscaProfessor", json::array({Texto("a"), {{"type", "int32"}, {"value", 5}}})).dump()},
      {"value of another type",
       Chamada("TSMRotulix.BuscaProfessor", json::array({Texto("a"), {{"type", "wstring"}, {"value", 5}}})).dump()},
      {"integer out of range",
       Chamada("TSMRotulix.AlunosDaTurma",
               json::array({{{"type", "int32"}, {"value", 4294967296LL}}, {{"type", "int32"}, {"value", 1}}}))
           .dump()},
      {"unknown type", Chamada("TSMRotulix.BuscaProfessor", json::array({{{"type", "int64"}, {"value", 1}}})).dump()},
      {"parameter without type", Chamada("TSMRotulix.BuscaProfessor", json::array({{{"value", "a"}}})).dump()},
      {"params not a list", Chamada("TSMRotulix.BuscaProfessor", json{{"0", "a"}}).dump()},
      {"bad base64", Chamada("TSMRotulix.BuscaProfessor", json::array({{{"type", "blob"}, {"value", "@@"}}})).dump()},
  };
  TSocketCru socket(FServidor.Porta());
  socket.Saudacao();
  for (const auto& caso : casos) {
    socket.Envia(caso.conteudo);
    const auto resposta = socket.Recebe();
    ASSERT_TRUE(resposta.has_value()) << caso.nome << ": connection closed";
    EXPECT_TRUE(resposta->contains("error")) << caso.nome << ": " << resposta->dump();

    socket.EnviaJson(Chamada("TSMRotulix.BuscaProfessor", json::array({Texto(kAna.Login), Texto(kAna.Senha)}), 7));
    const auto seguinte = socket.Recebe();
    ASSERT_TRUE(seguinte.has_value()) << caso.nome;
    EXPECT_EQ(seguinte->value("id", 0), 7) << caso.nome;
    EXPECT_EQ(seguinte->at("out").at(0).at("value"), kAna.Nome) << caso.nome;
  }
  ServidorContinuaAtendendo();
}

// What cannot be answered in step (an oversized frame, whose body is never
// read) or a peer that does not speak the protocol gets an error answer and
// the connection is closed.
TEST_F(QuadrosMalformadosTest, OversizedFramesAndBadGreetingsCloseTheConnection) {
  const struct {
    const char* nome;
    bool saudar;
    std::string bytes;
  } casos[] = {
      {"frame over the limit", true,
       std::string(remote::MontaQuadro(std::string(remote::kMaxRequestFrameSize + 1, ' ')))},
      {"huge announced length", true, std::string("\xFF\xFF\xFF\xFF", 4) + "{}"},
      {"call before the greeting", false,
       remote::MontaQuadro(Chamada("TSMRotulix.BuscaProfessor", json::array({Texto("a"), Texto("b")})).dump())},
      {"other protocol version", false,
       remote::MontaQuadro(json{{"protocol", remote::kProtocolName}, {"version", 99}}.dump())},
      {"other protocol", false, remote::MontaQuadro(json{{"protocol", "http"}, {"version", 1}}.dump())},
      {"garbage greeting", false, remote::MontaQuadro("GET / HTTP/1.1")},
  };
  for (const auto& caso : casos) {
    TSocketCru socket(FServidor.Porta());
    if (caso.saudar) socket.Saudacao();
    socket.EnviaBytes(caso.bytes);
    const auto resposta = socket.Recebe();
    ASSERT_TRUE(resposta.has_value()) << caso.nome;
    EXPECT_TRUE(resposta->contains("error")) << caso.nome << ": " << resposta->dump();
    EXPECT_FALSE(socket.Recebe().has_value()) << caso.nome << ": connection left open";
  }
  ServidorContinuaAtendendo();
}

TEST_F(QuadrosMalformadosTest, APeerThatVanishesMidFrameHarmsNobody) {
  {
    TSocketCru socket(FServidor.Porta());
    socket.Saudacao();
    socket.EnviaBytes(std::string("\x00\x00\x01\x00", 4) + "{\"id\":");
  }
  {
    TSocketCru socket(FServidor.Porta());
    socket.EnviaBytes(std::string("\x00\x00", 2));
  }
  ServidorContinuaAtendendo();
}

}  // namespace
}  // namespace rotulix::testes
