#pragma once

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "appserver/BancoDados.h"

namespace rotulix::appserver {

class TPoolBancoDados;

// A connection borrowed from the pool for one piece of work; it goes back
// when this object does.
class TEmprestimoBanco {
 public:
  TEmprestimoBanco(TPoolBancoDados& pool, TBancoDados& banco, bool devolve)
      : FPool(&pool), FBanco(&banco), FDevolve(devolve) {}
  ~TEmprestimoBanco();
  TEmprestimoBanco(TEmprestimoBanco&& outro) noexcept
      : FPool(outro.FPool), FBanco(outro.FBanco), FDevolve(outro.FDevolve) {
    outro.FDevolve = false;
  }
  TEmprestimoBanco(const TEmprestimoBanco&) = delete;
  TEmprestimoBanco& operator=(const TEmprestimoBanco&) = delete;
  TEmprestimoBanco& operator=(TEmprestimoBanco&&) = delete;

  TBancoDados& operator*() const { return *FBanco; }
  TBancoDados* operator->() const { return FBanco; }

 private:
  TPoolBancoDados* FPool;
  TBancoDados* FBanco;
  bool FDevolve;
};

// The server's connections to its database. A SQLite file gets one
// connection per worker thread, opened on first use and kept by that
// thread. A PostgreSQL database gets at most Tamanho connections, opened
// as needed and lent to one piece of work at a time, each statement
// bounded by tempoLimite (none when zero). A connection found broken, when
// it comes back or before it is lent again (the database restarted), is
// dropped and a new one opened on demand. Opening the pool upgrades an
// older schema of this server and refuses anything else.
class TPoolBancoDados {
 public:
  TPoolBancoDados(std::string endereco, int tamanho,
                  std::chrono::milliseconds tempoLimite = std::chrono::milliseconds(0));
  ~TPoolBancoDados();

  TEmprestimoBanco Empresta();
  TTipoBanco Tipo() const { return FTipo; }

 private:
  friend class TEmprestimoBanco;
  void Devolve(TBancoDados& banco);
  std::unique_ptr<TBancoDados> Abre() const;

  const std::string FEndereco;
  const std::size_t FTamanho;
  const std::chrono::milliseconds FTempoLimite;
  TTipoBanco FTipo;
  std::mutex FTrava;
  std::condition_variable FDevolvido;
  std::map<std::thread::id, std::unique_ptr<TBancoDados>> FDasThreads;
  std::vector<std::unique_ptr<TBancoDados>> FLivres;
  std::map<TBancoDados*, std::unique_ptr<TBancoDados>> FEmprestados;
  // Connections being opened, which count as lent.
  std::size_t FAbrindo = 0;
};

}  // namespace rotulix::appserver
