#include <iostream>
#include <stdexcept>

#include "appserver/AberturaDeBanco.h"
#include "appserver/Argumentos.h"
#include "appserver/Esquema.h"
#include "appserver/Importacao.h"
#include "appserver/Verbos.h"
#include "platform/text/SpreadsheetText.h"

namespace rotulix::appserver {

int VerboImport(CLI::App& verbo) {
  const TArgumentos argumentos(verbo);
  TArquivosImportacao arquivos{argumentos.Opcao("--teachers"), argumentos.Opcao("--classes"),
                               argumentos.Opcao("--subjects"), argumentos.Opcao("--students")};
  arquivos.Codificacao = platform::EncodingChoiceOption(argumentos.Opcao("--encoding"));
  const auto banco = AbreBanco(argumentos.Valor("DB"), TBancoDados::TModo::bmCriarSeFaltar);
  PreparaEsquema(*banco);
  const auto totais = Importa(*banco, arquivos);
  if (argumentos.Quieto()) return kSaidaOk;
  for (const std::string& leitura : totais.Leituras) std::cerr << leitura << "\n";
  std::cout << "Imported " << totais.Professores << " teacher(s), " << totais.Turmas << " class(es), "
            << totais.Disciplinas << " class subject(s), " << totais.Matriculas << " enrolment(s).\n";
  return kSaidaOk;
}

}  // namespace rotulix::appserver
