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

TInstante Instante(std::int64_t milissegundos) {
  return TInstante(
      std::chrono::duration_cast<TInstante::duration>(std::chrono::milliseconds(milissegundos)));
}

std::int64_t Milissegundos(TInstante instante) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(instante.time_since_epoch()).count();
}

// How many times a decision the database gave up for a deadlock or a
// serialization failure is taken again before the attempt is refused.
constexpr int kTentativasEmConflito = 5;

#define ROTULIX_AGORA "(extract(epoch FROM clock_timestamp()) * 1000)::bigint"

// Every record of an attempt exists before it is locked, so that
// simultaneous decisions wait for one another rather than each make it.
// Records are made and locked in one order, the keys' bytes (the "C"
// collation, as std::sort orders them): in the database's own collation
// two decisions could take the same records in opposite orders, and
// deadlock.
constexpr const char* kCriaRegistros =
    "INSERT INTO controle_entradas (chave, falhas, ultima, liberado_em, em_conferencia, "
    "ultima_conferencia_suja) VALUES (?1, 0, " ROTULIX_AGORA ", 0, 0, 0), (?2, 0, " ROTULIX_AGORA
    ", 0, 0, 0), (?3, 0, " ROTULIX_AGORA ", 0, 0, 0) ON CONFLICT DO NOTHING";
constexpr const char* kLeRegistros =
    "SELECT chave, falhas, ultima, liberado_em, em_conferencia, "
    "ultima_conferencia_suja, " ROTULIX_AGORA " FROM controle_entradas WHERE chave IN (?1, ?2, ?3)";
constexpr const char* kTravaRegistros =
    "SELECT chave, falhas, ultima, liberado_em, em_conferencia, "
    "ultima_conferencia_suja, " ROTULIX_AGORA
    " FROM controle_entradas WHERE chave IN (?1, ?2, ?3) ORDER BY chave COLLATE \"C\" FOR UPDATE";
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

// Writes 1, 2 or 3 records in one statement.
#define ROTULIX_GRAVA(VALORES)                                                              \
  "INSERT INTO controle_entradas (chave, falhas, ultima, liberado_em, em_conferencia, "     \
  "ultima_conferencia_suja) VALUES " VALORES                                                \
  " ON CONFLICT (chave) DO UPDATE SET falhas = excluded.falhas, ultima = excluded.ultima, " \
  "liberado_em = excluded.liberado_em, em_conferencia = excluded.em_conferencia, "          \
  "ultima_conferencia_suja = excluded.ultima_conferencia_suja"
const std::array<const char*, 3> kGravaRegistros{
    ROTULIX_GRAVA("(?1, ?2, ?3, ?4, ?5, ?6)"),
    ROTULIX_GRAVA("(?1, ?2, ?3, ?4, ?5, ?6), (?7, ?8, ?9, ?10, ?11, ?12)"),
    ROTULIX_GRAVA("(?1, ?2, ?3, ?4, ?5, ?6), (?7, ?8, ?9, ?10, ?11, ?12), "
                  "(?13, ?14, ?15, ?16, ?17, ?18)"),
};
#undef ROTULIX_GRAVA

}  // namespace

// The three records of one attempt, locked and read at the start of a
// transaction and written back at its end.
class TControleCompartilhado::TNoBanco : public TRegistrosDeEntrada {
 public:
  // How the records are read: only looked at (no lock, nothing is written
  // back); locked; or made where missing and locked (a decision that may
  // charge them).
  enum class TLeitura { Espia, Trava, CriaETrava };

  TNoBanco(TBancoDados& banco, const TChavesDeEntrada& chaves, const std::string& grupo,
           std::chrono::seconds bloqueio, TLeitura leitura)
      : FBanco(banco), FGrupo(grupo), FBloqueio(bloqueio), FEspia(leitura == TLeitura::Espia) {
    std::array<std::string, 3> ordem{chaves.Login, chaves.Grupo, chaves.Par};
    std::ranges::sort(ordem);
    if (leitura == TLeitura::CriaETrava) {
      FBanco.Comando(kCriaRegistros)
          .Liga(1, ordem[0])
          .Liga(2, ordem[1])
          .Liga(3, ordem[2])
          .Executa();
    }
    auto linhas = FBanco.Comando(FEspia ? kLeRegistros : kTravaRegistros);
    linhas.Liga(1, ordem[0]).Liga(2, ordem[1]).Liga(3, ordem[2]);
    bool temHora = false;
    while (linhas.Passo()) {
      TRegistroDeEntrada registro{
          static_cast<int>(linhas.ColunaInteiro(1)), Instante(linhas.ColunaInteiro(2)),
          Instante(linhas.ColunaInteiro(3)), static_cast<int>(linhas.ColunaInteiro(4)),
          Instante(linhas.ColunaInteiro(5))};
      FAgora = Instante(linhas.ColunaInteiro(6));
      temHora = true;
      if (registro.EmConferencia > 0 && FAgora - registro.Ultima >= kConferenciaPerdida)
        registro.EmConferencia = 0;
      FRegistros.emplace(linhas.ColunaTexto(0), registro);
    }
    FLidos = FRegistros;
    if (!temHora) {
      auto hora = FBanco.Comando(kHora);
      if (hora.Passo()) FAgora = Instante(hora.ColunaInteiro(0));
    }
  }

