// The server behind a load balancer that sends the PROXY protocol: a fake
// balancer on 127.0.0.2 relays clients named 127.0.0.10 to 127.0.0.40, and
// the throttle, the connection cap and the log see those addresses; a
// header from anyone else, a balancer's connection without one and every
// malformed header close the connection, and the server keeps serving.
#include <gtest/gtest.h>

#include <functional>

#include "remote/ClientDataSet.h"
#include "remote/DataSets.h"
#include "remote/Frame.h"
#include "remote/Mensagens.h"
#include "remote/SMRotulixClient.h"
#include "remote/ValorLeitura.h"
#include "tests/remote/support/BalanceadorFalso.h"
#include "tests/remote/support/CabecalhosProxy.h"
#include "tests/remote/support/CertificadosDeTeste.h"
#include "tests/remote/support/Cliente.h"
#include "tests/remote/support/PorBackend.h"
#include "tests/remote/support/SocketCru.h"
#include "tests/support/TempFiles.h"

namespace rotulix::test {
namespace {

using THeader = std::function<std::string(const std::string&)>;

// One failure locks the (login, address group) pair out; no interval
// between checks of a login, so only the pair's own record decides.
const std::vector<std::string> kUmaFalhaBloqueia{
    "--trusted-proxy",          "127.0.0.2", "--signin-free-failures",      "1",
    "--signin-lockout-failures", "1",         "--signin-login-interval-ms", "0"};

std::string NomeDaEntrada(const nlohmann::json& resposta) {
  if (resposta.contains("error")) return "erro: " + resposta["error"].dump();
  return remote::ValorComoTexto(remote::LeRespostaDeChamada(resposta, 1).at(0).Valor);
}

// Signs in through a balancer that names the client.
std::string EntraComo(std::uint16_t porta, const std::string& cabecalho, const TContaDeTeste& conta,
                      const char* senha) {
  TBalanceadorFalso balanceador(porta, cabecalho);
  TSocketCru socket(balanceador.Porta());
  socket.Saudacao();
  return NomeDaEntrada(socket.Entra(conta.Login, senha));
}

class ProxyPorBackend : public TPorBackend {};

TEST_P(ProxyPorBackend, TheThrottleAndTheLogSeeTheAddressTheHeaderNames) {
  TServidorDeTeste servidor(Opcoes(kUmaFalhaBloqueia));
  const struct {
    const char* versao;
    THeader cabecalho;
    const char* atacante;
    const char* vizinho;
  } casos[] = {
      {"v1", [](const std::string& ip) { return ProxyV1(ip); }, "127.0.0.10", "127.0.0.11"},
      {"v2", [](const std::string& ip) { return ProxyV2(ip); }, "127.0.0.20", "127.0.0.21"},
  };
  for (const auto& caso : casos) {
    const auto login = caso.versao == std::string("v1") ? kAna : kJoao;
    EXPECT_EQ(EntraComo(servidor.Porta(), caso.cabecalho(caso.atacante), login, "errada"), "")
        << caso.versao;
    // The failing address is locked out of the login, right password or not...
    EXPECT_NE(EntraComo(servidor.Porta(), caso.cabecalho(caso.atacante), login, login.Senha)
                  .find("muitas tentativas"),
              std::string::npos)
        << caso.versao;
    // ... while the next client behind the same balancer is not held back.
    EXPECT_EQ(EntraComo(servidor.Porta(), caso.cabecalho(caso.vizinho), login, login.Senha),
              login.Nome)
        << caso.versao;
    EXPECT_NE(servidor.Diario().find("failed sign-in: login \"" + std::string(login.Login) +
                                     "\" from " + caso.atacante + "\n"),
              std::string::npos)
        << servidor.Diario();
  }
  EXPECT_EQ(servidor.Diario().find("from 127.0.0.2\n"), std::string::npos) << servidor.Diario();
}

ROTULIX_EM_CADA_BACKEND(ProxyPorBackend);

// The cap per address group counts the named client: a signed-in client
// holds its address's only place, a neighbour behind the balancer has its own.
TEST(Proxy, TheConnectionCapCountsTheNamedAddress) {
  TServidorDeTeste servidor(
      {{"--trusted-proxy", "127.0.0.2", "--max-connections-per-address", "1"}});
  TBalanceadorFalso trinta(servidor.Porta(), ProxyV2("127.0.0.30"));
  TBalanceadorFalso trintaEUm(servidor.Porta(), ProxyV1("127.0.0.31"));
  TSocketCru dentro(trinta.Porta());
  dentro.Saudacao();
  ASSERT_EQ(NomeDaEntrada(dentro.Entra(kAna.Login, kAna.Senha)), kAna.Nome);
  TSocketCru excedente(trinta.Porta());
  EXPECT_TRUE(excedente.FechadoPeloServidor(10000));
  TSocketCru vizinho(trintaEUm.Porta());
  vizinho.Saudacao();
  EXPECT_EQ(NomeDaEntrada(vizinho.Entra(kJoao.Login, kJoao.Senha)), kJoao.Nome);
}

// A client that gets in through a balancer naming 127.0.0.40: the server
// is still serving.
void AindaServe(const TServidorDeTeste& servidor, const std::string& caso) {
  EXPECT_EQ(EntraComo(servidor.Porta(), ProxyV2("127.0.0.40"), kAna, kAna.Senha), kAna.Nome)
      << caso;
}

TEST(Proxy, AMissingOrMalformedHeaderFromTheBalancerClosesTheConnection) {
  // A short frame deadline bounds the wait for a header cut short.
  TServidorDeTeste servidor({{"--trusted-proxy", "127.0.0.2/32", "--frame-timeout", "1"}});
  const std::string saudacao =
      remote::MontaQuadro(remote::SerializaMensagem(remote::SaudacaoDoCliente("teste")));
  const struct {
    const char* nome;
    std::string bytes;
  } casos[] = {
      {"no header, a greeting", saudacao},
      {"no header, a TLS hello", std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11)},
      {"truncated v1", ProxyV1("127.0.0.10").substr(0, 20)},
      {"truncated v2", ProxyV2("127.0.0.10").substr(0, 20)},
      {"v2 length longer than sent", ProxyV2Cabecalho(0x21, 0x11, 200) + std::string(12, '\1')},
      {"v2 length above the bound", ProxyV2Cabecalho(0x21, 0x11, 0xFFFF) + saudacao},
      {"v2 length shorter than its addresses", ProxyV2Cabecalho(0x21, 0x11, 4) + saudacao},
      {"v2 unknown family", ProxyV2Cabecalho(0x21, 0x51, 12) + std::string(12, '\1') + saudacao},
      {"v1 bad port", "PROXY TCP4 127.0.0.10 127.0.0.1 99999 2017\r\n" + saudacao},
      {"v1 oversize", "PROXY TCP4 " + std::string(300, '1') + "\r\n" + saudacao},
      {"garbage", std::string(64, '\xff')},
  };
  for (const auto& caso : casos) {
    TSocketCru socket(servidor.Porta(), "127.0.0.2");
    socket.EnviaBytes(caso.bytes);
    EXPECT_TRUE(socket.FechadoPeloServidor(10000)) << caso.nome;
    AindaServe(servidor, caso.nome);
  }
  // The line is in the server's language; its reason is not.
  for (const char* motivo : {" 127.0.0.2 ", ": no PROXY protocol signature\n",
                             ": no PROXY protocol header in time\n",
                             ": PROXY version 1 port malformed\n"})
    EXPECT_NE(servidor.Diario().find(motivo), std::string::npos) << motivo << servidor.Diario();
}

// Only the listed balancers may name a client: from any other address the
// header is refused (as any bytes that are no frame are) and names nobody.
TEST(Proxy, AHeaderFromAnAddressNotTrustedIsRefused) {
  TServidorDeTeste servidor({{"--trusted-proxy", "127.0.0.2", "--signin-free-failures", "1",
                              "--signin-lockout-failures", "1"}});
  for (const auto& cabecalho : {ProxyV1("127.0.0.10"), ProxyV2("127.0.0.10")}) {
    TSocketCru socket(servidor.Porta(), "127.0.0.3");
    socket.EnviaBytes(cabecalho);
    socket.EnviaJson(remote::SaudacaoDoCliente("teste"));
    const auto resposta = socket.Recebe();
    EXPECT_TRUE(!resposta || resposta->contains("error")) << resposta.value_or("fechada").dump();
    EXPECT_TRUE(socket.FechadoPeloServidor(10000));
  }
  // A balancer at an address not listed: its header is no greeting either.
  TBalanceadorFalso intruso(servidor.Porta(), ProxyV2("127.0.0.10"), "127.0.0.3");
  TSocketCru atras(intruso.Porta());
  atras.EnviaJson(remote::SaudacaoDoCliente("teste"));
  const auto resposta = atras.Recebe();
  EXPECT_TRUE(!resposta || resposta->contains("error"));
  EXPECT_EQ(servidor.Diario().find("127.0.0.10"), std::string::npos) << servidor.Diario();
  AindaServe(servidor, "after the refused headers");
}

class ProxyTls : public ::testing::Test {
 protected:
  test::TempDir FPasta;
  TCertificados FEscola = Emite(FPasta.Path(), "escola", "IP:127.0.0.1");

