#include "appserver/BancoDados.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rotulix::appserver {
namespace {

void Verifica(TBancoDados& banco, int resultado, std::string_view contexto) {
  if (resultado != SQLITE_OK) {
    throw EBancoDados(std::string(contexto) + ": " + banco.UltimoErro());
  }
}

// The file holds password hashes and the students' names: only its owner
// may read it, whatever the umask. SQLite gives the -wal and -shm files
// the mode of the database file, so they follow.
void CriaArquivoPrivado(const std::filesystem::path& arquivo) {
  const int descritor = ::open(arquivo.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (descritor < 0) {
    if (errno == EEXIST) return;
    throw EBancoDados("não foi possível criar " + arquivo.string() + ": " + std::strerror(errno));
  }
  const bool ok = ::fchmod(descritor, 0600) == 0;
  ::close(descritor);
  if (!ok) throw EBancoDados("não foi possível proteger " + arquivo.string());
}

}  // namespace

TComandoSql::TComandoSql(TBancoDados& banco, sqlite3_stmt* comando)
    : FBanco(banco), FComando(comando) {}

TComandoSql::~TComandoSql() {
  sqlite3_reset(FComando);
  sqlite3_clear_bindings(FComando);
}

TComandoSql& TComandoSql::Liga(int posicao, std::int64_t valor) {
  Verifica(FBanco, sqlite3_bind_int64(FComando, posicao, valor), "bind");
  return *this;
}

TComandoSql& TComandoSql::Liga(int posicao, std::string_view texto) {
  Verifica(FBanco,
           sqlite3_bind_text64(FComando, posicao, texto.data(), texto.size(), SQLITE_TRANSIENT,
                               SQLITE_UTF8),
           "bind");
  return *this;
}

TComandoSql& TComandoSql::LigaBlob(int posicao, std::string_view bytes) {
  Verifica(FBanco,
           sqlite3_bind_blob64(FComando, posicao, bytes.data(), bytes.size(), SQLITE_TRANSIENT),
           "bind");
  return *this;
}

TComandoSql& TComandoSql::LigaNulo(int posicao) {
  Verifica(FBanco, sqlite3_bind_null(FComando, posicao), "bind");
  return *this;
}

TComandoSql& TComandoSql::LigaSeExistir(const char* nome, std::int64_t valor) {
  if (const int posicao = Posicao(nome); posicao > 0) Liga(posicao, valor);
  return *this;
}

int TComandoSql::Posicao(const char* nome) const {
  return sqlite3_bind_parameter_index(FComando, nome);
}

bool TComandoSql::Passo() {
  const int resultado = sqlite3_step(FComando);
  if (resultado == SQLITE_ROW) return true;
  if (resultado == SQLITE_DONE) return false;
  throw EBancoDados(FBanco.UltimoErro());
}

void TComandoSql::Executa() {
  while (Passo()) {
  }
}

bool TComandoSql::ColunaNula(int coluna) const {
  return sqlite3_column_type(FComando, coluna) == SQLITE_NULL;
}

std::int64_t TComandoSql::ColunaInteiro(int coluna) const {
  return sqlite3_column_int64(FComando, coluna);
}

std::string TComandoSql::ColunaTexto(int coluna) const {
  const auto* texto = sqlite3_column_text(FComando, coluna);
  const int tamanho = sqlite3_column_bytes(FComando, coluna);
  return texto
             ? std::string(reinterpret_cast<const char*>(texto), static_cast<std::size_t>(tamanho))
             : std::string();
}

std::string TComandoSql::ColunaBlob(int coluna) const {
  const auto* bytes = sqlite3_column_blob(FComando, coluna);
  const int tamanho = sqlite3_column_bytes(FComando, coluna);
  return bytes ? std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(tamanho))
               : std::string();
}

TBancoDados::TBancoDados(const std::filesystem::path& arquivo, TModo modo) {
  if (modo == TModo::bmAbrirExistente && !std::filesystem::exists(arquivo)) {
    throw EBancoDados("o banco de dados " + arquivo.string() + " não existe");
  }
  if (modo == TModo::bmCriarSeFaltar) CriaArquivoPrivado(arquivo);
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX |
                    (modo == TModo::bmCriarSeFaltar ? SQLITE_OPEN_CREATE : 0);
  if (sqlite3_open_v2(arquivo.c_str(), &FBanco, flags, nullptr) != SQLITE_OK) {
    const std::string erro = FBanco ? sqlite3_errmsg(FBanco) : "sem memória";
    sqlite3_close(FBanco);
    throw EBancoDados("não foi possível abrir " + arquivo.string() + ": " + erro);
  }
  sqlite3_busy_timeout(FBanco, 10000);
  ExecutaFixo("PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;");
}

TBancoDados::~TBancoDados() {
  for (auto& [sql, comando] : FCache) sqlite3_finalize(comando);
  sqlite3_close(FBanco);
}

TComandoSql TBancoDados::Comando(std::string_view sql) {
  auto achado = FCache.find(sql);
  if (achado == FCache.end()) {
    sqlite3_stmt* comando = nullptr;
    Verifica(*this,
             sqlite3_prepare_v3(FBanco, sql.data(), static_cast<int>(sql.size()),
                                SQLITE_PREPARE_PERSISTENT, &comando, nullptr),
             "prepare");
    achado = FCache.emplace(std::string(sql), comando).first;
  }
  return TComandoSql(*this, achado->second);
}

void TBancoDados::ExecutaFixo(const char* sql) {
  char* erro = nullptr;
  if (sqlite3_exec(FBanco, sql, nullptr, nullptr, &erro) != SQLITE_OK) {
    std::string mensagem = erro ? erro : "erro desconhecido";
    sqlite3_free(erro);
    throw EBancoDados(mensagem);
  }
}

std::string TBancoDados::UltimoErro() const {
  return sqlite3_errmsg(FBanco);
}

TTransacao::TTransacao(TBancoDados& banco) : FBanco(banco) {
  FBanco.ExecutaFixo("BEGIN IMMEDIATE");
}

TTransacao::~TTransacao() {
  if (!FAtiva) return;
  try {
    FBanco.ExecutaFixo("ROLLBACK");
  } catch (const EBancoDados&) {
    // Nothing more can be done; SQLite rolls back on close anyway.
  }
}

void TTransacao::Confirma() {
  FBanco.ExecutaFixo("COMMIT");
  FAtiva = false;
}

}  // namespace rotulix::appserver
