#include "appserver/ControleCompartilhado.h"

#include <algorithm>
#include <array>
#include <map>

#include "appserver/Diario.h"
#include "appserver/PoolBancoDados.h"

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

#define ROTULIX_AGORA "(extract(epoch FROM clock_timestamp()) * 1000)::bigint"

// Every record of an attempt exists before it is locked, so that
// simultaneous decisions wait for one another rather than each make it.
constexpr const char* kCriaRegistros =
    "INSERT INTO controle_entradas (chave, falhas, ultima, liberado_em, em_conferencia, "
    "ultima_conferencia_suja) VALUES (?1, 0, " ROTULIX_AGORA ", 0, 0, 0), (?2, 0, " ROTULIX_AGORA
    ", 0, 0, 0), (?3, 0, " ROTULIX_AGORA ", 0, 0, 0) ON CONFLICT DO NOTHING";
constexpr const char* kTravaRegistros =
    "SELECT chave, falhas, ultima, liberado_em, em_conferencia, "
    "ultima_conferencia_suja, " ROTULIX_AGORA
    " FROM controle_entradas WHERE chave IN (?1, ?2, ?3) ORDER BY chave FOR UPDATE";
constexpr const char* kEsqueceQuietos =
    "DELETE FROM controle_entradas WHERE chave IN (SELECT chave FROM controle_entradas WHERE "
    "ultima < " ROTULIX_AGORA " - ?1 AND liberado_em < " ROTULIX_AGORA " FOR UPDATE SKIP LOCKED)";
constexpr const char* kEsqueceSucessos =
    "DELETE FROM sucessos_entrada WHERE grupo IN (SELECT grupo FROM sucessos_entrada WHERE "
    "quando < " ROTULIX_AGORA
    " - ?1 OR grupo IN (SELECT grupo FROM sucessos_entrada ORDER BY "
    "quando DESC OFFSET ?2) FOR UPDATE SKIP LOCKED)";
#undef ROTULIX_AGORA

}  // namespace

// The three records of one attempt, locked and read at the start of a
// transaction and written back at its end.
class TControleCompartilhado::TNoBanco : public TRegistrosDeEntrada {
 public:
  TNoBanco(TBancoDados& banco, const TChavesDeEntrada& chaves, const std::string& grupo,
           std::chrono::seconds bloqueio)
      : FBanco(banco), FGrupo(grupo), FBloqueio(bloqueio) {
    std::array<std::string, 3> ordem{chaves.Login, chaves.Grupo, chaves.Par};
    std::ranges::sort(ordem);
    FBanco.Comando(kCriaRegistros).Liga(1, ordem[0]).Liga(2, ordem[1]).Liga(3, ordem[2]).Executa();
    auto linhas = FBanco.Comando(kTravaRegistros);
    linhas.Liga(1, ordem[0]).Liga(2, ordem[1]).Liga(3, ordem[2]);
    while (linhas.Passo()) {
      TRegistroDeEntrada registro{
          static_cast<int>(linhas.ColunaInteiro(1)), Instante(linhas.ColunaInteiro(2)),
          Instante(linhas.ColunaInteiro(3)), static_cast<int>(linhas.ColunaInteiro(4)),
          Instante(linhas.ColunaInteiro(5))};
      FAgora = Instante(linhas.ColunaInteiro(6));
      if (registro.EmConferencia > 0 && FAgora - registro.Ultima >= kConferenciaPerdida)
        registro.EmConferencia = 0;
      FRegistros.emplace(linhas.ColunaTexto(0), registro);
    }
    auto sucesso = FBanco.Comando("SELECT quando FROM sucessos_entrada WHERE grupo = ?1");
    if (sucesso.Liga(1, grupo).Passo()) FSucesso = Instante(sucesso.ColunaInteiro(0));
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

  std::optional<TInstante> UltimoSucesso(const std::string&) override { return FSucesso; }

  void LembraSucesso(const std::string&, TInstante agora) override { FNovoSucesso = agora; }

  // Writes the records back (also one that a clean-up deleted meanwhile);
  // those forgotten are deleted.
  void Grava(const TChavesDeEntrada& chaves) {
    for (const auto& chave : {chaves.Login, chaves.Grupo, chaves.Par}) {
      const auto achado = FRegistros.find(chave);
      if (achado == FRegistros.end()) {
        FBanco.Comando("DELETE FROM controle_entradas WHERE chave = ?1").Liga(1, chave).Executa();
        continue;
      }
      const auto& registro = achado->second;
      FBanco
          .Comando(
              "INSERT INTO controle_entradas (chave, falhas, ultima, liberado_em, em_conferencia, "
              "ultima_conferencia_suja) VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT (chave) DO "
              "UPDATE SET falhas = excluded.falhas, ultima = excluded.ultima, "
              "liberado_em = excluded.liberado_em, em_conferencia = excluded.em_conferencia, "
              "ultima_conferencia_suja = excluded.ultima_conferencia_suja")
          .Liga(1, chave)
          .Liga(2, registro.Falhas)
          .Liga(3, Milissegundos(registro.Ultima))
          .Liga(4, Milissegundos(registro.LiberadoEm))
          .Liga(5, registro.EmConferencia)
          .Liga(6, Milissegundos(registro.UltimaConferenciaSuja))
          .Executa();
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
  TInstante FAgora{};
  std::map<std::string, TRegistroDeEntrada> FRegistros;
  std::optional<TInstante> FSucesso;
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
    TTransacao transacao(*banco);
    TNoBanco registros(*banco, chaves, grupo, FRegras.Politica().Bloqueio);
    const auto espera = FRegras.Admite(registros, chaves, grupo, prioridade, registros.Agora());
    if (espera) return espera;  // nothing changed: rolled back
    registros.Grava(chaves);
    transacao.Confirma();
    return std::nullopt;
  } catch (const EBancoDados& erro) {
    RegistraEvento("sign-in refused: the shared sign-in counters are unavailable (" +
                   CampoDeDiario(erro.what()) + ")");
    return std::chrono::seconds(1);
  }
}

void TControleCompartilhado::Conferido(std::string_view login, const std::string& grupo,
                                       bool entrou) {
  const auto chaves = ChavesDeEntrada(login, grupo);
  try {
    auto banco = FBancos.Empresta();
    TTransacao transacao(*banco);
    TNoBanco registros(*banco, chaves, grupo, FRegras.Politica().Bloqueio);
    FRegras.Conferido(registros, chaves, grupo, entrou, registros.Agora());
    registros.Grava(chaves);
    transacao.Confirma();
  } catch (const EBancoDados& erro) {
    RegistraEvento("a sign-in check could not be recorded (" + CampoDeDiario(erro.what()) + ")");
  }
}

void TControleCompartilhado::NaoConferido(std::string_view login, const std::string& grupo) {
  const auto chaves = ChavesDeEntrada(login, grupo);
  try {
    auto banco = FBancos.Empresta();
    TTransacao transacao(*banco);
    TNoBanco registros(*banco, chaves, grupo, FRegras.Politica().Bloqueio);
    FRegras.NaoConferido(registros, chaves);
    registros.Grava(chaves);
    transacao.Confirma();
  } catch (const EBancoDados& erro) {
    RegistraEvento("a sign-in charge could not be given back (" + CampoDeDiario(erro.what()) + ")");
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
    RegistraEvento("forgetting old sign-in counters failed (" + CampoDeDiario(erro.what()) + ")");
  }
}

}  // namespace rotulix::appserver
