#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace rotulix::appserver {

class EBancoDados : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TBancoDados;

// A prepared statement borrowed from the database's cache for one use:
// values are bound by 1-based position, rows are stepped through, and the
// statement is reset for its next user when this object goes away. SQL
// never contains outside input; that always travels as a bound value.
class TComandoSql {
 public:
  TComandoSql(TBancoDados& banco, sqlite3_stmt* comando);
  ~TComandoSql();
  TComandoSql(const TComandoSql&) = delete;
  TComandoSql& operator=(const TComandoSql&) = delete;

  TComandoSql& Liga(int posicao, std::int64_t valor);
  TComandoSql& Liga(int posicao, std::string_view texto);
  TComandoSql& LigaBlob(int posicao, std::string_view bytes);
  TComandoSql& LigaNulo(int posicao);
  // Binds a named parameter (":nome") when the statement has it.
  TComandoSql& LigaSeExistir(const char* nome, std::int64_t valor);

  // The position of a named parameter; 0 when the statement has none by that name.
  int Posicao(const char* nome) const;

  // Advances to the next row; false when there is none.
  bool Passo();
  // Runs a statement that returns no rows.
  void Executa();

  bool ColunaNula(int coluna) const;
  std::int64_t ColunaInteiro(int coluna) const;
  std::string ColunaTexto(int coluna) const;
  std::string ColunaBlob(int coluna) const;

 private:
  TBancoDados& FBanco;
  sqlite3_stmt* FComando;
};

// One SQLite connection with its cache of prepared statements. Not shared
// between threads: the server gives each worker thread its own.
class TBancoDados {
 public:
  enum class TModo { bmAbrirExistente, bmCriarSeFaltar };

  TBancoDados(const std::filesystem::path& arquivo, TModo modo);
  ~TBancoDados();
  TBancoDados(const TBancoDados&) = delete;
  TBancoDados& operator=(const TBancoDados&) = delete;

  TComandoSql Comando(std::string_view sql);
  // Runs fixed SQL text (schema, pragmas, transactions), possibly several statements.
  void ExecutaFixo(const char* sql);

  std::string UltimoErro() const;

 private:
  sqlite3* FBanco = nullptr;
  std::map<std::string, sqlite3_stmt*, std::less<>> FCache;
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
