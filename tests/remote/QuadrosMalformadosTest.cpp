/*
 * Sends hand-made frames over a bare socket to a real server and pins down three outcomes. A bad
 * request inside a sound frame gets an error and the connection goes on; a malformed sign-in also
 * ends the session; an oversized frame or a bad greeting gets an error and then the connection
 * closes. Except in the sign-in test, each test ends by having the ordinary client sign in and
 * fetch a class, which shows that the damage stayed with the connection that caused it.
 */
#include <gtest/gtest.h>

#include <optional>

#include "remote/ClientDataSet.h"
#include "remote/DataSets.h"
#include "remote/Frame.h"
#include "remote/Mensagens.h"
#include "remote/Protocol.h"
#include "remote/SMRotulixClient.h"
#include "tests/remote/support/Cliente.h"
#include "tests/remote/support/SocketCru.h"

namespace rotulix::test {
namespace {

using nlohmann::json;

// Each test gets its own server with default options, so whatever one test does to the server
// cannot influence another.
class QuadrosMalformadosTest : public ::testing::Test {
 protected:
  // The server still serves a well-behaved client in full.
  void ServidorContinuaAtendendo() {
    auto dataModulo = Entra(FServidor, kAna);
    // The data set may be created before the call, since its rows are fetched only when Reabre
    // opens it.
    remote::TClientDataSet alunos(remote::datasets::cdsAlunosDaTurma,
                                  dataModulo->SQLConexaoDataSnapQueltDrevik);
    remote::TSMRotulixClient(dataModulo->SQLConexaoDataSnapQueltDrevik).AlunosDaTurma(1, 2);
    // Counting all 40 students checks a complete answer, where a successful sign-in alone would
    // prove less.
    EXPECT_EQ(Reabre(alunos, "RM").size(), 40u);
  }

