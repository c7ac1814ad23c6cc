/*
 * Keeps one SQLite connection open and runs the program's SQL on it through prepared statements
 * held in a cache. Prepara compiles a text the first time it is asked for and gives back the same
 * statement object from then on; values go in through the Liga calls, Passo moves row by row and
 * the Coluna calls read the current row. SQLite failures leave as EBancoDados, with the text taken
 * from the connection. The statements belong to the cache and must be finalized before the
 * connection closes.
 */
#include "appserver/BancoSqlite.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rotulix::appserver {

// Owns one compiled statement and finalizes it when destroyed. Parameter positions count from 1
// and columns from 0, as in SQLite. After Passo, Reinicia has to come before new values are bound,
// because SQLite refuses a bind on a statement that is still running.
class TComandoSqlite : public TComandoPreparado {
 public:
  TComandoSqlite(TBancoSqlite& banco, sqlite3_stmt* comando) : FBanco(banco), FComando(comando) {}
  ~TComandoSqlite() override { sqlite3_finalize(FComando); }

  void Liga(int posicao, std::int64_t valor) override {
    Verifica(sqlite3_bind_int64(FComando, posicao, valor));
  }
  void Liga(int posicao, std::string_view texto) override {
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's text may go away before
    // Passo runs.
    Verifica(sqlite3_bind_text64(FComando, posicao, texto.data(), texto.size(), SQLITE_TRANSIENT,
                                 SQLITE_UTF8));
  }
  void LigaBlob(int posicao, std::string_view bytes) override {
    Verifica(sqlite3_bind_blob64(FComando, posicao, bytes.data(), bytes.size(), SQLITE_TRANSIENT));
  }
  void LigaNulo(int posicao) override { Verifica(sqlite3_bind_null(FComando, posicao)); }
  int Posicao(const char* nome) const override {
    return sqlite3_bind_parameter_index(FComando, nome);
  }

  // True leaves the statement on a row whose columns can be read; false means there are no more
  // rows, which is also the normal end of an INSERT or UPDATE.
  bool Passo() override {
    const int resultado = sqlite3_step(FComando);
    if (resultado == SQLITE_ROW) return true;
    if (resultado == SQLITE_DONE) return false;
    throw EBancoDados(FBanco.UltimoErro());
  }

  bool ColunaNula(int coluna) const override {
    // Ask this before reading the column as another type: SQLite may convert the value in place,
    // and its type is then undefined.
    return sqlite3_column_type(FComando, coluna) == SQLITE_NULL;
  }
  std::int64_t ColunaInteiro(int coluna) const override {
    return sqlite3_column_int64(FComando, coluna);
  }
  std::string ColunaTexto(int coluna) const override {
    const auto* texto = sqlite3_column_text(FComando, coluna);
    // The length is asked for after the text, since sqlite3_column_text may convert the value and
    // so change its size in bytes. A NULL column comes back as an empty string; ColunaNula tells
    // the two apart.
    const int tamanho = sqlite3_column_bytes(FComando, coluna);
    return texto ? std::string(reinterpret_cast<const char*>(texto),
                               static_cast<std::size_t>(tamanho))
                 : std::string();
  }
  std::string ColunaBlob(int coluna) const override {
    const auto* bytes = sqlite3_column_blob(FComando, coluna);
    const int tamanho = sqlite3_column_bytes(FComando, coluna);
    return bytes ? std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(tamanho))
                 : std::string();
  }

  void Reinicia() override {
    sqlite3_reset(FComando);
    // A reset alone keeps the bound values, so a parameter left unbound in the next use would
    // silently take the previous one's.
    sqlite3_clear_bindings(FComando);
  }

 private:
  void Verifica(int resultado) {
    if (resultado != SQLITE_OK) throw EBancoDados("bind: " + FBanco.UltimoErro());
  }

  TBancoSqlite& FBanco;
  sqlite3_stmt* FComando;
};

