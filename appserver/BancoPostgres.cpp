#include "appserver/BancoPostgres.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include <libpq-fe.h>
#include <poll.h>

#include "appserver/RespostaPostgres.h"
#include "appserver/SqlPostgres.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::appserver {
namespace {

std::string SemQuebraFinal(std::string texto) {
  while (!texto.empty() && (texto.back() == '\n' || texto.back() == ' ')) texto.pop_back();
  return texto;
}

// SQLSTATEs of work that may go through when asked again: 57014 a
// statement cancelled (its timeout), 55P03 a lock not had in time, 25P03
// a transaction left idle too long, 57P01-57P03 a server shutting down or
// starting, 53300 no connection slot, and class 08, a connection fault.
bool EstadoPassageiro(std::string_view estado) {
  return estado == "57014" || estado == "55P03" || estado == "25P03" || estado == "57P01" ||
         estado == "57P02" || estado == "57P03" || estado == "53300" || estado.starts_with("08");
}

void ExigeSucesso(const TResultado& resultado, PGconn* conexao) {
  const auto estado = resultado ? PQresultStatus(resultado.get()) : PGRES_FATAL_ERROR;
  if (estado == PGRES_COMMAND_OK || estado == PGRES_TUPLES_OK || estado == PGRES_EMPTY_QUERY)
    return;
  std::string mensagem =
      SemQuebraFinal(resultado ? PQresultErrorMessage(resultado.get()) : PQerrorMessage(conexao));
  const char* campo = resultado ? PQresultErrorField(resultado.get(), PG_DIAG_SQLSTATE) : nullptr;
  const std::string_view sqlState = campo ? campo : "";
  // 40P01: deadlock detected; 40001: could not serialize.
  if (sqlState == "40P01" || sqlState == "40001") throw EConflitoDeTransacao(mensagem);
  if (EstadoPassageiro(sqlState) || PQstatus(conexao) == CONNECTION_BAD)
    throw EBancoOcupado(mensagem);
  throw EBancoDados(mensagem);
}

// True when the socket holds bytes (or its end) that nobody asked for.
bool AlgoParaLer(PGconn* conexao) {
  pollfd descritor{PQsocket(conexao), POLLIN, 0};
  return ::poll(&descritor, 1, 0) > 0;
}

// What the server waits past the database's own statement timeout before
// it gives up on an answer itself (a database that stopped answering
// cannot cancel anything).
constexpr std::chrono::seconds kFolgaDoPrazo{1};

// Logins are found and kept unique by their key (ChaveDeLogin), as on
// SQLite; "ordem" keeps the order users were added in.
constexpr TDialeto kDialetoPostgres{
    TTipoBanco::Postgres,
    "SELECT login, senha_hash, nome, id_professor FROM usuarios WHERE login_chave = ?1",
    "INSERT INTO usuarios (login, senha_hash, nome, id_professor, login_chave) "
    "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (login_chave) DO UPDATE SET senha_hash = excluded.senha_hash, "
    "nome = excluded.nome, id_professor = excluded.id_professor",
    "SELECT senha_hash FROM usuarios ORDER BY ordem DESC LIMIT 1",
};

// Any number held by this program's schema locks; they only need to differ
// from the other advisory locks an administrator may take.
constexpr const char* kTravaDoEsquema = "SELECT pg_advisory_xact_lock(727827001)";

}  // namespace

// Values travel as text, and blobs as bytes, with their types left for the
// server to infer from the statement; results come back as text.
class TComandoPostgres : public TComandoPreparado {
 public:
  TComandoPostgres(TBancoPostgres& banco, std::string nome, std::vector<std::string> nomes)
      : FBanco(banco),
        FNome(std::move(nome)),
        FNomes(std::move(nomes)),
        FValores(FNomes.size()),
        FNulos(FNomes.size(), true),
        FFormatos(FNomes.size(), 0) {}

  void Liga(int posicao, std::int64_t valor) override { Guarda(posicao, std::to_string(valor), 0); }
  void Liga(int posicao, std::string_view texto) override {
    Guarda(posicao, std::string(texto), 0);
  }
  void LigaBlob(int posicao, std::string_view bytes) override {
    Guarda(posicao, std::string(bytes), 1);
  }
  void LigaNulo(int posicao) override { FNulos.at(Indice(posicao)) = true; }
  // Position i + 1 belongs to FNomes[i]; 0 says that the statement has no such name.
  int Posicao(const char* nome) const override {
    for (std::size_t i = 0; i < FNomes.size(); ++i) {
      if (FNomes[i] == nome) return static_cast<int>(i + 1);
    }
    return 0;
  }

  // The first call executes, later ones only move FLinha. With two rows it goes from -1 to 0, 1
  // and 2, giving true, true and false; a statement that returns no rows gives false at once.
  bool Passo() override {
    if (!FResultado) Executa();
    return ++FLinha < PQntuples(FResultado.get());
  }

