#include "appserver/Servidor.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <asio.hpp>
#include <asio/ssl.hpp>

#include "appserver/Atendimento.h"
#include "appserver/ControleCompartilhado.h"
#include "appserver/ControleDeEntradas.h"
#include "appserver/Diario.h"
#include "appserver/DiarioDeRecusas.h"
#include "appserver/EnderecoDoCliente.h"
#include "appserver/HashSenha.h"
#include "appserver/PoolBancoDados.h"
#include "appserver/PoolDeHash.h"
#include "appserver/Sessao.h"
#include "appserver/VagasDeConexao.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"
#include "remote/Frame.h"
#include "remote/Mensagens.h"
#include "remote/Protocol.h"

namespace rotulix::appserver {
namespace {

using asio::ip::tcp;
using TRelogio = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A frame body is read in pieces that start at this size and grow with
// what has arrived, so a connection holds little more than the bytes it
// has really received, whatever length its header announced.
constexpr std::size_t kBloco = 4 * 1024;
// After the answer that ends a connection, what the peer still sends is read
// and thrown away (at most this much, for at most this long) before closing.
constexpr std::size_t kDescarteMaximo = 1024 * 1024;
constexpr auto kTempoDescarte = 2s;
// How soon a sign-in waiting for the checks in flight of its login is asked about again.
constexpr auto kNovaPergunta = 20ms;
// Descriptors kept back for the database files of every thread, the
// listening socket and the event loop.
constexpr int kDescritoresReservados = 32;
// Before a user has signed in, the TLS handshake and a frame whose header
// has come must end within this time (or the frame timeout, if shorter):
// a connection that stops half-way holds its place only briefly.
constexpr auto kPrazoAntesDaEntrada = 5s;

// What every connection shares.
struct TServicos {
  const TOpcoesServidor& Opcoes;
  TPoolBancoDados& Bancos;
  TPoolDeHash& Hash;
  TLimitadorDeEntradas& Controle;
  TDiarioDeRecusas& Recusas;
  const std::string& HashFicticio;
  asio::ssl::context* Tls;
};

// One client connection: reads a frame, answers it, and reads the next.
// Its handlers and its deadline timer run on one strand, so the session
// needs no lock. Every wait has a deadline; when it passes, the socket is
// closed and the pending operation ends the connection.
class TConexaoCliente : public TOcupante, public std::enable_shared_from_this<TConexaoCliente> {
 public:
  TConexaoCliente(tcp::socket socket, std::string endereco, std::string grupo, TVaga vaga,
                  TServicos& servicos)
      : FSocket(std::move(socket)),
        FPrazo(FSocket.get_executor()),
        FEndereco(std::move(endereco)),
        FGrupo(std::move(grupo)),
        FVaga(std::move(vaga)),
        FServicos(servicos),
        FLimiteEntrada(TRelogio::now() + servicos.Opcoes.TempoEntrada) {
    if (servicos.Tls) FTls.emplace(FSocket, *servicos.Tls);
  }
  void Despeja() override {
    asio::post(FSocket.get_executor(), [self = shared_from_this()] { self->Fecha(); });
  }

  void Inicia() {
    FVaga.Acompanha(weak_from_this());
    asio::error_code ignorado;
    FSocket.set_option(tcp::no_delay(true), ignorado);
    if (!FTls) {
      LeCabecalho();
      return;
    }
    ArmaPrazo(PrazoDoQuadro());
    // The handshake starts once the client has sent something, which tells
    // the connections that talk from those that only hold a place.
    FSocket.async_wait(tcp::socket::wait_read,
                       [self = shared_from_this()](const asio::error_code& erro) {
                         if (erro) return self->Fecha();
                         self->FVaga.Falou();
                         self->ApertaMaos();
                       });
  }

 private:
  void ApertaMaos() {
    FTls->async_handshake(asio::ssl::stream_base::server,
                          [self = shared_from_this()](const asio::error_code& erro) {
                            if (erro) return self->Fecha();
                            self->FVaga.Avancou();
                            self->LeCabecalho();
                          });
  }

  template <class Operacao>
  void NoFluxo(Operacao&& operacao) {
    if (FTls) {
      operacao(*FTls);
    } else {
      operacao(FSocket);
    }
  }

