/*
 * Runs a labelling job on a separate thread and reports back through signals. Inicia joins the
 * previous thread, prepares a new FJob with its callbacks and starts the worker, which queues
 * Conclui on the owner's thread once it has a result. The worker never writes FEmExecucao, which
 * covers the run up to Terminou and not the freeing that follows.
 */
#include "app/ui/ExecucaoEtiquetagem.h"

#include <QMetaObject>
#include <algorithm>
#include <stdexcept>

#include "remote/RemoteErrors.h"

namespace rotulix::ui {

// The total caps the position: 301 of 300 reads "300 de 300". At position 0 only the phase is
// shown.
QString TextoDoProgresso(const QString& fase, int posicao, int maximo) {
  QString texto = fase;
  texto.replace(QLatin1Char('%'), QStringLiteral("%%"));
  if (fase.isEmpty() || posicao < 1 || maximo < 1) return texto;
  return texto + TExecucaoEtiquetagem::tr(" %1 de %2").arg(std::min(posicao, maximo)).arg(maximo);
}

TExecucaoEtiquetagem::TExecucaoEtiquetagem(QObject* pai) : QObject(pai) {}

TExecucaoEtiquetagem::~TExecucaoEtiquetagem() {
  if (FEmExecucao) FJob->Cancela();
  EsperaAnterior();
}

// The join comes before the reset because the thread uses FJob to its last statement.
void TExecucaoEtiquetagem::EsperaAnterior() {
  if (FThread.joinable()) FThread.join();
  FJob.reset();
}

void TExecucaoEtiquetagem::Inicia(std::vector<app::TAlunoSelecionado> alunos,
                                  app::TEntradaEtiquetagem entrada,
                                  std::function<std::string()> Logotipo) {
  if (EmExecucao()) throw std::logic_error("a labelling job is already running");
  EsperaAnterior();
  FJob = std::make_unique<app::TGeradorPdfEtiquetado>();
  FEmExecucao = true;
  FJob->Logotipo = std::move(Logotipo);
  FJob->OnProgresso = [this](const app::TProgressoEtiquetagem& p) {
    emit Progresso(p.minimo, p.maximo, p.posicao, QString::fromStdString(p.texto));
  };
  FJob->AbreSaida = true;
  FJob->OnAbreSaida = [this](const std::filesystem::path& saida) {
    emit AbreSaida(QString::fromStdString(saida.string()));
  };
  FThread = std::thread([this, alunos = std::move(alunos), entrada = std::move(entrada)] {
    bool sucesso = false;
    bool cancelado = false;
    bool doServidor = false;
    QString mensagem;
    std::string avisos;
    // Warnings "a" and "b" gather as "a\rb\r"; trimmed() later drops the last "\r".
    FJob->OnAviso = [&avisos](const std::string& aviso) { avisos += aviso + "\r"; };
    // The first matching handler wins, so cancel and server errors stand before std::exception; an
    // exception escaping a thread's function would end the program.
    try {
      FJob->GerarPDFEtiquetado(alunos, entrada);
      sucesso = true;
      mensagem = QString::fromStdString(avisos).trimmed();
    } catch (const app::ECancelado& erro) {
      cancelado = true;
      mensagem = QString::fromUtf8(erro.what());
    } catch (const remote::ERemoteError& erro) {
      doServidor = true;
      mensagem = QString::fromUtf8(erro.what());
    } catch (const std::exception& erro) {
      mensagem = QString::fromUtf8(erro.what());
    }
    QMetaObject::invokeMethod(
        this,
        [this, sucesso, cancelado, doServidor, mensagem] {
          Conclui(sucesso, cancelado, doServidor, mensagem);
        },
        Qt::QueuedConnection);
    // The window has its answer; the documents of a large run take a while
    // to free, here rather than before it.
    FJob->LiberaRetidos();
  });
}

void TExecucaoEtiquetagem::Cancela() {
  if (FEmExecucao && FJob) FJob->Cancela();
}

// Back on the owner's thread: the run is over, though its thread may still
// be freeing what it used; it is joined before the next run starts.
void TExecucaoEtiquetagem::Conclui(bool sucesso, bool cancelado, bool doServidor,
                                   const QString& mensagem) {
  // Cleared before the signal, so that a slot of Terminou may call Inicia at once.
  FEmExecucao = false;
  emit Terminou(sucesso, cancelado, doServidor, mensagem);
}

}  // namespace rotulix::ui
