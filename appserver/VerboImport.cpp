/*
 * Loads teachers, classes, subjects and students from the files named on the command line into a
 * database, preparing its schema first. Notes about the reading go to the error stream and the
 * totals to standard output.
 */
#include <iostream>
#include <stdexcept>

#include "appserver/AberturaDeBanco.h"
#include "appserver/Argumentos.h"
#include "appserver/Esquema.h"
#include "appserver/Importacao.h"
#include "appserver/Verbos.h"
#include "platform/text/SpreadsheetText.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::appserver {

int VerboImport(CLI::App& verbo) {
  const TArgumentos argumentos(verbo);
  TArquivosImportacao arquivos{argumentos.Opcao("--teachers"), argumentos.Opcao("--classes"),
                               argumentos.Opcao("--subjects"), argumentos.Opcao("--students")};
  // Settled before the database is opened, so a refused encoding leaves no new database behind.
  arquivos.Codificacao = platform::EncodingChoiceOption(argumentos.Opcao("--encoding"));
  const auto banco = AbreBanco(argumentos.Valor("DB"), TBancoDados::TModo::bmCriarSeFaltar);
  PreparaEsquema(*banco);
  const auto totais = Importa(*banco, arquivos);
  // --quiet silences the reading notes as well as the totals; a failed import still throws from
  // Importa.
  if (argumentos.Quieto()) return kSaidaOk;
  for (const std::string& leitura : totais.Leituras) std::cerr << leitura << "\n";
  std::cout << platform::FormatText(
                   _("Imported {0} teacher(s), {1} class(es), {2} class subject(s), {3} "
                     "enrolment(s)."),
                   totais.Professores, totais.Turmas, totais.Disciplinas, totais.Matriculas)
            << "\n";
  return kSaidaOk;
}

}  // namespace rotulix::appserver
