#include "appserver/Usuarios.h"

#include "appserver/BancoDados.h"

namespace rotulix::appserver {
namespace {

bool ProfessorExiste(TBancoDados& banco, int idProfessor) {
  auto comando = banco.Comando("SELECT 1 FROM professores WHERE id_professor = ?1");
  return comando.Liga(1, idProfessor).Passo();
}

}  // namespace

void GravaUsuario(TBancoDados& banco, const TNovoUsuario& usuario) {
  if (usuario.Login.empty()) throw EBancoDados("o login não pode ser vazio");
  if (usuario.Senha.empty()) throw EBancoDados("a senha não pode ser vazia");
  if (usuario.IdProfessor < -1 || (usuario.IdProfessor >= 0 && !ProfessorExiste(banco, usuario.IdProfessor))) {
    throw EBancoDados("não existe o professor " + std::to_string(usuario.IdProfessor));
  }
  banco
      .Comando(
          "INSERT INTO usuarios (login, senha_hash, nome, id_professor) VALUES (?1, ?2, ?3, ?4) "
          "ON CONFLICT (login) DO UPDATE SET senha_hash = excluded.senha_hash, "
          "nome = excluded.nome, id_professor = excluded.id_professor")
      .Liga(1, usuario.Login)
      .Liga(2, GeraHashSenha(usuario.Senha, usuario.Iteracoes))
      .Liga(3, usuario.Nome)
      .Liga(4, usuario.IdProfessor)
      .Executa();
}

std::optional<TUsuario> AutenticaUsuario(TBancoDados& banco, std::string_view login,
                                         std::string_view senha) {
  if (login.empty() || senha.empty()) return std::nullopt;
  TUsuario usuario;
  std::string hash;
  {
    auto comando =
        banco.Comando("SELECT login, senha_hash, nome, id_professor FROM usuarios WHERE login = ?1");
    if (!comando.Liga(1, login).Passo()) return std::nullopt;
    usuario = {comando.ColunaTexto(0), comando.ColunaTexto(2), static_cast<int>(comando.ColunaInteiro(3))};
    hash = comando.ColunaTexto(1);
  }
  // The slow hash runs after the statement is released, outside any read.
  if (!ConfereSenha(senha, hash)) return std::nullopt;
  return usuario;
}

}  // namespace rotulix::appserver