  // Closes the socket when the time runs out; a later ArmaPrazo or Fecha
  // makes an earlier deadline void.
  void ArmaPrazo(TRelogio::duration prazo) {
    const auto geracao = ++FGeracao;
    FPrazo.expires_after(prazo);
    FPrazo.async_wait([self = shared_from_this(), geracao](const asio::error_code& erro) {
      if (!erro && geracao == self->FGeracao) self->Fecha();
    });
  }

  void Fecha() {
    ++FGeracao;
    FPrazo.cancel();
    asio::error_code ignorado;
    FSocket.close(ignorado);
  }

  // How long the connection may wait for its next request: long once a user
  // has signed in on it, else only until the sign-in deadline.
  TRelogio::duration PrazoOcioso() const {
    if (FSessao.Usuario) return FServicos.Opcoes.TempoOcioso;
    return std::max<TRelogio::duration>(FLimiteEntrada - TRelogio::now(), 0s);
  }

  // How long a TLS handshake or a frame whose header has come may take.
  TRelogio::duration PrazoDoQuadro() const {
    TRelogio::duration prazo =
        std::min<TRelogio::duration>(FServicos.Opcoes.TempoQuadro, PrazoOcioso());
    if (!FSessao.Usuario) prazo = std::min<TRelogio::duration>(prazo, kPrazoAntesDaEntrada);
    return prazo;
  }

  void LeCabecalho() {
    ArmaPrazo(PrazoOcioso());
    NoFluxo([this](auto& fluxo) {
      asio::async_read(fluxo, asio::buffer(FCabecalho),
                       [self = shared_from_this()](const asio::error_code& erro, std::size_t) {
                         if (erro) return self->Fecha();
                         self->CabecalhoLido();
                       });
    });
  }

  void CabecalhoLido() {
    if (!FTls && !FFalou) FVaga.Falou();
    FFalou = true;
    FTamanho = remote::TamanhoDoQuadro(FCabecalho);
    if (FTamanho > remote::kMaxRequestFrameSize) {
      // The rest of the frame is never read, so the stream cannot be resynchronised.
      Responde({remote::SerializaMensagem(remote::RespostaDeErro(
                    nullptr, platform::FormatText(_("frame above the largest size of {0} bytes"),
                                                  remote::kMaxRequestFrameSize))),
                true});
      return;
    }
    FConteudo.clear();
    ArmaPrazo(PrazoDoQuadro());
    LeConteudo();
  }

  void LeConteudo() {
    const auto lidos = FConteudo.size();
    if (lidos == FTamanho) return QuadroLido();
    const auto parte = std::min(std::max(kBloco, lidos), FTamanho - lidos);
    FConteudo.resize(lidos + parte);
    NoFluxo([this, lidos, parte](auto& fluxo) {
      asio::async_read(fluxo, asio::buffer(FConteudo.data() + lidos, parte),
                       [self = shared_from_this()](const asio::error_code& erro, std::size_t) {
                         if (erro) return self->Fecha();
                         self->LeConteudo();
                       });
    });
  }

  void QuadroLido() {
    const bool tinhaUsuario = FSessao.Usuario.has_value();
    const bool saudada = FSessao.Saudada;
    auto resposta = Atende();
    if (!saudada && FSessao.Saudada) FVaga.Avancou();
    // Signed out (a new sign-in signs out first): the short deadline of a
    // connection without a user applies again, counted from now.
    if (tinhaUsuario && !FSessao.Usuario) {
      FLimiteEntrada = TRelogio::now() + FServicos.Opcoes.TempoEntrada;
      FVaga.SemUsuario();
    }
    FConteudo = std::string();
    if (resposta.Entrada) return ConfereEntrada(std::move(*resposta.Entrada));
    Responde(std::move(resposta));
  }

  TResposta Atende() {
    try {
      auto banco = FServicos.Bancos.Empresta();
      return AtendeQuadro(*banco, FSessao, FConteudo, FServicos.HashFicticio);
    } catch (const EBancoOcupado&) {
      // No connection to the database could be had in time: the session
      // stays as it was and the client may ask again.
      return {remote::SerializaMensagem(remote::RespostaDeErro(nullptr, _(kBancoOcupado)))};
    } catch (const EBancoDados&) {
      return {
          remote::SerializaMensagem(remote::RespostaDeErro(nullptr, _("server database error")))};
    }
  }

  std::string Quem(const TPedidoDeEntrada& pedido) const {
    return "login \"" + CampoDeDiario(pedido.Login) + "\" from " + FEndereco;
  }

