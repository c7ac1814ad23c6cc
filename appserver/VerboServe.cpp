#include <iostream>
#include <stdexcept>

#include "appserver/Argumentos.h"
#include "appserver/Servidor.h"
#include "appserver/Verbos.h"
#include "remote/ConfiguracaoServidor.h"

namespace rotulix::appserver {

int VerboServe(const TArgs& args) {
  const TArgumentos argumentos(args, {"--db", "--listen", "--threads"});
  const auto banco = argumentos.Opcao("--db");
  if (!banco || !argumentos.Posicionais().empty()) throw std::invalid_argument("--db DB is required");
  TOpcoesServidor opcoes;
  opcoes.Banco = *banco;
  if (const auto escuta = argumentos.Opcao("--listen")) {
    // Port 0 asks the system for a free port, which is printed below.
    const bool portaZero = escuta->ends_with(":0");
    const auto endereco =
        remote::InterpretaEnderecoServidor(portaZero ? escuta->substr(0, escuta->size() - 2) : *escuta);
    opcoes.Host = endereco.Host;
    opcoes.Porta = portaZero ? 0 : endereco.Porta;
  }
  if (const auto threads = argumentos.Opcao("--threads")) opcoes.Threads = std::stoi(*threads);
  TServidor servidor(opcoes);
  std::cout << "rotulix-server: listening on "
            << remote::TConfiguracaoServidor{opcoes.Host, servidor.Porta()}.Descricao() << std::endl;
  servidor.Executa();
  std::cout << "rotulix-server: stopped" << std::endl;
  return kSaidaOk;
}

}  // namespace rotulix::appserver