  TServidorDeTeste FServidor;
};

// Each bad request gets an error answer and the same connection goes on
// answering well-formed requests.
TEST_F(QuadrosMalformadosTest, BadRequestsGetAnErrorAndTheConnectionGoesOn) {
  // The brackets balance, so this is well-formed JSON: the error has to come from its depth or
  // from its not being an object, not from a syntax mistake.
  const std::string profundo = std::string(100000, '[') + std::string(100000, ']');
  // A value nested far deeper than any message needs, in a parameter that
  // must be an integer: the error message must not walk it.
  const std::string valorProfundo =
      R"({"id": 1, "op": "call", "method": "TSMRotulix.BuscaProfessor", "params": [{"type": "int32", "value": )" +
      std::string(80000, '[') + std::string(80000, ']') +
      R"(}, {"type": "wstring", "value": "x"}]})";
  // These brackets are inside a string and add no nesting. The error is due to the single
  // parameter, where BuscaProfessor takes two.
  const std::string profundoDentroDeTexto =
      R"({"id": 1, "op": "call", "method": "TSMRotulix.BuscaProfessor", "params": [{"type": "wstring", "value": ")" +
      std::string(50, '[') + R"("}]})";
  // Texts with an embedded NUL are built with an explicit length, 7 for "senha\0x"; without it the
  // string would end at the NUL and the case would send plain "senha". The numbers sit just past a
  // limit: 18446744073709551615 is 2^64 - 1, too big for a signed 64-bit integer, and 4294967296
  // is 2^32, which would become 0 if it were cut to 32 bits.
  const struct {
    const char* nome;
    std::string conteudo;
  } casos[] = {
      {"not JSON", "{\"id\": 1, \"op\": "},
      {"empty frame", ""},
      {"not an object", "[1, 2, 3]"},
      {"deep nesting", profundo},
      {"deeply nested parameter value", valorProfundo},
      {"nesting inside a text is only text", profundoDentroDeTexto},
      {"id beyond 64 bits",
       Chamada("TSMRotulix.BuscaProfessor", json::array({Texto("a"), Texto("b")}),
               json(18446744073709551615ULL))
           .dump()},
      {"NUL inside a text",
       Chamada("TSMRotulix.BuscaProfessor",
               json::array({Texto(kAna.Login),
                            {{"type", "wstring"}, {"value", std::string("senha\0x", 7)}}}))
           .dump()},
      {"NUL inside a search pattern",
       Chamada("TSMRotulix.ListaTurmas",
               json::array({Texto("%"),
                            Texto("%"),
                            Texto("%"),
                            Texto("%"),
                            {{"type", "wstring"}, {"value", std::string("%\0zz", 4)}}}))
           .dump()},
      {"very long method name", Chamada(std::string(200000, 'M'), json::array()).dump()},
      {"invalid UTF-8", "{\"id\": 1, \"op\": \"call\", \"method\": \"\xC3\x28\"}"},
      {"no id", json{{"op", "call"}, {"method", "TSMRotulix.BuscaProfessor"}}.dump()},
      {"text id",
       Chamada("TSMRotulix.BuscaProfessor", json::array({Texto("a"), Texto("b")}), "1").dump()},
      {"unknown op", json{{"id", 1}, {"op", "drop"}}.dump()},
      {"unknown method", Chamada("TSMRotulix.ApagaTudo", json::array()).dump()},
      {"method without class",
       Chamada("BuscaProfessor", json::array({Texto("a"), Texto("b")})).dump()},
      {"unknown provider",
       json{{"id", 1}, {"op", "fetch"}, {"class", "TSMRotulix"}, {"provider", "dspSenhas"}}.dump()},
      {"too few parameters",
       Chamada("TSMRotulix.BuscaProfessor", json::array({Texto("a")})).dump()},
      {"too many parameters",
       Chamada("TSMRotulix.BuscaProfessor", json::array({Texto("a"), Texto("b"), Texto("c")}))
           .dump()},
      {"wrong parameter type", Chamada("TSMRotulix.BuscaProfessor",
                                       json::array({Texto("a"), {{"type", "int32"}, {"value", 5}}}))
                                   .dump()},
      {"value of another type",
       Chamada("TSMRotulix.BuscaProfessor",
               json::array({Texto("a"), {{"type", "wstring"}, {"value", 5}}}))
           .dump()},
      {"integer out of range", Chamada("TSMRotulix.AlunosDaTurma",
                                       json::array({{{"type", "int32"}, {"value", 4294967296LL}},
                                                    {{"type", "int32"}, {"value", 1}}}))
                                   .dump()},
      {"unknown type",
       Chamada("TSMRotulix.BuscaProfessor", json::array({{{"type", "int64"}, {"value", 1}}}))
           .dump()},
      {"parameter without type",
       Chamada("TSMRotulix.BuscaProfessor", json::array({{{"value", "a"}}})).dump()},
      {"params not a list", Chamada("TSMRotulix.BuscaProfessor", json{{"0", "a"}}).dump()},
      {"bad base64",
       Chamada("TSMRotulix.BuscaProfessor", json::array({{{"type", "blob"}, {"value", "@@"}}}))
           .dump()},
  };
  // All cases share one connection on purpose: if one of them left the stream out of step, the
  // next exchange would show it.
  TSocketCru socket(FServidor.Porta());
  socket.Saudacao();
  for (const auto& caso : casos) {
    socket.Envia(caso.conteudo);
    const auto resposta = socket.Recebe();
    // Fatal, because the answer is dereferenced below and a closed connection would make every
    // later case fail too.
    ASSERT_TRUE(resposta.has_value()) << caso.nome << ": connection closed";
    EXPECT_TRUE(resposta->contains("error")) << caso.nome << ": " << resposta->dump();
    // Messages name what was wrong; they never carry the client's value whole.
    EXPECT_LT(resposta->dump().size(), 400u) << caso.nome;
    // An id is answered as sent, or not at all.
    if (!resposta->at("id").is_null()) {
      // Parsing throws for the cases that are not JSON, so a non-null id in the answer to one of
      // those fails the test as well.
      EXPECT_EQ(resposta->at("id"), json::parse(caso.conteudo).at("id")) << caso.nome;
    }

    // A valid sign-in follows each bad request. Its id 7 ties the next answer to this request, so
    // a second, stray answer to the bad one would be noticed.
    socket.EnviaJson(Chamada("TSMRotulix.BuscaProfessor",
                             json::array({Texto(kAna.Login), Texto(kAna.Senha)}), 7));
    const auto seguinte = socket.Recebe();
    ASSERT_TRUE(seguinte.has_value()) << caso.nome;
    EXPECT_EQ(seguinte->value("id", 0), 7) << caso.nome;
    // The first output value is the account's name, which shows that the call really ran and was
    // not merely acknowledged.
    EXPECT_EQ(seguinte->at("out").at(0).at("value"), kAna.Nome) << caso.nome;
  }
  ServidorContinuaAtendendo();
}

