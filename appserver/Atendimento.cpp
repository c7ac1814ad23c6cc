/*
 * Turns one frame of a connection into one answer, using the session to remember the greeting, the
 * signed-in user and the parameters last given for each provider. A frame is parsed and sent to a
 * call, a fetch or a sign-in, and exceptions thrown on the way become error answers in
 * AtendeQuadro. A call may store its parameters as a selection, which a later fetch of that
 * provider uses to pick its rows. A sign-in takes two steps: the first returns a pending request
 * instead of an answer, and ConcluiEntrada or RecusaEntrada supplies the answer later.
 */
#include "appserver/Atendimento.h"

#include "appserver/BancoDados.h"
#include "appserver/Metodos.h"
#include "appserver/Providers.h"
#include "appserver/Sessao.h"
#include "remote/Mensagens.h"
#include "remote/RemoteErrors.h"
#include "remote/Trecho.h"
#include "remote/ValorLeitura.h"
#include "rotulix/Version.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::appserver {
namespace {

using nlohmann::json;
using remote::EProtocolError;
using remote::EServerError;

// N_ only marks the text for translation; it is looked up with _() where it is thrown.
constexpr const char* kSemLogin = N_("user not signed in: sign in with BuscaProfessor first");

// Runs before a method touches its inputs, which may then be indexed without further checks. The
// count is compared first, so that the loop can walk both lists with one index.
void ConfereEntradas(const TMetodo& metodo, const std::vector<remote::TParametro>& entradas) {
  if (entradas.size() != metodo.Entradas.size()) {
    throw EProtocolError(platform::FormatText(_("{0} expects {1} parameter(s), got {2}"),
                                              metodo.Nome, metodo.Entradas.size(),
                                              entradas.size()));
  }
  for (std::size_t i = 0; i < entradas.size(); ++i) {
    if (entradas[i].Tipo != metodo.Entradas[i]) {
      throw EProtocolError(platform::FormatText(_("parameter {0} of {1} must be {2}"), i, metodo.Nome,
                                                remote::NomeDoTipo(metodo.Entradas[i])));
    }
  }
}

std::string NomeParaMensagem(const std::string& nome) {
  return remote::TrechoCurto(nome);
}

// BuscaProfessor: signs out before anything can fail, so a refused or
// malformed sign-in never leaves an earlier user signed in. The password is
// checked later, off the network threads.
TResposta Entrada(TContexto& contexto, std::int64_t id, const TMetodo& metodo, const json& pedido,
                  const std::string& hashFicticio) {
  // The selections go together with the user, so the next one to sign in on this connection cannot
  // fetch rows picked by the previous one.
  contexto.Sessao.Usuario.reset();
  contexto.Sessao.Selecoes.clear();
  const auto entradas = remote::LeEntradas(pedido);
  ConfereEntradas(metodo, entradas);
  TPedidoDeEntrada entrada{id, remote::ValorComoTexto(entradas[0].Valor),
                           remote::ValorComoTexto(entradas[1].Valor), std::nullopt, hashFicticio};
  // Empty credentials are refused at once: they guess nothing.
  if (entrada.Login.empty() || entrada.Senha.empty())
    return ConcluiEntrada(contexto.Sessao, entrada, false);
  // If no user is found, Usuario stays empty and Hash stays the dummy one. ConcluiEntrada refuses
  // such a request even if the password check reports a match.
  if (auto credenciais = BuscaCredenciais(contexto.Banco, entrada.Login)) {
    entrada.Usuario = std::move(credenciais->Usuario);
    entrada.Hash = std::move(credenciais->Hash);
  }
  // Conteudo is empty because there is nothing to send yet; the request carries the id, so the
  // later answer can be matched to it.
  return {{}, false, std::move(entrada)};
}

json Chamada(TContexto& contexto, std::int64_t id, const TMetodo& metodo, const json& pedido) {
  // Tested before the parameters are read, so a signed-out caller hears about the missing sign-in
  // and not about a malformed parameter.
  if (!metodo.AntesDoLogin && !contexto.Sessao.Usuario)
    throw remote::ESessaoEncerrada(std::string(_(kSemLogin)));
  const auto entradas = remote::LeEntradas(pedido);
  ConfereEntradas(metodo, entradas);
  std::vector<remote::TParametro> saidas;
  if (metodo.Executa) saidas = metodo.Executa(contexto, entradas);
  // Alimenta is the "class.provider" key under which Busca looks the values up. They replace the
  // earlier ones instead of adding to them: calls with 7 and then 9 leave only 9. As this comes
  // after Executa, a call that throws leaves the old selection in place.
  if (!metodo.Alimenta.empty()) {
    auto& selecao = contexto.Sessao.Selecoes[std::string(metodo.Alimenta)];
    selecao.clear();
    for (const auto& entrada : entradas) selecao.push_back(entrada.Valor);
  }
  return remote::RespostaDeChamada(id, saidas);
}

json Busca(TContexto& contexto, std::int64_t id, const json& pedido) {
  const std::string nome =
      remote::MembroTexto(pedido, "class") + "." + remote::MembroTexto(pedido, "provider");
  const TProvider* provider = ProcuraProvider(nome);
  if (provider == nullptr) throw EServerError(platform::FormatText(_("unknown provider: {0}"), NomeParaMensagem(nome)));
  if (!contexto.Sessao.Usuario) throw remote::ESessaoEncerrada(std::string(_(kSemLogin)));
  const auto selecao = contexto.Sessao.Selecoes.find(nome);
  // Before any call selects its rows, a provider answers with its fields and no rows.
  if (selecao == contexto.Sessao.Selecoes.end()) {
    return remote::RespostaDeBusca(id, {provider->Campos, {}});
  }
  // The user is passed along with the stored values, so the provider can take into account who is
  // asking.
  return remote::RespostaDeBusca(
      id, ExecutaProvider(contexto.Banco, *provider, selecao->second, *contexto.Sessao.Usuario));
}

std::int64_t IdDoPedido(const json& pedido) {
  const auto id = pedido.find("id");
  if (id == pedido.end() || !id->is_number_integer())
    throw EProtocolError(_("request without a whole-number \"id\""));
  // An id beyond the signed 64-bit range would come back as another number.
  if (id->is_number_unsigned() && id->get<std::uint64_t>() > std::uint64_t(INT64_MAX)) {
    // 9223372036854775807 still passes, and 9223372036854775808 ends here. Negative ids are stored
    // as signed numbers and skip this test.
    throw EProtocolError(_("\"id\" outside the range of signed 64-bit integers"));
  }
  return id->get<std::int64_t>();
}

TResposta Pedido(TContexto& contexto, const json& pedido, const std::string& hashFicticio) {
  const auto id = IdDoPedido(pedido);
  const auto& operacao = remote::MembroTexto(pedido, "op");
  if (operacao == "fetch") return {remote::SerializaMensagem(Busca(contexto, id, pedido))};
  if (operacao != "call")
    throw EProtocolError(platform::FormatText(_("unknown operation: {0}"), NomeParaMensagem(operacao)));
  const auto& nome = remote::MembroTexto(pedido, "method");
  const TMetodo* metodo = ProcuraMetodo(nome);
  if (metodo == nullptr) throw EServerError(platform::FormatText(_("unknown method: {0}"), NomeParaMensagem(nome)));
  // Sign-in methods branch off before Chamada, which would demand a signed-in user or run the
  // method at once.
  if (metodo->Entrada) return Entrada(contexto, id, *metodo, pedido, hashFicticio);
  return {remote::SerializaMensagem(Chamada(contexto, id, *metodo, pedido))};
}

// Finds the id again for an error answer without ever throwing. It gives null when the id is
// missing or not a whole number, and also when parsing failed, since find on a null json returns
// end().
json IdParaErro(const json& pedido) {
  const auto id = pedido.find("id");
  return id != pedido.end() && id->is_number_integer() ? *id : json(nullptr);
}

TResposta Saudacao(TSessao& sessao, std::string_view conteudo) {
  try {
    remote::ValidaSaudacao(remote::InterpretaMensagem(conteudo));
  } catch (const EProtocolError& erro) {
    return {remote::SerializaMensagem(remote::RespostaDeErro(nullptr, erro.what())), true};
  }
  // Set only once the greeting has been validated; from then on AtendeQuadro treats frames as
  // requests.
  sessao.Saudada = true;
  return {remote::SerializaMensagem(
      remote::SaudacaoDoServidor(std::string("rotulix-server ") + kVersion))};
}

}  // namespace

