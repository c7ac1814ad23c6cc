// Connections that hold a place without signing in cannot keep out the
// clients who talk: the real server, full of silent TLS connections or of
// connections stopped in the middle of a frame, opened again as fast as it
// closes them, still lets every honest client in, and never closes a
// signed-in connection for room.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>

#include <sys/resource.h>

#include "tests/remote/support/CertificadosDeTeste.h"
#include "tests/remote/support/InundacaoDeConexoes.h"
#include "tests/remote/support/ServidorDeTeste.h"
#include "tests/remote/support/SocketCru.h"
#include "tests/remote/support/SocketTlsCru.h"
#include "tests/support/TempFiles.h"

namespace rotulix::test {
namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

constexpr int kInundacao = 512;
constexpr int kEnderecos = 16;
// Descriptors of the test and the server beyond the flood's.
constexpr rlim_t kOutrosDescritores = 256;

// The flood fills the server exactly, sixteen groups at their cap each.
// The test and the server (its child, which inherits the limit) each hold
// one descriptor per connection, so the soft limit of open files is raised
// to what that needs; under a lower hard limit the flood is scaled down to
// what fits, and says so.
int TamanhoDaInundacao() {
  rlimit limite{};
  if (getrlimit(RLIMIT_NOFILE, &limite) != 0) return kInundacao;
  const rlim_t precisa = kInundacao + kOutrosDescritores;
  if (limite.rlim_cur != RLIM_INFINITY && limite.rlim_cur < precisa) {
    limite.rlim_cur = std::min(precisa, limite.rlim_max);
    setrlimit(RLIMIT_NOFILE, &limite);
  }
  if (limite.rlim_cur == RLIM_INFINITY || limite.rlim_cur >= precisa) return kInundacao;
  const int cabem =
      static_cast<int>(limite.rlim_cur - kOutrosDescritores) / kEnderecos * kEnderecos;
  std::cout << "flood scaled to " << cabem << " connections by the open-file limit of "
            << limite.rlim_cur << "\n";
  return std::max(cabem, kEnderecos);
}

std::vector<std::string> Limites(int conexoes) {
  return {"--max-connections", std::to_string(conexoes), "--max-connections-per-address",
          std::to_string(conexoes / kEnderecos)};
}

std::string Nome(const json& resposta) {
  return resposta.at("out").at(0).at("value");
}

template <class TSocket>
void EntraEAguarda(TSocket& socket, const TContaDeTeste& conta) {
  socket.Saudacao();
  const auto resposta = socket.Entra(conta.Login, conta.Senha);
  if (!resposta.contains("out") || Nome(resposta) != conta.Nome)
    throw std::runtime_error("sign-in refused: " + resposta.dump());
}

// A signed-in connection still answered on: its own RetornaID_PROFESSOR.
template <class TSocket>
void ConfereServida(TSocket& socket, const TContaDeTeste& conta, const std::string& quem) {
  socket.EnviaJson(Chamada("TSMRotulix.RetornaID_PROFESSOR", json::array({Texto(conta.Login)}), 7));
  const auto resposta = socket.Recebe();
  ASSERT_TRUE(resposta.has_value()) << quem << ": closed";
  ASSERT_TRUE(resposta->contains("out")) << quem << ": " << resposta->dump();
  EXPECT_EQ(resposta->at("out").at(0).at("value"), conta.IdProfessor) << quem;
}

// Signs in while the flood runs: from another address (the server is full)
// and from one of the flood's (its group is at its cap), alternately, each
// within 2 s of connecting, then makes a call and leaves, as a client
// reading a class does. The connection signed in before the flood stays
// open, idle, and is still served at the end.
template <class TSocket>
void HonestosEntramDuranteAInundacao(
    std::uint16_t porta, int conexoes, TComportamentoDeInundacao comportamento,
    const std::function<std::unique_ptr<TSocket>(const char*)>& abre) {
  auto jaDentro = abre("127.0.0.1");
  ASSERT_NO_THROW(EntraEAguarda(*jaDentro, kAna));

  TInundacaoDeConexoes inundacao(porta, conexoes, kEnderecos, comportamento);
  inundacao.EsperaTodasParadas();
  ASSERT_EQ(inundacao.Erro(), "");

  constexpr int kHonestos = 16;
  std::vector<double> esperas;
  for (int i = 0; i < kHonestos; ++i) {
    const char* origem = i % 2 == 0 ? "127.0.0.2" : "127.0.0.10";
    const auto t0 = Clock::now();
    try {
      auto socket = abre(origem);
      EntraEAguarda(*socket, kJoao);
      esperas.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      ConfereServida(*socket, kJoao, "honest client " + std::to_string(i));
    } catch (const std::exception& erro) {
      ADD_FAILURE() << "honest client " << i << " from " << origem << ": " << erro.what();
    }
  }
  const int fechadas = inundacao.Fechadas();

  ConfereServida(*jaDentro, kAna, "signed in before the flood");
  std::ostringstream lista;
  for (const double espera : esperas) lista << espera << " ";
  ASSERT_EQ(esperas.size(), std::size_t{kHonestos});
  EXPECT_LT(*std::ranges::max_element(esperas), 2000) << "sign-ins (ms): " << lista.str();
  // Every honest client took the place of one of the flood's.
  EXPECT_GE(fechadas, kHonestos) << "the flood was never closed: the server was not full";
  EXPECT_EQ(inundacao.Erro(), "");
}

TEST(Vagas, AFloodOfConnectionsThatDoNotTalkKeepsNoHonestClientOut) {
  const int conexoes = TamanhoDaInundacao();
  TempDir pasta;
  const auto certificados = Emite(pasta.Path(), "vagas", "IP:127.0.0.1");
  const struct {
    const char* nome;
    bool tls;
    TComportamentoDeInundacao comportamento;
  } casos[] = {
      {"TLS, connections that never start the handshake", true, TComportamentoDeInundacao::Muda},
      {"plain, connections stopped after a frame header", false,
       TComportamentoDeInundacao::ParaNoMeioDoQuadro},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    auto argumentos = Limites(conexoes);
    if (caso.tls) {
      argumentos.insert(argumentos.end(), {"--tls-cert", certificados.Certificado.string(),
                                           "--tls-key", certificados.Chave.string()});
    }
    TServidorDeTeste servidor({argumentos});
    const auto porta = servidor.Porta();
    if (caso.tls) {
      HonestosEntramDuranteAInundacao<TSocketTlsCru>(
          porta, conexoes, caso.comportamento, [&](const char* origem) {
            return std::make_unique<TSocketTlsCru>(porta, origem, certificados.Autoridade);
          });
    } else {
      HonestosEntramDuranteAInundacao<TSocketCru>(
          porta, conexoes, caso.comportamento,
          [&](const char* origem) { return std::make_unique<TSocketCru>(porta, origem); });
    }
  }
}

}  // namespace
}  // namespace rotulix::test