// A sign-in that cannot even be read still signs the connection out, as a
// refused one does.
TEST_F(QuadrosMalformadosTest, AMalformedSignInSignsTheConnectionOut) {
  // The login is right in all three; what is wrong is the password parameter: absent, declared as
  // int32, or declared as text but holding a number.
  const json malformados[] = {
      Chamada("TSMRotulix.BuscaProfessor", json::array({Texto(kAna.Login)}), 2),
      Chamada("TSMRotulix.BuscaProfessor",
              json::array({Texto(kAna.Login), {{"type", "int32"}, {"value", 1}}}), 2),
      Chamada("TSMRotulix.BuscaProfessor",
              json::array({Texto(kAna.Login), {{"type", "wstring"}, {"value", 1}}}), 2),
  };
  for (const auto& malformado : malformados) {
    // A new connection for each case, since the case before should have signed its own out.
    TSocketCru socket(FServidor.Porta());
    socket.Saudacao();
    socket.EnviaJson(Chamada("TSMRotulix.BuscaProfessor",
                             json::array({Texto(kAna.Login), Texto(kAna.Senha)}), 1));
    const auto entrada = socket.Recebe();
    ASSERT_TRUE(entrada.has_value());
    // Proves that the session was signed in first; otherwise the refusal at the end would say
    // nothing about the malformed request.
    ASSERT_EQ(entrada->at("out").at(0).at("value"), kAna.Nome);

    socket.EnviaJson(malformado);
    const auto recusa = socket.Recebe();
    ASSERT_TRUE(recusa.has_value());
    EXPECT_TRUE(recusa->contains("error")) << recusa->dump();

    // This request is well formed and names a class and subject that exist, so an error here
    // points to the lost session.
    socket.EnviaJson(Chamada(
        "TSMRotulix.AlunosDaTurma",
        json::array({{{"type", "int32"}, {"value", 1}}, {{"type", "int32"}, {"value", 2}}}), 3));
    const auto depois = socket.Recebe();
    ASSERT_TRUE(depois.has_value());
    EXPECT_TRUE(depois->contains("error"))
        << malformado.dump() << " left the session signed in: " << depois->dump();
  }
}

// What cannot be answered in step (an oversized frame, whose body is never
// read) or a peer that does not speak the protocol gets an error answer and
// the connection is closed.
TEST_F(QuadrosMalformadosTest, OversizedFramesAndBadGreetingsCloseTheConnection) {
  const struct {
    const char* nome;
    // Whether a proper greeting goes first. When false, the bytes below are the first thing the
    // server reads from this peer.
    bool saudar;
    std::string bytes;
  } casos[] = {
      {"frame over the limit", true,
       std::string(remote::MontaQuadro(std::string(remote::kMaxRequestFrameSize + 1, ' ')))},
      {"huge announced length", true, std::string("\xFF\xFF\xFF\xFF", 4) + "{}"},
      {"call before the greeting", false,
       remote::MontaQuadro(
           Chamada("TSMRotulix.BuscaProfessor", json::array({Texto("a"), Texto("b")})).dump())},
      {"other protocol version", false,
       remote::MontaQuadro(json{{"protocol", remote::kProtocolName}, {"version", 99}}.dump())},
      {"other protocol", false,
       remote::MontaQuadro(json{{"protocol", "http"}, {"version", 1}}.dump())},
      {"garbage greeting", false, remote::MontaQuadro("GET / HTTP/1.1")},
  };
  for (const auto& caso : casos) {
    TSocketCru socket(FServidor.Porta());
    if (caso.saudar) socket.Saudacao();
    // Sent raw because the cases bring their own length prefix. The huge one announces 0xFFFFFFFF
    // bytes and delivers two, so the server must refuse on the length alone instead of waiting for
    // the body.
    socket.EnviaBytes(caso.bytes);
    const auto resposta = socket.Recebe();
    ASSERT_TRUE(resposta.has_value()) << caso.nome;
    EXPECT_TRUE(resposta->contains("error")) << caso.nome << ": " << resposta->dump();
    // The order matters: the first Recebe takes the error answer, and only then can an empty
    // result mean that the connection was closed.
    EXPECT_FALSE(socket.Recebe().has_value()) << caso.nome << ": connection left open";
  }
  ServidorContinuaAtendendo();
}

TEST_F(QuadrosMalformadosTest, APeerThatVanishesMidFrameHarmsNobody) {
  {
    TSocketCru socket(FServidor.Porta());
    socket.Saudacao();
    // The prefix announces at least 256 bytes but only six follow before the socket goes out of
    // scope. The explicit length 4 is needed because the literal starts with a NUL.
    socket.EnviaBytes(std::string("\x00\x00\x01\x00", 4) + "{\"id\":");
  }
  {
    TSocketCru socket(FServidor.Porta());
    // Here the peer leaves even earlier, without a greeting and halfway through the four length
    // bytes.
    socket.EnviaBytes(std::string("\x00\x00", 2));
  }
  // Runs after both blocks, when the two broken sockets have already been destroyed.
  ServidorContinuaAtendendo();
}

}  // namespace
}  // namespace rotulix::test