TResposta AtendeQuadro(TBancoDados& banco, TSessao& sessao, std::string_view conteudo,
                       const std::string& hashFicticio) {
  if (!sessao.Saudada) return Saudacao(sessao, conteudo);
  // Declared outside the try block so that the handlers can still read the request's id from it.
  json pedido;
  try {
    pedido = remote::InterpretaMensagem(conteudo);
    TContexto contexto{banco, sessao};
    return Pedido(contexto, pedido, hashFicticio);
  } catch (const remote::ESessaoEncerrada& erro) {
    // Of the error answers here, only this one carries kCodigoSemSessao, which lets a client tell
    // a missing sign-in from other failures without reading the text.
    return {remote::SerializaMensagem(
        remote::RespostaDeErro(IdParaErro(pedido), erro.what(), remote::kCodigoSemSessao))};
  } catch (const remote::ERemoteError& erro) {
    return {remote::SerializaMensagem(remote::RespostaDeErro(IdParaErro(pedido), erro.what()))};
  } catch (const EBancoOcupado&) {
    // EBancoOcupado derives from EBancoDados, so its handler must stay above that one, or the hint
    // to try again would be lost.
    return {remote::SerializaMensagem(
        remote::RespostaDeErro(IdParaErro(pedido), _(kBancoOcupado)))};
  } catch (const EBancoDados&) {
    // The exception's own text is left out, so SQL or connection details do not reach the client.
    // An EConflitoDeTransacao that gets this far is answered here too.
    return {remote::SerializaMensagem(
        remote::RespostaDeErro(IdParaErro(pedido), _("server database error")))};
  } catch (const std::exception&) {
    return {remote::SerializaMensagem(
        remote::RespostaDeErro(IdParaErro(pedido), _("internal server error")))};
  }
}

TResposta ConcluiEntrada(TSessao& sessao, const TPedidoDeEntrada& pedido, bool senhaConfere) {
  // Cleared again although Entrada already did it, so that the outcome depends on this check
  // alone.
  sessao.Usuario.reset();
  sessao.Selecoes.clear();
  // Both conditions are needed: a matching hash without a user means the login was unknown.
  if (senhaConfere && pedido.Usuario) sessao.Usuario = pedido.Usuario;
  const std::string nome = sessao.Usuario ? sessao.Usuario->Nome : std::string();
  return {remote::SerializaMensagem(
      remote::RespostaDeChamada(pedido.Id, {{2, remote::TTipoDado::tdWideString, nome}}))};
}

// Takes no session because it has nothing to undo: Entrada signed the connection out before it
// produced the request.
TResposta RecusaEntrada(const TPedidoDeEntrada& pedido, std::string_view mensagem) {
  return {remote::SerializaMensagem(remote::RespostaDeErro(pedido.Id, mensagem))};
}

}  // namespace rotulix::appserver
