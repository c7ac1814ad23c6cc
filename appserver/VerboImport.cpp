#include <iostream>
#include <stdexcept>

#include "appserver/Argumentos.h"
#include "appserver/BancoDados.h"
#include "appserver/Esquema.h"
#include "appserver/Importacao.h"
#include "appserver/Verbos.h"

namespace rotulix::appserver {

int VerboImport(const TArgs& args) {
  const TArgumentos argumentos(args, {"--teachers", "--classes", "--subjects", "--students"});
  if (argumentos.Posicionais().size() != 1) throw std::invalid_argument("one database file is required");
  const TArquivosImportacao arquivos{argumentos.Opcao("--teachers"), argumentos.Opcao("--classes"),
                                     argumentos.Opcao("--subjects"), argumentos.Opcao("--students")};
  TBancoDados banco(argumentos.Posicionais()[0], TBancoDados::TModo::bmCriarSeFaltar);
  PreparaEsquema(banco);
  const auto totais = Importa(banco, arquivos);
  std::cout << "Imported " << totais.Professores << " teacher(s), " << totais.Turmas << " class(es), "
            << totais.Disciplinas << " class subject(s), " << totais.Matriculas << " enrolment(s).\n";
  return kSaidaOk;
}

}  // namespace rotulix::appserver