  // Refuses at once while the login or the address has to wait; otherwise
  // queues the password check on the hashing threads, or answers "busy"
  // when their queue is full. The attempt is charged when admitted.
  void ConfereEntrada(TPedidoDeEntrada pedido) {
    TPrioridadeEntrada prioridade = TPrioridadeEntrada::Falhando;
    std::optional<std::chrono::seconds> esperaDaEntrada;
    try {
      esperaDaEntrada = FServicos.Controle.Admite(pedido.Login, FGrupo, prioridade);
    } catch (const EBancoOcupado&) {
      // The shared counters could not be reached: no check, and no charge.
      FServicos.Recusas.Recusou(pedido.Login, FGrupo, "server busy");
      Responde(RecusaEntrada(pedido, _("server busy; try to sign in again in a moment")));
      return;
    }
    if (const auto espera = esperaDaEntrada) {
      if (*espera == 0s) return PerguntaDeNovo(std::move(pedido));
      FServicos.Recusas.Recusou(pedido.Login, FGrupo, "after repeated failures");
      Responde(RecusaEntrada(
          pedido,
          platform::FormatText(_("too many unsuccessful sign-in attempts; try again in {0} s"),
                               espera->count())));
      return;
    }
    ++FGeracao;  // no deadline while the check waits in the bounded queue
    FPrazo.cancel();
    FVaga.Conferindo();
    auto compartilhado = std::make_shared<TPedidoDeEntrada>(std::move(pedido));
    const bool aceito = FServicos.Hash.Submete(
        [self = shared_from_this(), compartilhado] {
          const bool confere = ConfereSenha(compartilhado->Senha, compartilhado->Hash);
          asio::post(self->FSocket.get_executor(), [self, compartilhado, confere] {
            self->EntradaConferida(*compartilhado, confere);
          });
        },
        prioridade);
    if (!aceito) {
      FVaga.SemUsuario();
      FServicos.Controle.NaoConferido(compartilhado->Login, FGrupo);
      FServicos.Recusas.Recusou(compartilhado->Login, FGrupo, "server busy");
      Responde(RecusaEntrada(*compartilhado, _("server busy; try to sign in again in a moment")));
    }
  }

  // The attempt cannot be decided before checks in flight end: it is
  // asked about again shortly, under the deadline the frame already has.
  void PerguntaDeNovo(TPedidoDeEntrada pedido) {
    auto espera = std::make_shared<asio::steady_timer>(FSocket.get_executor(), kNovaPergunta);
    espera->async_wait([self = shared_from_this(), espera,
                        pedido = std::make_shared<TPedidoDeEntrada>(std::move(pedido))](
                           const asio::error_code& erro) {
      if (!erro && self->FSocket.is_open()) self->ConfereEntrada(std::move(*pedido));
    });
  }

  void EntradaConferida(const TPedidoDeEntrada& pedido, bool confere) {
    const bool entrou = confere && pedido.Usuario;
    FServicos.Controle.Conferido(pedido.Login, FGrupo, entrou);
    if (!entrou) RegistraEvento("failed sign-in: " + Quem(pedido));
    auto resposta = ConcluiEntrada(FSessao, pedido, confere);
    if (FSessao.Usuario) {
      FVaga.Entrou();
    } else {
      FVaga.SemUsuario();
    }
    Responde(std::move(resposta));
  }

  void Responde(TResposta resposta) {
    if (resposta.Conteudo.size() > remote::kMaxFrameSize) {
      resposta.Conteudo = remote::SerializaMensagem(
          remote::RespostaDeErro(nullptr, _("the answer is larger than the largest frame")));
    }
    FSaida = remote::MontaQuadro(resposta.Conteudo);
    ArmaPrazo(FServicos.Opcoes.TempoQuadro);
    NoFluxo([this, encerra = resposta.Encerra](auto& fluxo) {
      asio::async_write(
          fluxo, asio::buffer(FSaida),
          [self = shared_from_this(), encerra](const asio::error_code& erro, std::size_t) {
            if (erro) return self->Fecha();
            self->FSaida = std::string();
            if (encerra) return self->Descarta();
            self->LeCabecalho();
          });
    });
  }

  // Closing a socket with unread bytes makes the kernel reset the
  // connection, and a peer still sending would then lose the answer. So the
  // server stops sending, reads and drops what still comes (bounded in
  // bytes and time), and closes when the peer does or the bound is reached.
  void Descarta() {
    asio::error_code ignorado;
    FSocket.shutdown(tcp::socket::shutdown_send, ignorado);
    ArmaPrazo(kTempoDescarte);
    FDescartados = 0;
    DescartaMais();
  }