  bool ColunaNula(int coluna) const override {
    return PQgetisnull(FResultado.get(), FLinha, coluna) != 0;
  }
  std::int64_t ColunaInteiro(int coluna) const override {
    const char* texto = PQgetvalue(FResultado.get(), FLinha, coluna);
    const int tamanho = PQgetlength(FResultado.get(), FLinha, coluna);
    std::int64_t valor = 0;
    std::from_chars(texto, texto + tamanho, valor);
    return valor;
  }
  std::string ColunaTexto(int coluna) const override {
    return {PQgetvalue(FResultado.get(), FLinha, coluna),
            static_cast<std::size_t>(PQgetlength(FResultado.get(), FLinha, coluna))};
  }
  std::string ColunaBlob(int coluna) const override {
    std::size_t tamanho = 0;
    unsigned char* bytes = PQunescapeBytea(
        reinterpret_cast<const unsigned char*>(PQgetvalue(FResultado.get(), FLinha, coluna)),
        &tamanho);
    if (!bytes) throw EBancoDados(_("out of memory reading a blob"));
    std::string blob(reinterpret_cast<const char*>(bytes), tamanho);
    PQfreemem(bytes);
    return blob;
  }

  // Without dropping the result, Passo would go on from the old rows instead of executing.
  // Parameters not bound again are sent as NULL.
  void Reinicia() override {
    FResultado.reset();
    FLinha = -1;
    std::fill(FNulos.begin(), FNulos.end(), true);
  }

 private:
  std::size_t Indice(int posicao) const {
    if (posicao < 1 || static_cast<std::size_t>(posicao) > FNomes.size())
      throw EBancoDados(
          platform::FormatText(_("bind: position {0} outside the statement"), posicao));
    return static_cast<std::size_t>(posicao - 1);
  }

  void Guarda(int posicao, std::string valor, int formato) {
    const auto i = Indice(posicao);
    FValores[i] = std::move(valor);
    FNulos[i] = false;
    FFormatos[i] = formato;
  }

  void Executa() {
    std::vector<const char*> valores(FValores.size());
    std::vector<int> tamanhos(FValores.size());
    for (std::size_t i = 0; i < FValores.size(); ++i) {
      valores[i] = FNulos[i] ? nullptr : FValores[i].data();
      tamanhos[i] = static_cast<int>(FValores[i].size());
    }
    FLinha = -1;
    FResultado = FBanco.Executa([&](PGconn* conexao) {
      return PQsendQueryPrepared(conexao, FNome.c_str(), static_cast<int>(valores.size()),
                                 valores.data(), tamanhos.data(), FFormatos.data(), 0);
    });
  }

  TBancoPostgres& FBanco;
  const std::string FNome;
  const std::vector<std::string> FNomes;
  std::vector<std::string> FValores;
  std::vector<char> FNulos;
  std::vector<int> FFormatos;
  TResultado FResultado;
  int FLinha = -1;
};

TBancoPostgres::TBancoPostgres(const std::string& url, std::chrono::milliseconds tempoLimite)
    : FTempoLimite(tempoLimite) {
  // The URL's own settings win over these defaults.
  const std::string esperaConexao =
      tempoLimite.count() > 0
          ? std::to_string(std::max<std::int64_t>(
                2, std::chrono::ceil<std::chrono::seconds>(tempoLimite + kFolgaDoPrazo).count()))
          : "10";
  const char* chaves[] = {"connect_timeout", "fallback_application_name", "dbname", nullptr};
  const char* valores[] = {esperaConexao.c_str(), "rotulix-server", url.c_str(), nullptr};
  FConexao = PQconnectdbParams(chaves, valores, 1);
  if (!FConexao) throw EBancoDados(_("out of memory connecting to PostgreSQL"));
  if (PQstatus(FConexao) != CONNECTION_OK) {
    const std::string erro = UltimoErro();
    PQfinish(FConexao);
    throw EBancoOcupado(platform::FormatText(_("cannot connect to PostgreSQL: {0}"), erro));
  }
  if (PQsetClientEncoding(FConexao, "UTF8") != 0) {
    const std::string erro = UltimoErro();
    PQfinish(FConexao);
    throw EBancoDados(platform::FormatText(_("PostgreSQL refused the UTF8 encoding: {0}"), erro));
  }
  if (tempoLimite.count() > 0) LimitaEspera();
}

// Every statement, and every pause inside a transaction, is bounded by the
// database itself; the server's own deadline (Executa) covers a database
// that stopped answering.
void TBancoPostgres::LimitaEspera() {
  const std::string milissegundos = std::to_string(FTempoLimite.count());
  const std::string sql = "SET statement_timeout = " + milissegundos +
                          "; SET idle_in_transaction_session_timeout = " + milissegundos;
  try {
    ExecutaFixo(sql.c_str());
  } catch (...) {
    PQfinish(FConexao);
    throw;
  }
}

TResultado TBancoPostgres::Executa(const std::function<int(PGconn*)>& envia) {
  if (FPerdida) throw EBancoOcupado(_("the connection to the database was given up"));
  if (envia(FConexao) == 0) {
    TResultado nenhum;
    ExigeSucesso(nenhum, FConexao);
  }
  TEsperaPostgres espera;
  if (FTempoLimite.count() > 0)
    espera.Prazo = std::chrono::steady_clock::now() + FTempoLimite + kFolgaDoPrazo;
  auto resultado = EsperaResultado(FConexao, espera);
  if (!resultado) {
    FPerdida = true;
    throw EBancoOcupado(_("the database did not answer in time"));
  }
  ExigeSucesso(*resultado, FConexao);
  return std::move(*resultado);
}

