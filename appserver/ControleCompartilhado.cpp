#include "appserver/ControleCompartilhado.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>
#include <vector>

#include "appserver/Diario.h"
#include "appserver/PoolBancoDados.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::appserver {
namespace {

using TInstante = TRegistroDeEntrada::TInstante;

// A check whose login has been quiet this long is no longer in flight: its
// server stopped before it could say so.
constexpr std::chrono::seconds kConferenciaPerdida{60};
// Every this many decisions a server forgets quiet records.
constexpr unsigned kDecisoesPorArrumacao = 256;

// The count comes from the database's clock and is carried over unchanged, whatever epoch the
// clock of TInstante has. Such instants may be compared with one another, but not with a time read
// from the local clock.
TInstante Instante(std::int64_t milissegundos) {
  return TInstante(
      std::chrono::duration_cast<TInstante::duration>(std::chrono::milliseconds(milissegundos)));
}

std::int64_t Milissegundos(TInstante instante) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(instante.time_since_epoch()).count();
}

// How many times a decision the database gave up for a deadlock or a
// serialization failure is taken again within one call. A sign-in whose
// decision still conflicts is asked about again (a zero wait), never
// refused as if it had failed.
constexpr int kTentativasEmConflito = 8;

#define ROTULIX_AGORA "(extract(epoch FROM clock_timestamp()) * 1000)::bigint"

// Locks one record, made first when missing, in one step: a decision takes
// its records one by one in one order (the keys' bytes, as std::sort orders
// them), so two decisions never hold one another's records. Making every
// record before the decision also keeps every write of the decision inside
// the set it locked. Says whether the record was made here.
constexpr const char* kTravaRegistro =
    "INSERT INTO controle_entradas AS r (chave, falhas, ultima, liberado_em, em_conferencia, "
    "ultima_conferencia_suja) VALUES (?1, 0, " ROTULIX_AGORA
    ", 0, 0, 0) ON CONFLICT (chave) DO UPDATE SET falhas = r.falhas RETURNING chave, falhas, "
    "ultima, liberado_em, em_conferencia, ultima_conferencia_suja, " ROTULIX_AGORA
    ", (xmax::text = '0')::int";
constexpr const char* kLeRegistros =
    "SELECT chave, falhas, ultima, liberado_em, em_conferencia, "
    "ultima_conferencia_suja, " ROTULIX_AGORA " FROM controle_entradas WHERE chave IN (?1, ?2, ?3)";
constexpr const char* kGravaRegistro =
    "UPDATE controle_entradas SET falhas = ?2, ultima = ?3, liberado_em = ?4, "
    "em_conferencia = ?5, ultima_conferencia_suja = ?6 WHERE chave = ?1";
constexpr const char* kLeSucessos =
    "SELECT grupo, quando FROM sucessos_entrada WHERE grupo IN (?1, ?2)";
// A success row is written only by a decision that holds its record (the
// group's or the pair's), so two writers of one row never run together.
constexpr const char* kGravaSucesso =
    "INSERT INTO sucessos_entrada (grupo, quando) VALUES (?1, ?2) "
    "ON CONFLICT (grupo) DO UPDATE SET quando = excluded.quando";
constexpr const char* kEsqueceQuietos =
    "DELETE FROM controle_entradas WHERE chave IN (SELECT chave FROM controle_entradas WHERE "
    "ultima < " ROTULIX_AGORA " - ?1 AND liberado_em < " ROTULIX_AGORA " FOR UPDATE SKIP LOCKED)";
constexpr const char* kEsqueceSucessos =
    "DELETE FROM sucessos_entrada WHERE grupo IN (SELECT grupo FROM sucessos_entrada WHERE "
    "quando < " ROTULIX_AGORA
    " - ?1 OR grupo IN (SELECT grupo FROM sucessos_entrada ORDER BY "
    "quando DESC OFFSET ?2) FOR UPDATE SKIP LOCKED)";
constexpr const char* kHora = "SELECT " ROTULIX_AGORA;
#undef ROTULIX_AGORA

