/*
 * Writes users to the database and reads back what a sign-in check needs, with the main statements
 * taken from the database's dialect. GravaUsuario and BuscaCredenciais both pass the login through
 * ChaveDeLogin, so a user is stored and sought under the same key.
 */
#include "appserver/Usuarios.h"

#include "appserver/BancoDados.h"
#include "platform/text/Collation.h"
#include "platform/text/Utf8Sequence.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::appserver {
namespace {

bool ProfessorExiste(TBancoDados& banco, int idProfessor) {
  auto comando = banco.Comando("SELECT 1 FROM professores WHERE id_professor = ?1");
  return comando.Liga(1, idProfessor).Passo();
}

}  // namespace

std::string ChaveDeLogin(std::string_view login) {
  return platform::LowerCaseNfc(login);
}

void GravaUsuario(TBancoDados& banco, const TNovoUsuario& usuario) {
  if (usuario.Login.empty()) throw EBancoDados(_("the login cannot be empty"));
  // Characters count, not bytes: five precomposed "é" fill 10 bytes in UTF-8 but are still
  // refused.
  if (platform::CountUtf8Characters(usuario.Senha) < kTamanhoMinimoSenha) {
    throw EBancoDados(
        platform::FormatText(_("the password must have at least {0} characters"), kTamanhoMinimoSenha));
  }
  // -1 needs no lookup, 0 and above must be found in professores, and -2 or less is refused
  // without a query.
  if (usuario.IdProfessor < -1 ||
      (usuario.IdProfessor >= 0 && !ProfessorExiste(banco, usuario.IdProfessor))) {
    throw EBancoDados(platform::FormatText(_("there is no teacher {0}"), usuario.IdProfessor));
  }
  // The login is bound both as typed (1) and as its comparison key (5).
  banco.Comando(banco.Dialeto().GravaUsuario)
      .Liga(1, usuario.Login)
      .Liga(2, GeraHashSenha(usuario.Senha, usuario.Iteracoes))
      .Liga(3, usuario.Nome)
      .Liga(4, usuario.IdProfessor)
      .Liga(5, ChaveDeLogin(usuario.Login))
      .Executa();
}

std::optional<TCredenciais> BuscaCredenciais(TBancoDados& banco, std::string_view login) {
  auto comando = banco.Comando(banco.Dialeto().BuscaCredenciais);
  if (!comando.Liga(1, ChaveDeLogin(login)).Passo()) return std::nullopt;
  // The dialect's statement must return login, hash, name and teacher identifier in this order.
  return TCredenciais{
      {comando.ColunaTexto(0), comando.ColunaTexto(2), static_cast<int>(comando.ColunaInteiro(3))},
      comando.ColunaTexto(1)};
}

std::string HashFicticio(TBancoDados& banco) {
  int iteracoes = kIteracoesPadrao;
  {
    // With no row, or a hash whose count cannot be read, the default stays. The block ends the
    // statement before the slow hashing.
    auto comando = banco.Comando(banco.Dialeto().UltimoHash);
    if (comando.Passo())
      iteracoes = IteracoesDoHash(comando.ColunaTexto(0)).value_or(kIteracoesPadrao);
  }
  return GeraHashSenha(GeraSenhaAleatoria(), iteracoes);
}

}  // namespace rotulix::appserver
