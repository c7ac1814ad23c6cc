#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rotulix::test {

// What each connection of a flood does once open.
enum class TComportamentoDeInundacao {
  Muda,                // sends nothing (to a TLS server: stops before the handshake)
  ParaNoMeioDoQuadro,  // greets, then sends a frame header and nothing of its body
};

// Connections that hold places without ever signing in, from the loopback
// addresses 127.0.0.10, .11, ... (connection i from address i % enderecos).
// A thread of their own opens each one again as soon as the server closes
// it, until the object goes.
class TInundacaoDeConexoes {
 public:
  TInundacaoDeConexoes(std::uint16_t porta, int conexoes, int enderecos,
                       TComportamentoDeInundacao comportamento);
  ~TInundacaoDeConexoes();
  TInundacaoDeConexoes(const TInundacaoDeConexoes&) = delete;
  TInundacaoDeConexoes& operator=(const TInundacaoDeConexoes&) = delete;

  // Waits until every connection has been open and in its state (greeted,
  // header sent, for those that greet) at least once.
  void EsperaTodasParadas();
  // Connections the server has closed so far (each was opened again).
  int Fechadas() const;
  // The first failure to open a connection again, if any (it is then left closed).
  std::string Erro() const;

 private:
  struct TConexao {
    int Fd = -1;
    std::string Origem;
    std::string Lido;
    bool Parada = false;
    bool JaParou = false;
  };
  void Conduz();
  void Abre(TConexao& conexao);
  void Le(TConexao& conexao);

  const std::uint16_t FPorta;
  const TComportamentoDeInundacao FComportamento;
  std::vector<TConexao> FConexoes;
  int FAcordar[2] = {-1, -1};
  mutable std::mutex FTrava;
  std::condition_variable FMudou;
  int FParadas = 0;
  int FFechadas = 0;
  std::string FErro;
  std::jthread FCondutor;
};

}  // namespace rotulix::test