TBancoPostgres::~TBancoPostgres() {
  FCache.clear();
  PQfinish(FConexao);
}

TComandoPreparado& TBancoPostgres::Prepara(std::string_view sql) {
  auto achado = FCache.find(sql);
  if (achado != FCache.end()) return *achado->second;
  auto traduzido = TraduzParaPostgres(sql);
  const std::string nome = "r" + std::to_string(FCache.size() + 1);
  try {
    Executa([&](PGconn* conexao) {
      return PQsendPrepare(conexao, nome.c_str(), traduzido.Texto.c_str(), 0, nullptr);
    });
  } catch (const EBancoOcupado&) {
    throw;
  } catch (const EBancoDados& erro) {
    throw EBancoDados(std::string("prepare: ") + erro.what());
  }
  auto comando = std::make_unique<TComandoPostgres>(*this, nome, std::move(traduzido.Nomes));
  return *FCache.emplace(std::string(sql), std::move(comando)).first->second;
}

void TBancoPostgres::ExecutaFixo(const char* sql) {
  Executa([sql](PGconn* conexao) { return PQsendQuery(conexao, sql); });
}

const TDialeto& TBancoPostgres::Dialeto() const {
  return kDialetoPostgres;
}

void TBancoPostgres::Inicia() {
  ExecutaFixo("BEGIN");
}

int TBancoPostgres::VersaoEsquema() {
  {
    // to_regclass gives NULL for a missing table, where selecting from it would raise an error and
    // spoil an open transaction.
    auto existe = Comando("SELECT to_regclass('versao_esquema') IS NOT NULL");
    if (!existe.Passo() || existe.ColunaTexto(0) != "t") return 0;
  }
  auto comando = Comando("SELECT versao FROM versao_esquema");
  return comando.Passo() ? static_cast<int>(comando.ColunaInteiro(0)) : 0;
}

const std::vector<const char*>& TBancoPostgres::PassosDoEsquema() const {
  return PassosDoEsquemaPostgres();
}

void TBancoPostgres::GravaVersaoEsquema(int versao) {
  Comando("UPDATE versao_esquema SET versao = ?1").Liga(1, versao).Executa();
}

// The lock waits for other holders and lasts until the transaction ends, so it has to be taken
// after Inicia; outside a transaction it would be released at once.
void TBancoPostgres::TravaEsquema() {
  ExecutaFixo(kTravaDoEsquema);
}

// A connection whose server went away (a restart, a session ended for its
// idle transaction) has its end of the socket closed: reading what is
// waiting there, without blocking, finds it out before a statement fails.
bool TBancoPostgres::Utilizavel() const {
  if (FPerdida || PQstatus(FConexao) != CONNECTION_OK ||
      PQtransactionStatus(FConexao) != PQTRANS_IDLE)
    return false;
  for (int leitura = 0; leitura < 8 && AlgoParaLer(FConexao); ++leitura) {
    if (PQconsumeInput(FConexao) == 0) return false;
  }
  return PQstatus(FConexao) == CONNECTION_OK;
}

TCopiaDeEntrada::TCopiaDeEntrada(TBancoPostgres& banco, const char* sql) : FBanco(banco) {
  TResultado resultado(PQexec(FBanco.Conexao(), sql));
  if (resultado && PQresultStatus(resultado.get()) == PGRES_COPY_IN) return;
  FAberta = false;
  ExigeSucesso(resultado, FBanco.Conexao());
  throw EBancoDados(FBanco.UltimoErro());
}

TCopiaDeEntrada::~TCopiaDeEntrada() {
  if (!FAberta) return;
  try {
    Encerra("abandoned");
  } catch (const EBancoDados&) {
    // The copy was being given up; its transaction fails either way.
  }
}

void TCopiaDeEntrada::Envia(std::string_view dados) {
  if (dados.empty()) return;
  if (PQputCopyData(FBanco.Conexao(), dados.data(), static_cast<int>(dados.size())) != 1) {
    throw EBancoDados(FBanco.UltimoErro());
  }
}

void TCopiaDeEntrada::Termina() {
  Encerra(nullptr);
}

// Ends the copy (with an error, it is refused) and reads every result it left.
void TCopiaDeEntrada::Encerra(const char* erro) {
  FAberta = false;
  PGconn* conexao = FBanco.Conexao();
  if (PQputCopyEnd(conexao, erro) != 1) throw EBancoDados(FBanco.UltimoErro());
  TResultado primeiro(PQgetResult(conexao));
  while (TResultado seguinte{PQgetResult(conexao)}) {
  }
  ExigeSucesso(primeiro, conexao);
}

std::string TBancoPostgres::UltimoErro() const {
  return SemQuebraFinal(PQerrorMessage(FConexao));
}

}  // namespace rotulix::appserver