  void DescartaMais() {
    FConteudo.resize(kBloco);
    FSocket.async_read_some(
        asio::buffer(FConteudo),
        [self = shared_from_this()](const asio::error_code& erro, std::size_t lidos) {
          self->FDescartados += lidos;
          if (erro || self->FDescartados >= kDescarteMaximo) return self->Fecha();
          self->DescartaMais();
        });
  }

  tcp::socket FSocket;
  std::optional<asio::ssl::stream<tcp::socket&>> FTls;
  asio::steady_timer FPrazo;
  std::uint64_t FGeracao = 0;
  const std::string FEndereco;
  const std::string FGrupo;
  TVaga FVaga;
  bool FFalou = false;
  TServicos& FServicos;
  TRelogio::time_point FLimiteEntrada;
  TSessao FSessao;
  remote::TCabecalhoQuadro FCabecalho{};
  std::size_t FTamanho = 0;
  std::string FConteudo;
  std::string FSaida;
  std::size_t FDescartados = 0;
};

int LimiteDeConexoes(int pedido) {
  rlimit limite{};
  if (getrlimit(RLIMIT_NOFILE, &limite) != 0 || limite.rlim_cur == RLIM_INFINITY)
    return std::max(1, pedido);
  const auto cabem = static_cast<long long>(limite.rlim_cur) - kDescritoresReservados;
  return static_cast<int>(std::clamp<long long>(cabem, 1, std::max(1, pedido)));
}

std::optional<asio::ssl::context> ContextoTls(const TOpcoesServidor& opcoes) {
  if (opcoes.CertificadoTls.empty() && opcoes.ChaveTls.empty()) return std::nullopt;
  if (opcoes.CertificadoTls.empty() || opcoes.ChaveTls.empty()) {
    throw std::invalid_argument(_("TLS needs both a certificate and a key"));
  }
  std::optional<asio::ssl::context> contexto(std::in_place, asio::ssl::context::tls_server);
  contexto->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                        asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                        asio::ssl::context::no_tlsv1_1 | asio::ssl::context::single_dh_use);
  try {
    contexto->use_certificate_chain_file(opcoes.CertificadoTls.string());
    contexto->use_private_key_file(opcoes.ChaveTls.string(), asio::ssl::context::pem);
  } catch (const asio::system_error& erro) {
    throw std::runtime_error(platform::FormatText(_("cannot load the TLS certificate or key: {0}"),
                                                  erro.code().message()));
  }
  return contexto;
}

int Processadores() {
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// The servers over one PostgreSQL database share their sign-in counters
// there; a SQLite file has one server, which keeps them in memory.
std::unique_ptr<TLimitadorDeEntradas> Limitador(const TPoliticaEntradas& politica,
                                                TPoolBancoDados& bancos) {
  if (bancos.Tipo() == TTipoBanco::Postgres)
    return std::make_unique<TControleCompartilhado>(politica, bancos);
  return std::make_unique<TControleDeEntradas>(politica);
}

}  // namespace

class TServidor::TImpl {
 public:
  explicit TImpl(const TOpcoesServidor& opcoes)
      : FOpcoes(opcoes),
        FVagas(LimiteDeConexoes(opcoes.MaxConexoes), std::max(1, opcoes.MaxConexoesPorEndereco)),
        FBancos(opcoes.Banco.string(), ConexoesDoBanco(opcoes, Processadores()),
                opcoes.TempoLimiteBanco),
        FControle(Limitador(opcoes.Entradas, FBancos)),
        FHashFicticio(HashFicticio(*FBancos.Empresta())),
        FTls(ContextoTls(opcoes)),
        FAceitador(FContexto, tcp::endpoint(asio::ip::make_address(opcoes.Host), opcoes.Porta)),
        FSinais(FContexto, SIGINT, SIGTERM),
        FEsperaAceite(FContexto),
        FDescargaDoDiario(FContexto),
        FPoolHash(opcoes.ThreadsHash > 0 ? opcoes.ThreadsHash : std::max(1, Processadores() / 2),
                  std::max<std::size_t>(1, opcoes.FilaHash)),
        FServicos{FOpcoes,
                  FBancos,
                  FPoolHash,
                  *FControle,
                  FRecusas,
                  FHashFicticio,
                  FTls ? &*FTls : nullptr},
        FThreads(ThreadsDoServidor(opcoes, Processadores())) {
    FSinais.async_wait([this](const asio::error_code& erro, int) {
      if (!erro) FContexto.stop();
    });
    Aceita();
    DescarregaDiario();
  }

