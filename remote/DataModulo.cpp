#include "remote/DataModulo.h"

namespace rotulix::remote {

TDataModulo::TDataModulo(TConfiguracaoServidor servidor, TErroConexao OnErroConexao)
    : FServidor(std::move(servidor)) {
  auto& params = SQLConexaoDataSnapQueltDrevik.Params;
  params["DriverName"] = "DataSnap";
  params["DriverUnit"] = "Data.DBXDataSnap";
  params["HostName"] = FServidor.Host;
  params["Port"] = std::to_string(FServidor.Porta);
  params["CommunicationProtocol"] = "tcp/ip";
  params["DatasnapContext"] = "datasnap/";
  params["Filters"] = "{}";
  // Transport security is this project's addition: TLS with the server's
  // certificate checked, when the configuration asks for it.
  params["TLS"] = FServidor.Tls ? "yes" : "no";
  if (FServidor.ArquivoCA) params["TLSCAFile"] = FServidor.ArquivoCA->string();
  SQLConexaoDataSnapQueltDrevik.BeforeConnect = [this](TConexaoServidor& conexao) {
    SQLConexaoDataSnapQueltDrevikBeforeConnect(conexao);
  };
  DataModuleCreate(OnErroConexao);
}

std::string TDataModulo::IdProfessorComoTexto() const {
  return FIdProfessorLogado == -1 ? std::string("%") : std::to_string(FIdProfessorLogado);
}

void TDataModulo::DataModuleCreate(const TErroConexao& OnErroConexao) {
  try {
    SQLConexaoDataSnapQueltDrevik.SetConnected(false);
    SQLConexaoDataSnapQueltDrevik.SetConnected(true);
  } catch (const std::exception& erro) {
    if (OnErroConexao) OnErroConexao(erro);
  }
}

// The host is set from the configuration before every connect; reading it
// back therefore always finds the configured host, so the kind is "Internet".
void TDataModulo::SQLConexaoDataSnapQueltDrevikBeforeConnect(TConexaoServidor& conexao) {
  conexao.Params["HostName"] = FServidor.Host;
  FTipoConexao = conexao.Params["HostName"] == FServidor.Host ? " - Conexão: Internet"
                                                              : " - Conexão: Localhost";
}

}  // namespace rotulix::remote
