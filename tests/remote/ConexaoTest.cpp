#include <gtest/gtest.h>

#include <chrono>

#include <asio.hpp>

#include "remote/ClientDataSet.h"
#include "remote/DataSets.h"
#include "remote/RemoteErrors.h"
#include "remote/SMRotulixClient.h"
#include "tests/remote/support/Cliente.h"

namespace rotulix::testes {
namespace {

using remote::TSMRotulixClient;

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
    TServidorDeTeste servidor;
    porta = servidor.Porta();
  }  // the port is free again once the server has stopped
  const remote::TConfiguracaoServidor configuracao{"127.0.0.1", porta};
  std::vector<std::string> erros;
  remote::TDataModulo dataModulo(
      configuracao, [&erros](const std::exception& erro) { erros.push_back(erro.what()); });
  ASSERT_EQ(erros.size(), 1u);
  EXPECT_NE(erros[0].find(configuracao.Descricao()), std::string::npos) << erros[0];
  EXPECT_FALSE(dataModulo.SQLConexaoDataSnapQueltDrevik.Connected());
  try {
    dataModulo.SQLConexaoDataSnapQueltDrevik.SetConnected(true);
    FAIL() << "connected to a closed port";
  } catch (const remote::EConnectionError& erro) {
    EXPECT_NE(std::string(erro.what()).find(configuracao.Descricao()), std::string::npos)
        << erro.what();
  }
}

// A server that accepts the connection and then says nothing: the client
// gives up after its time limit with a message that names the server.
TEST(DataModulo, ASilentServerTimesOutWithAClearMessage) {
  asio::io_context contexto;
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
  EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(20));
  EXPECT_FALSE(conexao.Connected());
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
  ASSERT_EQ(antes.size(), 40u);

  servidor.Para();
  EXPECT_THROW(conexao.SetConnected(true), remote::EConnectionError);
  EXPECT_FALSE(conexao.Connected());
  servidor.Inicia();

  conexao.SetConnected(true);
  EXPECT_TRUE(conexao.Connected());
  TSMRotulixClient proxy(conexao);
  EXPECT_THROW(proxy.AlunosDaTurma(1, 2), remote::EServerError);
  ASSERT_EQ(proxy.BuscaProfessor(kAna.Login, kAna.Senha), kAna.Nome);
  proxy.AlunosDaTurma(1, 2);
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
  conexao.SetConnected(true);
  TSMRotulixClient proxy(conexao);
  EXPECT_EQ(proxy.BuscaProfessor(kJoao.Login, kJoao.Senha), kJoao.Nome);
}

}  // namespace
}  // namespace rotulix::testes
