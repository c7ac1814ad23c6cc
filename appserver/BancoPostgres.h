#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "appserver/BancoDados.h"
#include "appserver/RespostaPostgres.h"

namespace rotulix::appserver {

class TComandoPostgres;

// One connection to a school network's PostgreSQL database, through libpq.
// The URL is libpq's own ("postgresql://user@host:port/db?sslmode=require"),
// so TLS to the database, its certificate checks and the password file
// follow libpq's settings. Statements are prepared once per connection.
// With a time limit, each statement and each pause inside a transaction
// may last that long: one that does not end in time fails with
// EBancoOcupado, as does any statement once the connection is lost.
class TBancoPostgres : public TBancoDados {
 public:
  explicit TBancoPostgres(const std::string& url,
                          std::chrono::milliseconds tempoLimite = std::chrono::milliseconds(0));
  ~TBancoPostgres() override;

  void ExecutaFixo(const char* sql) override;
  const TDialeto& Dialeto() const override;
  void Inicia() override;
  int VersaoEsquema() override;
  const std::vector<const char*>& PassosDoEsquema() const override;
  void GravaVersaoEsquema(int versao) override;
  void TravaEsquema() override;
  bool Utilizavel() const override;

  pg_conn* Conexao() const { return FConexao; }
  std::string UltimoErro() const;
  // Sends with envia (a PQsend* call) and waits for the answer within the
  // time limit; raises EBancoDados, or one of its kinds, when it failed.
  TResultado Executa(const std::function<int(PGconn*)>& envia);

 protected:
  TComandoPreparado& Prepara(std::string_view sql) override;

 private:
  void LimitaEspera();

  pg_conn* FConexao = nullptr;
  const std::chrono::milliseconds FTempoLimite;
  // Given up after an answer that did not come in time.
  bool FPerdida = false;
  std::map<std::string, std::unique_ptr<TComandoPostgres>, std::less<>> FCache;
};

// One "COPY … FROM STDIN" on the connection, in a transaction: the rows
// go in pieces (Envia) and Termina waits for the database's verdict
// (EBancoDados when it refuses them). A copy left without Termina is
// abandoned, which fails its transaction.
class TCopiaDeEntrada {
 public:
  TCopiaDeEntrada(TBancoPostgres& banco, const char* sql);
  ~TCopiaDeEntrada();
  TCopiaDeEntrada(const TCopiaDeEntrada&) = delete;
  TCopiaDeEntrada& operator=(const TCopiaDeEntrada&) = delete;

  void Envia(std::string_view dados);
  void Termina();

 private:
  void Encerra(const char* erro);

  TBancoPostgres& FBanco;
  bool FAberta = true;
};

// The PostgreSQL schema, step by step (see TBancoDados::PassosDoEsquema).
const std::vector<const char*>& PassosDoEsquemaPostgres();

}  // namespace rotulix::appserver