namespace {

// The file holds password hashes and the students' names: only its owner
// may read it, whatever the umask. SQLite gives the -wal and -shm files
// the mode of the database file, so they follow.
void CriaArquivoPrivado(const std::filesystem::path& arquivo) {
  // O_EXCL joins the existence test and the creation in one step, so two processes starting
  // together cannot both create the file. The loser gets EEXIST and simply goes on to open it.
  const int descritor = ::open(arquivo.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (descritor < 0) {
    if (errno == EEXIST) return;
    throw EBancoDados(
        platform::FormatText(_("cannot create {0}: {1}"), arquivo.string(), std::strerror(errno)));
  }
  // The mode given to open is still reduced by the umask; fchmod sets exactly 0600.
  const bool ok = ::fchmod(descritor, 0600) == 0;
  ::close(descritor);
  if (!ok) throw EBancoDados(platform::FormatText(_("cannot protect {0}"), arquivo.string()));
}

// Logins are found and kept unique by their key (ChaveDeLogin); the row id
// keeps the order users were added in.
constexpr TDialeto kDialetoSqlite{
    TTipoBanco::Sqlite,
    "SELECT login, senha_hash, nome, id_professor FROM usuarios WHERE login_chave = ?1",
    "INSERT INTO usuarios (login, senha_hash, nome, id_professor, login_chave) "
    "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (login_chave) DO UPDATE SET senha_hash = excluded.senha_hash, "
    "nome = excluded.nome, id_professor = excluded.id_professor",
    "SELECT senha_hash FROM usuarios ORDER BY rowid DESC LIMIT 1",
};

}  // namespace

TBancoSqlite::TBancoSqlite(const std::filesystem::path& arquivo, TModo modo) {
  if (modo == TModo::bmAbrirExistente && !std::filesystem::exists(arquivo)) {
    throw EBancoDados(platform::FormatText(_("the database {0} does not exist"), arquivo.string()));
  }
  // This must come before sqlite3_open_v2, which would otherwise create the file itself with its
  // own default mode.
  if (modo == TModo::bmCriarSeFaltar) CriaArquivoPrivado(arquivo);
  // SQLITE_OPEN_NOMUTEX leaves out the connection's lock, so two threads must not use this object
  // at the same time.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX |
                    (modo == TModo::bmCriarSeFaltar ? SQLITE_OPEN_CREATE : 0);
  if (sqlite3_open_v2(arquivo.c_str(), &FBanco, flags, nullptr) != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails. Its message is copied first,
    // because closing the handle frees it.
    const std::string erro = FBanco ? sqlite3_errmsg(FBanco) : _("out of memory");
    sqlite3_close(FBanco);
    throw EBancoDados(platform::FormatText(_("cannot open {0}: {1}"), arquivo.string(), erro));
  }
  // Waits up to 10 seconds for another connection's lock before a statement fails as busy.
  sqlite3_busy_timeout(FBanco, 10000);
  // Foreign keys are off by default and set per connection, so this runs at each opening. With
  // WAL, readers go on while another connection writes.
  ExecutaFixo("PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;");
}

TBancoSqlite::~TBancoSqlite() {
  // sqlite3_close refuses to close while statements are still unfinalized, so the cache goes
  // first.
  FCache.clear();
  sqlite3_close(FBanco);
}

// The key is the exact SQL text, so equal texts share one statement, with its bindings and its
// current row. A text that fails to compile is not cached.
TComandoPreparado& TBancoSqlite::Prepara(std::string_view sql) {
  auto achado = FCache.find(sql);
  if (achado == FCache.end()) {
    sqlite3_stmt* comando = nullptr;
    if (sqlite3_prepare_v3(FBanco, sql.data(), static_cast<int>(sql.size()),
                           SQLITE_PREPARE_PERSISTENT, &comando, nullptr) != SQLITE_OK) {
      throw EBancoDados("prepare: " + UltimoErro());
    }
    achado =
        FCache.emplace(std::string(sql), std::make_unique<TComandoSqlite>(*this, comando)).first;
  }
  return *achado->second;
}

void TBancoSqlite::ExecutaFixo(const char* sql) {
  // The message is allocated by SQLite, so it is copied into a string and freed before the throw.
  char* erro = nullptr;
  if (sqlite3_exec(FBanco, sql, nullptr, nullptr, &erro) != SQLITE_OK) {
    std::string mensagem = erro ? erro : _("unknown error");
    sqlite3_free(erro);
    throw EBancoDados(mensagem);
  }
}

const TDialeto& TBancoSqlite::Dialeto() const {
  return kDialetoSqlite;
}

void TBancoSqlite::Inicia() {
  // IMMEDIATE takes the write lock at the start, where the busy timeout applies. A plain BEGIN
  // would take it at the first write, and that can fail at once if another connection has written
  // since this one read.
  ExecutaFixo("BEGIN IMMEDIATE");
}

// A new database file answers 0, the value SQLite gives user_version until it is set.
int TBancoSqlite::VersaoEsquema() {
  auto comando = Comando("PRAGMA user_version");
  return comando.Passo() ? static_cast<int>(comando.ColunaInteiro(0)) : 0;
}

const std::vector<const char*>& TBancoSqlite::PassosDoEsquema() const {
  return PassosDoEsquemaSqlite();
}

// The number is kept in the database header, so it commits or rolls back with the transaction
// around it.
void TBancoSqlite::GravaVersaoEsquema(int versao) {
  // PRAGMA takes no bound values; the number is the program's own.
  ExecutaFixo(("PRAGMA user_version = " + std::to_string(versao)).c_str());
}

// Describes the latest failed call on the connection, so read it before making another one.
std::string TBancoSqlite::UltimoErro() const {
  return sqlite3_errmsg(FBanco);
}

}  // namespace rotulix::appserver
