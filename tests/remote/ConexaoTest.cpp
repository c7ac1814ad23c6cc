/*
 * Exercises the client's connection against a real test server that can be stopped and restarted,
 * against a port where nobody listens, and against peers that stay silent or answer with something
 * else. TServidorFalso plays those last peers: it runs its own network thread and records what
 * arrives, so a test can check both the error the client reports and what the client sent.
 * Failures reach the tests in two ways: building a TDataModulo hands them to a callback, while
 * SetConnected and the proxy calls throw. A restarted server knows nothing of earlier sign-ins, so
 * those tests sign in after they reconnect.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

#include <asio.hpp>

#include "remote/ClientDataSet.h"
#include "remote/DataSets.h"
#include "remote/Frame.h"
#include "remote/RemoteErrors.h"
#include "remote/SMRotulixClient.h"
#include "tests/remote/support/Cliente.h"
#include "tests/support/CliRun.h"
#include "tests/support/TempFiles.h"

namespace rotulix::test {
namespace {

using remote::TSMRotulixClient;

// The callback only collects errors, so an empty list together with Connected() shows that the
// constructor itself made the connection. Nobody has signed in yet, which is why the teacher id is
// still 0.
TEST(DataModulo, ConnectsOnCreationAndNamesTheConnectionKind) {
  TServidorDeTeste servidor;
  std::vector<std::string> erros;
  remote::TDataModulo dataModulo(servidor.Configuracao(), [&erros](const std::exception& erro) {
    erros.push_back(erro.what());
  });
  EXPECT_TRUE(erros.empty());
  EXPECT_TRUE(dataModulo.SQLConexaoDataSnapQueltDrevik.Connected());
  EXPECT_EQ(dataModulo.TipoConexao(), " - Conexão: Internet");
  EXPECT_EQ(dataModulo.IdProfessorLogado(), 0);
  EXPECT_EQ(dataModulo.SQLConexaoDataSnapQueltDrevik.Params.at("HostName"), "127.0.0.1");
  EXPECT_EQ(dataModulo.SQLConexaoDataSnapQueltDrevik.Params.at("Port"),
            std::to_string(servidor.Porta()));
}

// A failed connection at creation is reported and the program goes on; the
// next operation raises an error that names the host and port.
TEST(DataModulo, AnUnreachableServerIsReportedWithHostAndPort) {
  std::uint16_t porta = 0;
  {
    // This server is started only to learn a port number that nothing will be listening on once
    // the block ends.
    TServidorDeTeste servidor;
    porta = servidor.Porta();
  }  // the port is free again once the server has stopped
  const remote::TConfiguracaoServidor configuracao{"127.0.0.1", porta};
  std::vector<std::string> erros;
  remote::TDataModulo dataModulo(
      configuracao, [&erros](const std::exception& erro) { erros.push_back(erro.what()); });
  // A fatal check, because erros[0] is read right after it.
  ASSERT_EQ(erros.size(), 1u);
  EXPECT_NE(erros[0].find(configuracao.Descricao()), std::string::npos) << erros[0];
  EXPECT_FALSE(dataModulo.SQLConexaoDataSnapQueltDrevik.Connected());
  try {
    // The same failure now has to arrive as an exception, since the callback only served the
    // attempt made during construction.
    dataModulo.SQLConexaoDataSnapQueltDrevik.SetConnected(true);
    FAIL() << "connected to a closed port";
  } catch (const remote::EConnectionError& erro) {
    EXPECT_NE(std::string(erro.what()).find(configuracao.Descricao()), std::string::npos)
        << erro.what();
    // In the user's words, not the system's English.
    EXPECT_NE(std::string(erro.what()).find("a conexão foi recusada"), std::string::npos)
        << erro.what();
  }
}

// A server that accepts the connection and then says nothing: the client
// gives up after its time limit with a message that names the server.
TEST(DataModulo, ASilentServerTimesOutWithAClearMessage) {
  asio::io_context contexto;
  // Port 0 lets the system pick a free port. Nothing ever calls accept and contexto is never run,
  // but the system completes the TCP handshake for a listening socket by itself, so connecting
  // succeeds and only the reply is missing.
  asio::ip::tcp::acceptor mudo(contexto, {asio::ip::make_address("127.0.0.1"), 0});
  const remote::TConfiguracaoServidor configuracao{"127.0.0.1", mudo.local_endpoint().port()};
  remote::TConexaoServidor conexao;
  conexao.Params["HostName"] = configuracao.Host;
  conexao.Params["Port"] = std::to_string(configuracao.Porta);
  conexao.TempoLimiteResposta = std::chrono::milliseconds(500);
  const auto inicio = std::chrono::steady_clock::now();
  try {
    conexao.SetConnected(true);
    FAIL() << "a silent server was taken for a working one";
  } catch (const remote::EConnectionError& erro) {
    const std::string mensagem = erro.what();
    EXPECT_NE(mensagem.find(configuracao.Descricao()), std::string::npos) << mensagem;
    EXPECT_NE(mensagem.find("não respondeu"), std::string::npos) << mensagem;
  }
  // Far looser than the 500 ms limit, so a slow machine does not fail the test; it only shows that
  // the wait ends.
  EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(20));
  EXPECT_FALSE(conexao.Connected());
}

// Something on a port that is not a Rotulix server: it accepts every
// connection, counts them, keeps what it receives, and answers the first
// bytes of each with its reply (or with nothing).
class TServidorFalso {
 public:
  // The first accept is queued before the thread starts, because run() returns as soon as it has
  // no work left.
  explicit TServidorFalso(std::string resposta) : FResposta(std::move(resposta)) {
    Aceita();
    FThread = std::jthread([this] { FContexto.run(); });
  }
  ~TServidorFalso() {
    // An accept is always pending unless one has failed, so without stop() run() would not return
    // and the join would hang.
    FContexto.stop();
    FThread.join();
  }

  std::uint16_t Porta() const { return FAceitador.local_endpoint().port(); }
  int Conexoes() const { return FConexoes; }
  std::string Recebido() {
    // The network thread appends to FRecebido while the test reads it, so the caller gets a copy
    // made under the lock.
    std::lock_guard trava(FTrava);
    return FRecebido;
  }

 private:
  // The state of one accepted connection. The handler of each pending read holds a shared_ptr to
  // it, which keeps the socket and buffer alive during the read; when a read fails, the last
  // reference goes and the socket closes.
  struct TCliente {
    asio::ip::tcp::socket socket;
    std::array<char, 4096> buffer{};
    bool respondeu = false;
  };

  void Aceita() {
    FAceitador.async_accept([this](const asio::error_code& erro, asio::ip::tcp::socket socket) {
      if (erro) return;
      ++FConexoes;
      Le(std::make_shared<TCliente>(TCliente{std::move(socket)}));
      // Queues the next accept, so a second connection by the client would be counted rather than
      // left waiting unseen.
      Aceita();
    });
  }

  void Le(std::shared_ptr<TCliente> cliente) {
    cliente->socket.async_read_some(asio::buffer(cliente->buffer),
                                    [this, cliente](const asio::error_code& erro, std::size_t n) {
                                      if (erro) return;
                                      {
                                        // The lock covers only the append, so Recebido() is not
                                        // held up by the blocking write below.
                                        std::lock_guard trava(FTrava);
                                        FRecebido.append(cliente->buffer.data(), n);
                                      }
                                      // The reply goes out once, and only after the client has
                                      // sent something. An empty FResposta leaves the peer silent,
                                      // though it goes on reading and recording.
                                      if (!cliente->respondeu && !FResposta.empty()) {
                                        cliente->respondeu = true;
                                        asio::write(cliente->socket, asio::buffer(FResposta));
                                      }
                                      Le(cliente);
                                    });
  }

  std::string FResposta;
  asio::io_context FContexto;
  // Built from FContexto, so it must stay declared after it: members are initialised in
  // declaration order.
  asio::ip::tcp::acceptor FAceitador{FContexto, {asio::ip::make_address("127.0.0.1"), 0}};
  std::atomic<int> FConexoes{0};
  std::mutex FTrava;
  std::string FRecebido;
  // Declared last so that it is destroyed before the members its handlers use.
  std::jthread FThread;
};

// Whatever answers on the port, the client connects once, says what is
// wrong within its time limit plus a little, and never sends a password to
// something that did not greet it as a Rotulix server.
TEST(DataModulo, WhatIsNotARotulixServerIsLeftBeforeThePasswordIsSent) {
  const std::string naoFala = "não fala o protocolo do Rotulix";
  // Each case breaks the greeting at a different layer: no bytes, a sound frame with bad content,
  // or bytes that are no frame. Read as a big-endian length, "HTTP" is 0x48545450, about 1.2 GB,
  // and four 0xFF bytes are 4294967295. Both cases expect the protocol error and not the timeout,
  // so the client must refuse such a length instead of waiting for the bytes.
  const struct {
    const char* caso;
    std::string resposta;
    std::string erro;
  } casos[] = {
      {"silent", "", "não respondeu"},
      {"not JSON", remote::MontaQuadro("hello, world"), naoFala},
      {"nested too deep", remote::MontaQuadro(std::string(5000, '[') + std::string(5000, ']')),
       naoFala},
      {"another protocol", remote::MontaQuadro(R"({"protocol":"other-rpc","version":1})"), naoFala},
      {"an HTTP server", "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n", naoFala},
      {"a 4 GiB frame", std::string("\xFF\xFF\xFF\xFF") + "{}", naoFala},
  };
  const std::string senha = "senha-que-nao-pode-sair";
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    // A new peer for each case, so the connection count and the recorded bytes start empty.
    TServidorFalso falso(caso.resposta);
    remote::TConexaoServidor conexao;
    conexao.Params["HostName"] = "127.0.0.1";
    conexao.Params["Port"] = std::to_string(falso.Porta());
    conexao.TempoLimiteResposta = std::chrono::milliseconds(1000);
    const auto inicio = std::chrono::steady_clock::now();
    std::vector<std::string> erros;
    try {
      conexao.SetConnected(true);
    } catch (const remote::ERemoteError& erro) {
      erros.push_back(erro.what());
    }
    try {
      // Signing in on the failed connection is the moment a password could leak, and it has to
      // raise the stored error again.
      TSMRotulixClient(conexao).BuscaProfessor("ana", senha);
    } catch (const remote::ERemoteError& erro) {
      erros.push_back(erro.what());
    }
    // Two full waits of 1000 ms would still fit in this bound; it is the count of one connection
    // below that rules out a second attempt.
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(3));
    ASSERT_EQ(erros.size(), 2u);
    EXPECT_EQ(erros[1], erros[0]) << "the same failure, reported again without a new connection";
    EXPECT_NE(erros[0].find(caso.erro), std::string::npos) << erros[0];
    EXPECT_NE(erros[0].find("127.0.0.1:" + std::to_string(falso.Porta())), std::string::npos)
        << erros[0];
    EXPECT_FALSE(conexao.Connected());
    EXPECT_EQ(falso.Conexoes(), 1);
    EXPECT_EQ(falso.Recebido().find(senha), std::string::npos);
  }
}

// The command line connects once and says so once.
TEST(DataModulo, TheCommandLineReportsAServerThatIsNotRotulixOnce) {
  TServidorFalso http("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n");
  test::TempDir pasta;
  const auto arquivoSenha = pasta.Path() / "senha";
  // The temporary stream closes at the end of this statement, so the password is on disk before
  // the program starts.
  std::ofstream(arquivoSenha) << "senha-que-nao-pode-sair\n";
  const auto resultado = Executa({test::CliProgram().string(), "classes", "--server",
                                  "127.0.0.1:" + std::to_string(http.Porta()), "--user", "ana",
                                  "--password-file", arquivoSenha.string()});
  EXPECT_EQ(resultado.Codigo, 1);
  const std::string mensagem = "não fala o protocolo do Rotulix";
  const auto primeira = resultado.Erros.find(mensagem);
  EXPECT_NE(primeira, std::string::npos) << resultado.Erros;
  // Searching from one past the first match finds a second copy of the message, if there is one.
  EXPECT_EQ(resultado.Erros.find(mensagem, primeira + 1), std::string::npos) << resultado.Erros;
  EXPECT_EQ(http.Conexoes(), 1);
  EXPECT_EQ(http.Recebido().find("senha-que-nao-pode-sair"), std::string::npos);
}

// After the server restarts, setting the connection connected again
// reconnects; the new server session needs a new sign-in.
TEST(DataModulo, ReconnectsAfterTheServerRestarts) {
  TServidorDeTeste servidor;
  auto dataModulo = Entra(servidor, kAna);
  auto& conexao = dataModulo->SQLConexaoDataSnapQueltDrevik;
  remote::TClientDataSet cdsAlunosDaTurma(remote::datasets::cdsAlunosDaTurma, conexao);
  TSMRotulixClient(conexao).AlunosDaTurma(1, 2);
  const auto antes = Reabre(cdsAlunosDaTurma, "RM");
  // Makes sure the reference list has rows; otherwise the comparison at the end could pass with
  // two empty lists.
  ASSERT_EQ(antes.size(), 40u);

  servidor.Para();
  // The client still holds its old connection here, so SetConnected(true) must notice that it is
  // dead and fail to open another, not return early.
  EXPECT_THROW(conexao.SetConnected(true), remote::EConnectionError);
  EXPECT_FALSE(conexao.Connected());
  servidor.Inicia();

  // Params are unchanged, so this works only because the server came back on the same port.
  conexao.SetConnected(true);
  EXPECT_TRUE(conexao.Connected());
  TSMRotulixClient proxy(conexao);
  // EServerError, not EConnectionError: the call reached the new server, which refused it for lack
  // of a sign-in.
  EXPECT_THROW(proxy.AlunosDaTurma(1, 2), remote::EServerError);
  ASSERT_EQ(proxy.BuscaProfessor(kAna.Login, kAna.Senha), kAna.Nome);
  proxy.AlunosDaTurma(1, 2);
  // The dataset was created before the restart and is reused as it is, so it must work over the
  // reopened connection.
  EXPECT_EQ(Reabre(cdsAlunosDaTurma, "RM"), antes);
}

// A connection lost without the client noticing (the server went away
// between two operations) is found lost at the next connect.
TEST(DataModulo, AConnectionDroppedWhileIdleIsReopenedByTheNextOperation) {
  TServidorDeTeste servidor;
  remote::TDataModulo dataModulo(servidor.Configuracao());
  auto& conexao = dataModulo.SQLConexaoDataSnapQueltDrevik;
  ASSERT_TRUE(conexao.Connected());
  servidor.Para();
  servidor.Inicia();
  // No client call ran between the stop and the restart, so nothing has told the connection that
  // it was lost.
  conexao.SetConnected(true);
  TSMRotulixClient proxy(conexao);
  EXPECT_EQ(proxy.BuscaProfessor(kJoao.Login, kJoao.Senha), kJoao.Nome);
}

}  // namespace
}  // namespace rotulix::test
