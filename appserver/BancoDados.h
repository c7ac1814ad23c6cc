#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rotulix::appserver {

class EBancoDados : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The database gave up a transaction for one that ran beside it (a
// deadlock, a serialization failure): the same transaction, run again,
// may go through.
class EConflitoDeTransacao : public EBancoDados {
 public:
  using EBancoDados::EBancoDados;
};

// The database did not answer in time (a statement or a lock outlasted the
// statement timeout) or the connection to it was lost or could not be had:
// the same work, asked again in a moment, may go through.
class EBancoOcupado : public EBancoDados {
 public:
  using EBancoDados::EBancoDados;
};

// A statement prepared once on a connection and kept in its cache. Values
// are bound by 1-based position; the backend resets it for its next user.
class TComandoPreparado {
 public:
  virtual ~TComandoPreparado() = default;
  virtual void Liga(int posicao, std::int64_t valor) = 0;
  virtual void Liga(int posicao, std::string_view texto) = 0;
  virtual void LigaBlob(int posicao, std::string_view bytes) = 0;
  virtual void LigaNulo(int posicao) = 0;
  virtual int Posicao(const char* nome) const = 0;
  virtual bool Passo() = 0;
  virtual bool ColunaNula(int coluna) const = 0;
  virtual std::int64_t ColunaInteiro(int coluna) const = 0;
  virtual std::string ColunaTexto(int coluna) const = 0;
  virtual std::string ColunaBlob(int coluna) const = 0;
  virtual void Reinicia() = 0;
};

// A prepared statement borrowed from the connection's cache for one use:
// values are bound by 1-based position ("?1") or by name (":nome"), rows
// are stepped through, and the statement is reset for its next user when
// this object goes away. SQL never contains outside input; that always
// travels as a bound value.
class TComandoSql {
 public:
  explicit TComandoSql(TComandoPreparado& comando) : FComando(comando) {}
  ~TComandoSql() { FComando.Reinicia(); }
  TComandoSql(const TComandoSql&) = delete;
  TComandoSql& operator=(const TComandoSql&) = delete;

  TComandoSql& Liga(int posicao, std::int64_t valor);
  TComandoSql& Liga(int posicao, std::string_view texto);
  TComandoSql& LigaBlob(int posicao, std::string_view bytes);
  TComandoSql& LigaNulo(int posicao);
  // Binds a named parameter (":nome") when the statement has it.
  TComandoSql& LigaSeExistir(const char* nome, std::int64_t valor);

  // The position of a named parameter; 0 when the statement has none by that name.
  int Posicao(const char* nome) const { return FComando.Posicao(nome); }

  // Advances to the next row; false when there is none.
  bool Passo() { return FComando.Passo(); }
  // Runs a statement that returns no rows.
  void Executa();

  bool ColunaNula(int coluna) const { return FComando.ColunaNula(coluna); }
  std::int64_t ColunaInteiro(int coluna) const { return FComando.ColunaInteiro(coluna); }
  std::string ColunaTexto(int coluna) const { return FComando.ColunaTexto(coluna); }
  std::string ColunaBlob(int coluna) const { return FComando.ColunaBlob(coluna); }

 private:
  TComandoPreparado& FComando;
};

enum class TTipoBanco { Sqlite, Postgres };

// The few queries whose text differs between the backends; each backend
// gives its own next to its connection code.
struct TDialeto {
  TTipoBanco Tipo;
  // ?1 login's key (ChaveDeLogin) -> login, senha_hash, nome, id_professor
  const char* BuscaCredenciais;
  // ?1 login, ?2 hash, ?3 nome, ?4 id_professor, ?5 login's key: adds or
  // replaces the user
  const char* GravaUsuario;
  // The hash of the user stored last
  const char* UltimoHash;
};

// One connection to the school's database with its cache of prepared
// statements. Not shared between threads at once.
class TBancoDados {
 public:
  enum class TModo { bmAbrirExistente, bmCriarSeFaltar };

  virtual ~TBancoDados() = default;

  TComandoSql Comando(std::string_view sql) { return TComandoSql(Prepara(sql)); }
  // Runs fixed SQL text (schema, transactions), possibly several statements.
  virtual void ExecutaFixo(const char* sql) = 0;

  virtual const TDialeto& Dialeto() const = 0;

  // Transactions: Inicia takes the write lock at once where the backend has one.
  virtual void Inicia() = 0;
  void Confirma() { ExecutaFixo("COMMIT"); }
  void Desfaz() { ExecutaFixo("ROLLBACK"); }

  // The schema version the database carries (0: none yet), how to go from
  // each version to the next (step i leads from version i to i + 1), and
  // how the version is stored. Called inside a transaction.
  virtual int VersaoEsquema() = 0;
  virtual const std::vector<const char*>& PassosDoEsquema() const = 0;
  virtual void GravaVersaoEsquema(int versao) = 0;
  // Keeps other processes from changing the schema until the transaction ends.
  virtual void TravaEsquema() {}

  // False once the connection is lost; the pool then drops it.
  virtual bool Utilizavel() const { return true; }

 protected:
  virtual TComandoPreparado& Prepara(std::string_view sql) = 0;
};

// Commits on Confirma, rolls back otherwise.
class TTransacao {
 public:
  explicit TTransacao(TBancoDados& banco);
  ~TTransacao();
  TTransacao(const TTransacao&) = delete;
  TTransacao& operator=(const TTransacao&) = delete;
  void Confirma();

 private:
  TBancoDados& FBanco;
  bool FAtiva = true;
};

}  // namespace rotulix::appserver
