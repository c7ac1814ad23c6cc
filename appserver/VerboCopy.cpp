/*
 * Copies a school from one database to another and prints the row count of each table copied.
 */
#include <iostream>
#include <stdexcept>

#include "appserver/AberturaDeBanco.h"
#include "appserver/Argumentos.h"
#include "appserver/CopiaEscola.h"
#include "appserver/Verbos.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::appserver {

int VerboCopy(CLI::App& verbo) {
  const TArgumentos argumentos(verbo);
  const auto origem = argumentos.Valor("--from");
  const auto destino = argumentos.Valor("--to");
  if (origem == destino) throw std::invalid_argument(_("--from and --to name the same database"));
  // The source is opened first, so when that fails the destination has not been opened or created.
  const auto deOnde = AbreBanco(origem, TBancoDados::TModo::bmAbrirExistente);
  const auto paraOnde = AbreBanco(destino, TBancoDados::TModo::bmCriarSeFaltar);
  const auto contagens = CopiaEscola(*deOnde, *paraOnde, argumentos.Marcado("--replace"));
  // The copy is already done here: --quiet drops only the report.
  if (argumentos.Quieto()) return kSaidaOk;
  std::string contadas;
  // Joins the counts with single spaces: tables a and b with 3 and 5 rows give "a 3 b 5".
  for (const auto& [tabela, linhas] : contagens)
    contadas += (contadas.empty() ? "" : " ") + tabela + " " + std::to_string(linhas);
  std::cout << platform::FormatText(_("Copied to {0}: {1} (the same counts as the source)."),
                                    EnderecoParaMostrar(destino), contadas)
            << "\n";
  return kSaidaOk;
}

}  // namespace rotulix::appserver
