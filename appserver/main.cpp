#include <exception>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>

#include "appserver/AjudaDaLinha.h"
#include "appserver/ErroDeUso.h"
#include "appserver/LinhaDeComando.h"
#include "appserver/Verbos.h"

namespace {

using namespace rotulix::appserver;

const std::map<std::string, int (*)(CLI::App&)>& Verbos() {
  static const std::map<std::string, int (*)(CLI::App&)> verbos{
      {"serve", VerboServe},      {"init-demo", VerboInitDemo}, {"add-user", VerboAddUser},
      {"set-logo", VerboSetLogo}, {"import", VerboImport},      {"migrate", VerboMigrate},
      {"copy", VerboCopy},
  };
  return verbos;
}

// The verb the parser reached, or nothing before one.
CLI::App* VerboDado(CLI::App& programa) {
  const auto dados = programa.get_subcommands();
  return dados.empty() ? nullptr : dados.front();
}

int Executa(CLI::App& verbo) {
  try {
    return Verbos().at(verbo.get_name())(verbo);
  } catch (const std::invalid_argument& erro) {
    AvisoDeUso(verbo.get_name(), erro.what(), std::cerr);
    return kSaidaUso;
  } catch (const std::exception& erro) {
    std::cerr << "rotulix-server " << verbo.get_name() << ": " << erro.what() << "\n";
    return kSaidaFalha;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const auto programa = MontaLinhaDeComando();
  if (argc == 2 && std::string(argv[1]) == "help") {
    AjudaDoPrograma(*programa, std::cout);
    return kSaidaOk;
  }
  try {
    programa->parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    if (auto* verbo = VerboDado(*programa)) {
      AjudaDoVerbo(*verbo, std::cout);
    } else {
      AjudaDoPrograma(*programa, std::cout);
    }
    return kSaidaOk;
  } catch (const CLI::CallForVersion& versao) {
    std::cout << versao.what() << "\n";
    return kSaidaOk;
  } catch (const CLI::ParseError& erro) {
    auto* verbo = VerboDado(*programa);
    AvisoDeUso(verbo ? verbo->get_name() : "", MotivoDoErroDeUso(erro, verbo ? *verbo : *programa),
               std::cerr);
    return kSaidaUso;
  }
  auto* verbo = VerboDado(*programa);
  if (verbo == nullptr) {
    AjudaDoPrograma(*programa, std::cerr);
    return kSaidaUso;
  }
  return Executa(*verbo);
}