TRegistroDeEntrada RegistroDaLinha(const TComandoSql& linhas) {
  return {static_cast<int>(linhas.ColunaInteiro(1)), Instante(linhas.ColunaInteiro(2)),
          Instante(linhas.ColunaInteiro(3)), static_cast<int>(linhas.ColunaInteiro(4)),
          Instante(linhas.ColunaInteiro(5))};
}

}  // namespace

// The records of one attempt (its login's, its group's, its pair's) and
// the successes remembered for its group and pair, read at the start of a
// transaction and written back at its end.
class TControleCompartilhado::TNoBanco : public TRegistrosDeEntrada {
 public:
  // How the records are read: only looked at (no lock, nothing is written
  // back), or made where missing and locked (a decision that may change
  // them).
  enum class TLeitura { Espia, Trava };

  TNoBanco(TBancoDados& banco, const TChavesDeEntrada& chaves, const std::string& grupo,
           std::chrono::seconds bloqueio, TLeitura leitura)
      : FBanco(banco), FBloqueio(bloqueio), FEspia(leitura == TLeitura::Espia) {
    std::array<std::string, 3> ordem{chaves.Login, chaves.Grupo, chaves.Par};
    std::ranges::sort(ordem);
    bool temHora = false;
    const auto guarda = [&](const std::string& chave, TRegistroDeEntrada registro,
                            TInstante agora) {
      FAgora = agora;
      temHora = true;
      if (registro.EmConferencia > 0 && FAgora - registro.Ultima >= kConferenciaPerdida)
        registro.EmConferencia = 0;
      FRegistros.emplace(chave, registro);
    };
    if (FEspia) {
      auto linhas = FBanco.Comando(kLeRegistros);
      linhas.Liga(1, ordem[0]).Liga(2, ordem[1]).Liga(3, ordem[2]);
      while (linhas.Passo())
        guarda(linhas.ColunaTexto(0), RegistroDaLinha(linhas), Instante(linhas.ColunaInteiro(6)));
    } else {
      for (const auto& chave : ordem) {
        auto linha = FBanco.Comando(kTravaRegistro);
        if (!linha.Liga(1, chave).Passo()) throw EBancoDados("controle_entradas: no row locked");
        guarda(chave, RegistroDaLinha(linha), Instante(linha.ColunaInteiro(6)));
        if (linha.ColunaInteiro(7) != 0) FCriados.push_back(chave);
      }
    }
    FLidos = FRegistros;
    if (!temHora) {
      auto hora = FBanco.Comando(kHora);
      if (hora.Passo()) FAgora = Instante(hora.ColunaInteiro(0));
    }
    auto sucessos = FBanco.Comando(kLeSucessos);
    sucessos.Liga(1, grupo).Liga(2, chaves.Par);
    while (sucessos.Passo())
      FSucessos.emplace(sucessos.ColunaTexto(0), Instante(sucessos.ColunaInteiro(1)));
  }

  TInstante Agora() const { return FAgora; }

  TRegistroDeEntrada* Acha(const std::string& chave) override {
    const auto achado = FRegistros.find(chave);
    if (achado == FRegistros.end() || Vazio(chave, achado->second)) return nullptr;
    return &achado->second;
  }

  // Adds the record when it is missing. With a Bloqueio of 300 s, one last touched 300 s ago
  // starts again from empty, while at 299 s it keeps its count. Checks in flight prevent the
  // restart, as their outcome is still to be recorded.
  TRegistroDeEntrada& Registro(const std::string& chave, TInstante agora) override {
    auto& registro = FRegistros[chave];
    if (registro.EmConferencia == 0 && agora - registro.Ultima >= FBloqueio) {
      registro = TRegistroDeEntrada{};  // quiet long enough: start again
      registro.Ultima = agora;
    }
    return registro;
  }

  // Only the copy in memory goes here; Grava finds the key still in FLidos and deletes the row.
  void Esquece(const std::string& chave) override { FRegistros.erase(chave); }

