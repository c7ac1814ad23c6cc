#include "appserver/BancoPostgres.h"

#include <charconv>
#include <string_view>

#include <libpq-fe.h>

#include "appserver/SqlPostgres.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::appserver {
namespace {

struct TLiberaResultado {
  void operator()(PGresult* resultado) const { PQclear(resultado); }
};
using TResultado = std::unique_ptr<PGresult, TLiberaResultado>;

std::string SemQuebraFinal(std::string texto) {
  while (!texto.empty() && (texto.back() == '\n' || texto.back() == ' ')) texto.pop_back();
  return texto;
}

void ExigeSucesso(const TResultado& resultado, PGconn* conexao) {
  const auto estado = resultado ? PQresultStatus(resultado.get()) : PGRES_FATAL_ERROR;
  if (estado == PGRES_COMMAND_OK || estado == PGRES_TUPLES_OK || estado == PGRES_EMPTY_QUERY)
    return;
  std::string mensagem =
      SemQuebraFinal(resultado ? PQresultErrorMessage(resultado.get()) : PQerrorMessage(conexao));
  const char* sqlState =
      resultado ? PQresultErrorField(resultado.get(), PG_DIAG_SQLSTATE) : nullptr;
  // 40P01: deadlock detected; 40001: could not serialize.
  if (sqlState &&
      (std::string_view(sqlState) == "40P01" || std::string_view(sqlState) == "40001")) {
    throw EConflitoDeTransacao(mensagem);
  }
  throw EBancoDados(mensagem);
}

// Logins are unique without regard to ASCII case (lower() under the "C"
// collation folds ASCII only, as SQLite's NOCASE does); "ordem" keeps the
// order users were added in.
constexpr TDialeto kDialetoPostgres{
    TTipoBanco::Postgres,
    "SELECT login, senha_hash, nome, id_professor FROM usuarios WHERE lower(login) = lower(?1)",
    "INSERT INTO usuarios (login, senha_hash, nome, id_professor) VALUES (?1, ?2, ?3, ?4) "
    "ON CONFLICT ((lower(login))) DO UPDATE SET senha_hash = excluded.senha_hash, "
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
  int Posicao(const char* nome) const override {
    for (std::size_t i = 0; i < FNomes.size(); ++i) {
      if (FNomes[i] == nome) return static_cast<int>(i + 1);
    }
    return 0;
  }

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
    FResultado.reset(PQexecPrepared(FBanco.Conexao(), FNome.c_str(),
                                    static_cast<int>(valores.size()), valores.data(),
                                    tamanhos.data(), FFormatos.data(), 0));
    FLinha = -1;
    try {
      ExigeSucesso(FResultado, FBanco.Conexao());
    } catch (...) {
      FResultado.reset();
      throw;
    }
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

TBancoPostgres::TBancoPostgres(const std::string& url) {
  // The URL's own settings win over these defaults.
  const char* chaves[] = {"connect_timeout", "fallback_application_name", "dbname", nullptr};
  const char* valores[] = {"10", "rotulix-server", url.c_str(), nullptr};
  FConexao = PQconnectdbParams(chaves, valores, 1);
  if (!FConexao) throw EBancoDados(_("out of memory connecting to PostgreSQL"));
  if (PQstatus(FConexao) != CONNECTION_OK) {
    const std::string erro = UltimoErro();
    PQfinish(FConexao);
    throw EBancoDados(platform::FormatText(_("cannot connect to PostgreSQL: {0}"), erro));
  }
  if (PQsetClientEncoding(FConexao, "UTF8") != 0) {
    const std::string erro = UltimoErro();
    PQfinish(FConexao);
    throw EBancoDados(platform::FormatText(_("PostgreSQL refused the UTF8 encoding: {0}"), erro));
  }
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
  TResultado resultado(PQprepare(FConexao, nome.c_str(), traduzido.Texto.c_str(), 0, nullptr));
  try {
    ExigeSucesso(resultado, FConexao);
  } catch (const EBancoDados& erro) {
    throw EBancoDados(std::string("prepare: ") + erro.what());
  }
  auto comando = std::make_unique<TComandoPostgres>(*this, nome, std::move(traduzido.Nomes));
  return *FCache.emplace(std::string(sql), std::move(comando)).first->second;
}

void TBancoPostgres::ExecutaFixo(const char* sql) {
  ExigeSucesso(TResultado(PQexec(FConexao, sql)), FConexao);
}

const TDialeto& TBancoPostgres::Dialeto() const {
  return kDialetoPostgres;
}

void TBancoPostgres::Inicia() {
  ExecutaFixo("BEGIN");
}

int TBancoPostgres::VersaoEsquema() {
  {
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

void TBancoPostgres::TravaEsquema() {
  ExecutaFixo(kTravaDoEsquema);
}

bool TBancoPostgres::Utilizavel() const {
  return PQstatus(FConexao) == CONNECTION_OK && PQtransactionStatus(FConexao) == PQTRANS_IDLE;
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