  TOpcoesDeTeste ComTls(std::vector<std::string> extras) const {
    std::vector<std::string> argumentos{"--tls-cert", FEscola.Certificado.string(), "--tls-key",
                                        FEscola.Chave.string()};
    argumentos.insert(argumentos.end(), extras.begin(), extras.end());
    return {argumentos};
  }

  remote::TConfiguracaoServidor Cliente(const TBalanceadorFalso& balanceador) const {
    auto configuracao = balanceador.Configuracao();
    configuracao.Tls = true;
    configuracao.ArquivoCA = FEscola.Autoridade;
    return configuracao;
  }
};

// The header comes first on the wire, then the TLS handshake.
TEST_F(ProxyTls, TheRealClientThroughTheBalancerIsServedAsTheNamedAddress) {
  TServidorDeTeste servidor(ComTls(kUmaFalhaBloqueia));
  for (const auto& cabecalho : {ProxyV1("127.0.0.10"), ProxyV2("127.0.0.10")}) {
    TBalanceadorFalso balanceador(servidor.Porta(), cabecalho);
    remote::TDataModulo dataModulo(Cliente(balanceador));
    auto& conexao = dataModulo.SQLConexaoDataSnapQueltDrevik;
    remote::TSMRotulixClient cliente(conexao);
    ASSERT_EQ(cliente.BuscaProfessor(kAna.Login, kAna.Senha), kAna.Nome);
    cliente.AlunosDaTurma(1, 2);
    remote::TClientDataSet alunos(remote::datasets::cdsAlunosDaTurma, conexao);
    EXPECT_EQ(Reabre(alunos, "RM").size(), 40u);
  }
  TBalanceadorFalso dez(servidor.Porta(), ProxyV2("127.0.0.10"));
  {
    remote::TDataModulo dataModulo(Cliente(dez));
    remote::TSMRotulixClient cliente(dataModulo.SQLConexaoDataSnapQueltDrevik);
    EXPECT_EQ(cliente.BuscaProfessor(kJoao.Login, "errada"), "");
  }
  EXPECT_NE(servidor.Diario().find("failed sign-in: login \"joao.araujo\" from 127.0.0.10\n"),
            std::string::npos)
      << servidor.Diario();
  // The neighbour is not held back by 127.0.0.10's failure.
  TBalanceadorFalso onze(servidor.Porta(), ProxyV1("127.0.0.11"));
  remote::TDataModulo dataModulo(Cliente(onze));
  remote::TSMRotulixClient cliente(dataModulo.SQLConexaoDataSnapQueltDrevik);
  EXPECT_EQ(cliente.BuscaProfessor(kJoao.Login, kJoao.Senha), kJoao.Nome);
}

TEST_F(ProxyTls, TheTlsServerRefusesAMissingOrUntrustedHeader) {
  TServidorDeTeste servidor(ComTls({"--trusted-proxy", "127.0.0.2", "--frame-timeout", "1"}));
  const struct {
    const char* nome;
    std::string origem;
    std::string cabecalho;
  } casos[] = {
      {"trusted balancer without a header", "127.0.0.2", ""},
      {"untrusted balancer with a header", "127.0.0.3", ProxyV2("127.0.0.10")},
      {"trusted balancer, truncated header", "127.0.0.2", ProxyV2("127.0.0.10").substr(0, 18)},
      {"trusted balancer, unknown family", "127.0.0.2",
       ProxyV2Cabecalho(0x21, 0x61, 12) + std::string(12, '\1')},
  };
  for (const auto& caso : casos) {
    TBalanceadorFalso balanceador(servidor.Porta(), caso.cabecalho, caso.origem);
    std::vector<std::string> erros;
    remote::TDataModulo dataModulo(
        Cliente(balanceador), [&erros](const std::exception& erro) { erros.push_back(erro.what()); });
    EXPECT_EQ(erros.size(), 1u) << caso.nome;
    EXPECT_FALSE(dataModulo.SQLConexaoDataSnapQueltDrevik.Connected()) << caso.nome;
  }
  TBalanceadorFalso bom(servidor.Porta(), ProxyV1("127.0.0.12"));
  remote::TDataModulo dataModulo(Cliente(bom));
  remote::TSMRotulixClient cliente(dataModulo.SQLConexaoDataSnapQueltDrevik);
  EXPECT_EQ(cliente.BuscaProfessor(kAna.Login, kAna.Senha), kAna.Nome);
}

}  // namespace
}  // namespace rotulix::test
