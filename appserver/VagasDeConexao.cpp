#include "appserver/VagasDeConexao.h"

#include <utility>

namespace rotulix::appserver {

TVaga::TVaga(TVaga&& outra) noexcept
    : FVagas(std::exchange(outra.FVagas, nullptr)), FId(outra.FId) {}

TVaga::~TVaga() {
  if (FVagas) FVagas->Libera(FId);
}

void TVaga::Acompanha(std::weak_ptr<TOcupante> ocupante) {
  FVagas->Acompanha(FId, std::move(ocupante));
}
void TVaga::Falou() {
  FVagas->Muda(FId, std::nullopt, true);
}
void TVaga::Avancou() {
  FVagas->Muda(FId, std::nullopt);
}
void TVaga::Conferindo() {
  FVagas->Muda(FId, TVagas::TEstado::Conferindo);
}
void TVaga::Entrou() {
  FVagas->Muda(FId, TVagas::TEstado::ComUsuario);
}
void TVaga::SemUsuario() {
  FVagas->Muda(FId, TVagas::TEstado::SemUsuario);
}

std::optional<TVaga> TVagas::Ocupa(const std::string& grupo) {
  // A connection closed for room is let go after the lock: the last
  // reference to one may end it, and giving its place back takes the lock.
  std::shared_ptr<TOcupante> despejada;
  std::uint64_t id = 0;
  {
    std::lock_guard trava(FTrava);
    auto& doGrupo = FGrupos[grupo];
    bool cabe = true;
    if (doGrupo.Conexoes >= FMaximoPorGrupo) {
      cabe = DespejaMaisAntiga(doGrupo, true, despejada);
    } else if (FTotal >= FMaximo) {
      cabe = DespejaMaisAntiga(doGrupo, false, despejada);
    }
    if (!cabe) {
      if (doGrupo.Conexoes == 0) FGrupos.erase(grupo);
      return std::nullopt;
    }
    ++FTotal;
    ++doGrupo.Conexoes;
    id = ++FProximoId;
    FEntradas.emplace(id,
                      TEntrada{grupo, {}, false, false, ++FProximaChegada, TEstado::SemUsuario});
  }
  if (despejada) despejada->Despeja();
  return TVaga(*this, id);
}

// Takes the connection to close out of the queues and hands it back: the
// oldest of those that have sent nothing while kChegadasDeGraca others
// arrived, else the one that has gone longest without a step. One whose
// last reference is already gone is closing: its place is about to be
// freed, which makes the room as well.
bool TVagas::DespejaMaisAntiga(TGrupo& grupo, bool doGrupo, std::shared_ptr<TOcupante>& despejada) {
  const TFila& fila = doGrupo ? grupo.Fila : FFila;
  const TFila& mudas = doGrupo ? grupo.Mudas : FMudas;
  if (fila.empty()) return false;
  const bool calada = !mudas.empty() && mudas.begin()->first + kChegadasDeGraca < FProximaChegada;
  auto& entrada = FEntradas.at(calada ? mudas.begin()->second : fila.begin()->second);
  Desenfileira(entrada);
  entrada.Estado = TEstado::Despejada;
  despejada = entrada.Ocupante.lock();
  return true;
}

void TVagas::Enfileira(std::uint64_t id, TEntrada& entrada) {
  if (entrada.Estado != TEstado::SemUsuario || !entrada.Acompanhada) return;
  auto& grupo = FGrupos.at(entrada.Grupo);
  FFila.emplace(entrada.Chegada, id);
  grupo.Fila.emplace(entrada.Chegada, id);
  if (entrada.Falou) return;
  FMudas.emplace(entrada.Chegada, id);
  grupo.Mudas.emplace(entrada.Chegada, id);
}

void TVagas::Desenfileira(TEntrada& entrada) {
  auto& grupo = FGrupos.at(entrada.Grupo);
  FFila.erase(entrada.Chegada);
  grupo.Fila.erase(entrada.Chegada);
  FMudas.erase(entrada.Chegada);
  grupo.Mudas.erase(entrada.Chegada);
}

void TVagas::Acompanha(std::uint64_t id, std::weak_ptr<TOcupante> ocupante) {
  std::lock_guard trava(FTrava);
  auto& entrada = FEntradas.at(id);
  entrada.Ocupante = std::move(ocupante);
  entrada.Acompanhada = true;
  Enfileira(id, entrada);
}

// Without a new state the connection only arrives again; a connection left
// without a user after one had signed in on it arrives again too.
void TVagas::Muda(std::uint64_t id, std::optional<TEstado> estado, bool falou) {
  std::lock_guard trava(FTrava);
  auto& entrada = FEntradas.at(id);
  if (entrada.Estado == TEstado::Despejada) return;
  Desenfileira(entrada);
  const bool saiuUsuario = estado == TEstado::SemUsuario && entrada.Estado == TEstado::ComUsuario;
  if (!estado || saiuUsuario) entrada.Chegada = ++FProximaChegada;
  if (estado) entrada.Estado = *estado;
  entrada.Falou = entrada.Falou || falou;
  Enfileira(id, entrada);
}

void TVagas::Libera(std::uint64_t id) {
  std::lock_guard trava(FTrava);
  const auto achada = FEntradas.find(id);
  if (achada == FEntradas.end()) return;
  Desenfileira(achada->second);
  --FTotal;
  if (const auto grupo = FGrupos.find(achada->second.Grupo);
      grupo != FGrupos.end() && --grupo->second.Conexoes <= 0) {
    FGrupos.erase(grupo);
  }
  FEntradas.erase(achada);
}

}  // namespace rotulix::appserver