  TInstante Agora() const { return FAgora; }

  TRegistroDeEntrada* Acha(const std::string& chave) override {
    const auto achado = FRegistros.find(chave);
    return achado == FRegistros.end() ? nullptr : &achado->second;
  }

  TRegistroDeEntrada& Registro(const std::string& chave, TInstante agora) override {
    auto& registro = FRegistros[chave];
    if (registro.EmConferencia == 0 && agora - registro.Ultima >= FBloqueio) {
      registro = TRegistroDeEntrada{};  // quiet long enough: start again
      registro.Ultima = agora;
    }
    return registro;
  }

  void Esquece(const std::string& chave) override { FRegistros.erase(chave); }

  std::optional<TInstante> UltimoSucesso(const std::string&) override {
    if (FEspia) return std::nullopt;  // the priority of a look is not used
    auto sucesso = FBanco.Comando("SELECT quando FROM sucessos_entrada WHERE grupo = ?1");
    if (!sucesso.Liga(1, FGrupo).Passo()) return std::nullopt;
    return Instante(sucesso.ColunaInteiro(0));
  }

  void LembraSucesso(const std::string&, TInstante agora) override { FNovoSucesso = agora; }

  // Writes back the records that changed, in one statement (also one that a
  // clean-up deleted meanwhile), and deletes those forgotten.
  void Grava() {
    std::vector<std::pair<const std::string*, const TRegistroDeEntrada*>> mudados;
    for (const auto& [chave, registro] : FRegistros) {
      const auto lido = FLidos.find(chave);
      if (lido == FLidos.end() || !(lido->second == registro))
        mudados.emplace_back(&chave, &registro);
    }
    if (!mudados.empty()) {
      auto comando = FBanco.Comando(kGravaRegistros.at(mudados.size() - 1));
      int posicao = 0;
      for (const auto& [chave, registro] : mudados) {
        comando.Liga(posicao + 1, *chave);
        comando.Liga(posicao + 2, registro->Falhas);
        comando.Liga(posicao + 3, Milissegundos(registro->Ultima));
        comando.Liga(posicao + 4, Milissegundos(registro->LiberadoEm));
        comando.Liga(posicao + 5, registro->EmConferencia);
        comando.Liga(posicao + 6, Milissegundos(registro->UltimaConferenciaSuja));
        posicao += 6;
      }
      comando.Executa();
    }
    for (const auto& [chave, registro] : FLidos) {
      if (!FRegistros.contains(chave)) {
        FBanco.Comando("DELETE FROM controle_entradas WHERE chave = ?1").Liga(1, chave).Executa();
      }
    }
    if (FNovoSucesso) {
      FBanco
          .Comando(
              "INSERT INTO sucessos_entrada (grupo, quando) VALUES (?1, ?2) "
              "ON CONFLICT (grupo) DO UPDATE SET quando = excluded.quando")
          .Liga(1, FGrupo)
          .Liga(2, Milissegundos(*FNovoSucesso))
          .Executa();
    }
  }

 private:
  TBancoDados& FBanco;
  const std::string& FGrupo;
  const std::chrono::seconds FBloqueio;
  const bool FEspia;
  TInstante FAgora{};
  std::map<std::string, TRegistroDeEntrada> FRegistros;
  std::map<std::string, TRegistroDeEntrada> FLidos;
  std::optional<TInstante> FNovoSucesso;
};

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
    for (int tentativa = 1;; ++tentativa) {
      try {
        TTransacao transacao(*banco);
        TNoBanco registros(*banco, chaves, grupo, bloqueio, TNoBanco::TLeitura::CriaETrava);
        const auto espera = FRegras.Admite(registros, chaves, grupo, prioridade, registros.Agora());
        if (espera) return espera;  // nothing changed: rolled back
        registros.Grava();
        transacao.Confirma();
        return std::nullopt;
      } catch (const EConflitoDeTransacao&) {
        if (tentativa == kTentativasEmConflito) throw;
      }
    }
  } catch (const EBancoDados& erro) {
    RegistraEvento(platform::FormatText(
        _("sign-in refused: the shared sign-in counters are unavailable ({0})"),
        CampoDeDiario(erro.what())));
    return std::chrono::seconds(1);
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
  MudaTravados(login, grupo, _("a sign-in charge could not be given back"),
               [&](TRegistrosDeEntrada& registros, const TChavesDeEntrada& chaves,
                   TRegistroDeEntrada::TInstante) { FRegras.NaoConferido(registros, chaves); });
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