  std::optional<TInstante> UltimoSucesso(const std::string& chave) override {
    const auto achado = FSucessos.find(chave);
    if (achado == FSucessos.end()) return std::nullopt;
    return achado->second;
  }

  void LembraSucesso(const std::string& chave, TInstante agora) override {
    FSucessos[chave] = agora;
    FNovosSucessos[chave] = agora;
  }

  // Writes back the locked records that changed and deletes those
  // forgotten, or made here and left as made; then the new successes.
  void Grava() {
    for (const auto& [chave, registro] : FRegistros) {
      const auto lido = FLidos.find(chave);
      if (Vazio(chave, registro)) continue;
      if (lido != FLidos.end() && lido->second == registro) continue;
      FBanco.Comando(kGravaRegistro)
          .Liga(1, chave)
          .Liga(2, registro.Falhas)
          .Liga(3, Milissegundos(registro.Ultima))
          .Liga(4, Milissegundos(registro.LiberadoEm))
          .Liga(5, registro.EmConferencia)
          .Liga(6, Milissegundos(registro.UltimaConferenciaSuja))
          .Executa();
    }
    for (const auto& [chave, registro] : FLidos) {
      const auto agora = FRegistros.find(chave);
      if (agora == FRegistros.end() || Vazio(chave, agora->second)) {
        FBanco.Comando("DELETE FROM controle_entradas WHERE chave = ?1").Liga(1, chave).Executa();
      }
    }
    for (const auto& [chave, quando] : FNovosSucessos) {
      FBanco.Comando(kGravaSucesso).Liga(1, chave).Liga(2, Milissegundos(quando)).Executa();
    }
  }

 private:
  // A record made by this decision and still as made is as good as none.
  bool Vazio(const std::string& chave, const TRegistroDeEntrada& registro) const {
    if (std::ranges::find(FCriados, chave) == FCriados.end()) return false;
    const auto lido = FLidos.find(chave);
    return lido != FLidos.end() && lido->second == registro;
  }

  TBancoDados& FBanco;
  const std::chrono::seconds FBloqueio;
  const bool FEspia;
  TInstante FAgora{};
  std::map<std::string, TRegistroDeEntrada> FRegistros;
  std::map<std::string, TRegistroDeEntrada> FLidos;
  std::vector<std::string> FCriados;
  std::map<std::string, TInstante> FSucessos;
  std::map<std::string, TInstante> FNovosSucessos;
};

// The limit is at least 3, because a single attempt already needs three records.
TControleCompartilhado::TControleCompartilhado(TPoliticaEntradas politica, TPoolBancoDados& bancos,
                                               std::size_t maximoRegistros)
    : FRegras(politica), FBancos(bancos), FMaximo(std::max<std::size_t>(maximoRegistros, 3)) {}

std::optional<std::chrono::seconds> TControleCompartilhado::Admite(std::string_view login,
                                                                   const std::string& grupo,
                                                                   TPrioridadeEntrada& prioridade) {
  prioridade = TPrioridadeEntrada::Falhando;
  if (++FDecisoes % kDecisoesPorArrumacao == 0) Arruma();
  const auto chaves = ChavesDeEntrada(login, grupo);
  try {
    auto banco = FBancos.Empresta();
    const auto bloqueio = FRegras.Politica().Bloqueio;
    {
      // A look without locks first: an attempt that has to wait (most of a
      // flood, or of many sign-ins at once) is refused without queueing for
      // the locks. One that may go is decided again under them.
      TNoBanco espiados(*banco, chaves, grupo, bloqueio, TNoBanco::TLeitura::Espia);
      auto ignorada = TPrioridadeEntrada::Falhando;
      if (const auto espera = FRegras.Admite(espiados, chaves, grupo, ignorada, espiados.Agora()))
        return espera;
    }
    // A decision the database gave up for another that ran beside it is
    // taken again: an honest sign-in is not refused for a deadlock.
    for (int tentativa = 1; tentativa <= kTentativasEmConflito; ++tentativa) {
      try {
        TTransacao transacao(*banco);
        TNoBanco registros(*banco, chaves, grupo, bloqueio, TNoBanco::TLeitura::Trava);
        const auto espera = FRegras.Admite(registros, chaves, grupo, prioridade, registros.Agora());
        if (espera) return espera;  // nothing changed: rolled back
        registros.Grava();
        transacao.Confirma();
        return std::nullopt;
      } catch (const EConflitoDeTransacao&) {
      }
    }
    return std::chrono::seconds(0);
  } catch (const EBancoDados& erro) {
    // Fails closed: no check without the counters, and the client is told
    // the server is busy rather than that it failed.
    RegistraEvento(platform::FormatText(
        _("sign-in refused: the shared sign-in counters are unavailable ({0})"),
        CampoDeDiario(erro.what())));
    throw EBancoOcupado(erro.what());
  }
}

