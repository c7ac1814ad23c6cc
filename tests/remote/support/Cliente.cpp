#include "tests/remote/support/Cliente.h"

#include <stdexcept>

#include "appserver/AberturaDeBanco.h"
#include "remote/SMRotulixClient.h"

namespace rotulix::test {

std::unique_ptr<remote::TDataModulo> Entra(const TServidorDeTeste& servidor, const TContaDeTeste& conta) {
  auto dataModulo = std::make_unique<remote::TDataModulo>(servidor.Configuracao());
  dataModulo->SQLConexaoDataSnapQueltDrevik.SetConnected(true);
  remote::TSMRotulixClient proxy(dataModulo->SQLConexaoDataSnapQueltDrevik);
  if (proxy.BuscaProfessor(conta.Login, conta.Senha).empty()) {
    throw std::runtime_error(std::string("entrada recusada para ") + conta.Login);
  }
  dataModulo->SetIdProfessorLogado(proxy.RetornaID_PROFESSOR(conta.Login));
  return dataModulo;
}

std::vector<std::string> Coluna(remote::TClientDataSet& dataSet, const std::string& campo) {
  std::vector<std::string> valores;
  for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) valores.push_back(dataSet.FieldByName(campo).AsString());
  return valores;
}

std::vector<std::string> Reabre(remote::TClientDataSet& dataSet, const std::string& campo) {
  dataSet.Close();
  dataSet.Open();
  return Coluna(dataSet, campo);
}

std::vector<std::string> ColunaDoBanco(const TServidorDeTeste& servidor, const std::string& sql) {
  return ColunaDoBanco(servidor.Banco(), sql);
}

std::vector<std::string> ColunaDoBanco(const std::string& endereco, const std::string& sql) {
  const auto banco =
      appserver::AbreBanco(endereco, appserver::TBancoDados::TModo::bmAbrirExistente);
  auto comando = banco->Comando(sql);
  std::vector<std::string> valores;
  while (comando.Passo()) valores.push_back(comando.ColunaTexto(0));
  return valores;
}

void ExecutaNoBanco(const std::string& endereco, const std::string& sql) {
  appserver::AbreBanco(endereco, appserver::TBancoDados::TModo::bmAbrirExistente)
      ->ExecutaFixo(sql.c_str());
}

}  // namespace rotulix::test
