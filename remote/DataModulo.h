#pragma once

#include <exception>
#include <functional>
#include <string>

#include "remote/ConexaoServidor.h"
#include "remote/ConfiguracaoServidor.h"

namespace rotulix::remote {

// The data module: owns the single connection to the application server for
// the life of the program, and the signed-in teacher's identifier. Creating
// it connects at once; a failure there goes to OnErroConexao (the program
// goes on and the next operation tries again).
class TDataModulo {
 public:
  using TErroConexao = std::function<void(const std::exception&)>;

  explicit TDataModulo(TConfiguracaoServidor servidor, TErroConexao OnErroConexao = {});
  TDataModulo(const TDataModulo&) = delete;
  TDataModulo& operator=(const TDataModulo&) = delete;

  TConexaoServidor SQLConexaoDataSnapQueltDrevik;

  // 0 until sign-in, the teacher's identifier after it, -1 after a refused
  // sign-in; -1 also stands for staff, who see every teacher's classes.
  int IdProfessorLogado() const { return FIdProfessorLogado; }
  void SetIdProfessorLogado(int id) { FIdProfessorLogado = id; }
  // The user name of the last successful sign-in (empty before one); a
  // lost session is taken up again with it.
  const std::string& UsuarioConectado() const { return FUsuarioConectado; }
  void SetUsuarioConectado(std::string usuario) { FUsuarioConectado = std::move(usuario); }
  // The identifier as the server methods take it: "%" for -1 (every
  // teacher), else its decimal text.
  std::string IdProfessorComoTexto() const;

  // The connection kind shown in the version label.
  const std::string& TipoConexao() const { return FTipoConexao; }

  const TConfiguracaoServidor& Servidor() const { return FServidor; }

 private:
  void DataModuleCreate(const TErroConexao& OnErroConexao);
  void SQLConexaoDataSnapQueltDrevikBeforeConnect(TConexaoServidor& conexao);

  TConfiguracaoServidor FServidor;
  int FIdProfessorLogado = 0;
  std::string FUsuarioConectado;
  std::string FTipoConexao;
};

}  // namespace rotulix::remote