void TControleCompartilhado::Conferido(std::string_view login, const std::string& grupo,
                                       bool entrou) {
  MudaTravados(login, grupo, _("a sign-in check could not be recorded"),
               [&](TRegistrosDeEntrada& registros, const TChavesDeEntrada& chaves,
                   TRegistroDeEntrada::TInstante agora) {
                 FRegras.Conferido(registros, chaves, grupo, entrou, agora);
               });
}

void TControleCompartilhado::NaoConferido(std::string_view login, const std::string& grupo) {
  MudaTravados(
      login, grupo, _("a sign-in charge could not be given back"),
      [&](TRegistrosDeEntrada& registros, const TChavesDeEntrada& chaves,
          TRegistroDeEntrada::TInstante agora) { FRegras.NaoConferido(registros, chaves, agora); });
}

void TControleCompartilhado::MudaTravados(std::string_view login, const std::string& grupo,
                                          const char* seFalhar, const TMudanca& muda) {
  const auto chaves = ChavesDeEntrada(login, grupo);
  try {
    auto banco = FBancos.Empresta();
    for (int tentativa = 1;; ++tentativa) {
      try {
        TTransacao transacao(*banco);
        TNoBanco registros(*banco, chaves, grupo, FRegras.Politica().Bloqueio,
                           TNoBanco::TLeitura::Trava);
        muda(registros, chaves, registros.Agora());
        registros.Grava();
        transacao.Confirma();
        return;
      } catch (const EConflitoDeTransacao&) {
        if (tentativa == kTentativasEmConflito) throw;
      }
    }
  } catch (const EBancoDados& erro) {
    RegistraEvento(platform::FormatText("{0} ({1})", seFalhar, CampoDeDiario(erro.what())));
  }
}

// Forgets quiet records and keeps the newest FMaximo, skipping rows that a
// decision holds, so that this never waits for one.
void TControleCompartilhado::Arruma() {
  try {
    auto banco = FBancos.Empresta();
    const auto quieto =
        std::max<std::int64_t>(std::chrono::milliseconds(FRegras.Politica().Bloqueio).count(),
                               std::chrono::milliseconds(kConferenciaPerdida).count());
    banco->Comando(kEsqueceQuietos).Liga(1, quieto).Executa();
    banco
        ->Comando(
            "DELETE FROM controle_entradas WHERE chave IN (SELECT chave FROM "
            "controle_entradas ORDER BY ultima DESC OFFSET ?1 FOR UPDATE SKIP LOCKED)")
        .Liga(1, static_cast<std::int64_t>(FMaximo))
        .Executa();
    banco->Comando(kEsqueceSucessos)
        .Liga(1, std::chrono::duration_cast<std::chrono::milliseconds>(kMemoriaDeSucesso).count())
        .Liga(2, static_cast<std::int64_t>(FMaximo))
        .Executa();
  } catch (const EBancoDados& erro) {
    RegistraEvento(platform::FormatText(_("forgetting old sign-in counters failed ({0})"),
                                        CampoDeDiario(erro.what())));
  }
}

}  // namespace rotulix::appserver
