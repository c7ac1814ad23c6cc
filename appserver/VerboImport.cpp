/*
 * Loads teachers, classes, subjects and students from files into a database, which is created when
 * missing. The schema must be in place before Importa runs, as the rows go into its tables.
 */
#include <iostream>
#include <stdexcept>

#include "appserver/AberturaDeBanco.h"
#include "appserver/Argumentos.h"
#include "appserver/Esquema.h"
#include "appserver/Importacao.h"
#include "appserver/Verbos.h"
#include "platform/text/SpreadsheetText.h"

namespace rotulix::appserver {

int VerboImport(const TArgs& args) {
  const TArgumentos argumentos(
      args, {"--teachers", "--classes", "--subjects", "--students", "--encoding"});
  if (argumentos.Posicionais().size() != 1) throw std::invalid_argument("one database file is required");
  // An option left out stays an empty optional, and no single one of the four is required here.
  TArquivosImportacao arquivos{argumentos.Opcao("--teachers"), argumentos.Opcao("--classes"),
                               argumentos.Opcao("--subjects"), argumentos.Opcao("--students")};
  // Settled before the database is opened, so that a refused encoding leaves no new file behind.
  arquivos.Codificacao = platform::EncodingChoiceOption(argumentos.Opcao("--encoding"));
  const auto banco = AbreBanco(argumentos.Posicionais()[0], TBancoDados::TModo::bmCriarSeFaltar);
  PreparaEsquema(*banco);
  const auto totais = Importa(*banco, arquivos);
  // These notes go to the error stream, which leaves only the totals on standard output.
  for (const std::string& leitura : totais.Leituras) std::cerr << leitura << "\n";
  std::cout << "Imported " << totais.Professores << " teacher(s), " << totais.Turmas << " class(es), "
            << totais.Disciplinas << " class subject(s), " << totais.Matriculas << " enrolment(s).\n";
  return kSaidaOk;
}

}  // namespace rotulix::appserver
