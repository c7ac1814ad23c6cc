/*
 * Weighs the file descriptors that serve's settings call for against what the process may open.
 * DestaMaquina measures the machine; ConfereComAMaquina takes the result as an argument, so other
 * figures can be passed in. The database pool is tested first, then the client connections on top
 * of it.
 */
#include "appserver/LimitesDaMaquina.h"

#include <sys/resource.h>

#include <algorithm>
#include <thread>

#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::appserver {
namespace {

std::string Dica() {
  return _("raise the limit (LimitNOFILE= of the service, \"ulimit -n\") or lower the value");
}

}  // namespace

TLimitesDaMaquina TLimitesDaMaquina::DestaMaquina() {
  TLimitesDaMaquina limites;
  // hardware_concurrency returns 0 when it cannot tell, hence the floor of 1.
  limites.Processadores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  rlimit descritores{};
  // A failed call leaves the limit empty, as an unlimited one does, and that skips the whole
  // check.
  if (getrlimit(RLIMIT_NOFILE, &descritores) == 0 && descritores.rlim_cur != RLIM_INFINITY)
    limites.Descritores = static_cast<long long>(descritores.rlim_cur);
  return limites;
}

void ConfereComAMaquina(const TArgumentos& argumentos, const TOpcoesServidor& opcoes,
                        const TLimitesDaMaquina& limites) {
  if (!limites.Descritores) return;
  const long long podeAbrir = *limites.Descritores;
  const long long proprios =
      kDescritoresProprios + kDescritoresPorConexaoBanco * static_cast<long long>(ConexoesDoBanco(
                                                               opcoes, limites.Processadores));
  // The pool with no connection at all must fit first: that is the fault
  // of the value that sized it.
  if (proprios + 1 > podeAbrir) {
    // With both given, --db-connections is the one named.
    for (const char* nome : {"--db-connections", "--threads"}) {
      if (!argumentos.Opcao(nome)) continue;
      throw argumentos.ErroDoValor(
          nome, platform::FormatText(_("the server needs {0} file descriptors for itself and its "
                                       "database connections, and may open {1}: {2}"),
                                     proprios, podeAbrir, Dica()));
    }
    // Neither was given, so no value is blamed, --max-connections included.
    return;
  }
  // With a pool of 10 connections proprios is 32 + 3 * 10 = 62: under a limit of 1024, 962
  // connections pass and 963 are refused.
  if (argumentos.Opcao("--max-connections") && proprios + opcoes.MaxConexoes > podeAbrir) {
    throw argumentos.ErroDoValor(
        "--max-connections",
        platform::FormatText(
            _("needs {0} file descriptors with the {1} the server keeps for itself "
              "and its database connections, and it may open {2}: {3}"),
            proprios + opcoes.MaxConexoes, proprios, podeAbrir, Dica()));
  }
}

}  // namespace rotulix::appserver