  std::uint16_t Porta() const { return FAceitador.local_endpoint().port(); }

  void Executa() {
    std::vector<std::jthread> trabalhadores;
    for (int i = 1; i < FThreads; ++i) trabalhadores.emplace_back([this] { FContexto.run(); });
    FContexto.run();
  }

  void Para() { FContexto.stop(); }

 private:
  void Aceita() {
    FAceitador.async_accept(asio::make_strand(FContexto),
                            [this](const asio::error_code& erro, tcp::socket socket) {
                              if (erro == asio::error::operation_aborted) return;
                              if (erro) return EsperaParaAceitar(erro);
                              FFalhasAceite = 0;
                              Admite(std::move(socket));
                              Aceita();
                            });
  }

  // Out of descriptors, accepting again at once would fail again at once and
  // spin; wait a little, longer while it keeps failing (up to a second).
  void EsperaParaAceitar(const asio::error_code& erro) {
    if (FFalhasAceite == 0)
      RegistraEvento(
          platform::FormatText(_("accepting a connection failed ({0}); retrying"), erro.message()));
    FFalhasAceite = std::min(FFalhasAceite + 1, 7);
    FEsperaAceite.expires_after(std::chrono::milliseconds(10 << FFalhasAceite));
    FEsperaAceite.async_wait([this](const asio::error_code& e) {
      if (!e) Aceita();
    });
  }

  // The counts of refused sign-ins are written when their minute is over.
  void DescarregaDiario() {
    FDescargaDoDiario.expires_after(std::chrono::seconds(10));
    FDescargaDoDiario.async_wait([this](const asio::error_code& erro) {
      if (erro) return;
      FRecusas.Descarrega();
      DescarregaDiario();
    });
  }

  void Admite(tcp::socket socket) {
    LeEnderecoDoCliente(std::move(socket), FOpcoes.Balanceadores, FOpcoes.TempoQuadro,
                        [this](tcp::socket lido, std::string endereco) {
                          AdmiteDe(std::move(lido), std::move(endereco));
                        });
  }

  void AdmiteDe(tcp::socket socket, std::string endereco) {
    auto grupo = GrupoDeEndereco(endereco);
    // Over the limits, with no connection that may go, it is closed at once.
    auto vaga = FVagas.Ocupa(grupo);
    if (!vaga) return;
    auto conexao = std::make_shared<TConexaoCliente>(std::move(socket), std::move(endereco),
                                                     std::move(grupo), std::move(*vaga), FServicos);
    conexao->Inicia();
  }

  const TOpcoesServidor FOpcoes;
  TVagas FVagas;
  TDiarioDeRecusas FRecusas;
  TPoolBancoDados FBancos;
  std::unique_ptr<TLimitadorDeEntradas> FControle;
  const std::string FHashFicticio;
  std::optional<asio::ssl::context> FTls;
  asio::io_context FContexto;
  tcp::acceptor FAceitador;
  asio::signal_set FSinais;
  asio::steady_timer FEsperaAceite;
  int FFalhasAceite = 0;
  asio::steady_timer FDescargaDoDiario;
  TPoolDeHash FPoolHash;
  TServicos FServicos;
  int FThreads;
};

TServidor::TServidor(const TOpcoesServidor& opcoes) : FImpl(std::make_unique<TImpl>(opcoes)) {}
TServidor::~TServidor() = default;

std::uint16_t TServidor::Porta() const {
  return FImpl->Porta();
}
void TServidor::Executa() {
  FImpl->Executa();
}
void TServidor::Para() {
  FImpl->Para();
}

int ThreadsDoServidor(const TOpcoesServidor& opcoes, int processadores) {
  return opcoes.Threads > 0 ? opcoes.Threads : std::max(2, processadores);
}

int ConexoesDoBanco(const TOpcoesServidor& opcoes, int processadores) {
  return opcoes.ConexoesBanco > 0 ? opcoes.ConexoesBanco
                                  : ThreadsDoServidor(opcoes, processadores) + 1;
}

}  // namespace rotulix::appserver
