#include "appserver/Atendimento.h"

#include "appserver/BancoDados.h"
#include "appserver/Metodos.h"
#include "appserver/Providers.h"
#include "appserver/Sessao.h"
#include "remote/Mensagens.h"
#include "remote/RemoteErrors.h"
#include "rotulix/Version.h"

namespace rotulix::appserver {
namespace {

using nlohmann::json;
using remote::EProtocolError;
using remote::EServerError;

constexpr std::string_view kSemLogin = "usuário não conectado: entre com BuscaProfessor primeiro";

void ConfereEntradas(const TMetodo& metodo, const std::vector<remote::TParametro>& entradas) {
  if (entradas.size() != metodo.Entradas.size()) {
    throw EProtocolError(std::string(metodo.Nome) + " espera " + std::to_string(metodo.Entradas.size()) +
                         " parâmetro(s), recebeu " + std::to_string(entradas.size()));
  }
  for (std::size_t i = 0; i < entradas.size(); ++i) {
    if (entradas[i].Tipo != metodo.Entradas[i]) {
      throw EProtocolError("o parâmetro " + std::to_string(i) + " de " + std::string(metodo.Nome) +
                           " deve ser " + std::string(remote::NomeDoTipo(metodo.Entradas[i])));
    }
  }
}

json Chamada(TContexto& contexto, std::int64_t id, const json& pedido) {
  const auto& nome = remote::MembroTexto(pedido, "method");
  const TMetodo* metodo = ProcuraMetodo(nome);
  if (metodo == nullptr) throw EServerError("método desconhecido: " + nome);
  if (!metodo->AntesDoLogin && !contexto.Sessao.Usuario) throw EServerError(std::string(kSemLogin));
  const auto entradas = remote::LeEntradas(pedido);
  ConfereEntradas(*metodo, entradas);
  std::vector<remote::TParametro> saidas;
  if (metodo->Executa) saidas = metodo->Executa(contexto, entradas);
  if (!metodo->Alimenta.empty()) {
    auto& selecao = contexto.Sessao.Selecoes[std::string(metodo->Alimenta)];
    selecao.clear();
    for (const auto& entrada : entradas) selecao.push_back(entrada.Valor);
  }
  return remote::RespostaDeChamada(id, saidas);
}

json Busca(TContexto& contexto, std::int64_t id, const json& pedido) {
  const std::string nome =
      remote::MembroTexto(pedido, "class") + "." + remote::MembroTexto(pedido, "provider");
  const TProvider* provider = ProcuraProvider(nome);
  if (provider == nullptr) throw EServerError("provider desconhecido: " + nome);
  if (!contexto.Sessao.Usuario) throw EServerError(std::string(kSemLogin));
  const auto selecao = contexto.Sessao.Selecoes.find(nome);
  // Before any call selects its rows, a provider answers with its fields and no rows.
  if (selecao == contexto.Sessao.Selecoes.end()) {
    return remote::RespostaDeBusca(id, {provider->Campos, {}});
  }
  return remote::RespostaDeBusca(
      id, ExecutaProvider(contexto.Banco, *provider, selecao->second, *contexto.Sessao.Usuario));
}

std::int64_t IdDoPedido(const json& pedido) {
  const auto id = pedido.find("id");
  if (id == pedido.end() || !id->is_number_integer()) throw EProtocolError("pedido sem \"id\" inteiro");
  return id->get<std::int64_t>();
}

json Pedido(TContexto& contexto, const json& pedido) {
  const auto id = IdDoPedido(pedido);
  const auto& operacao = remote::MembroTexto(pedido, "op");
  if (operacao == "call") return Chamada(contexto, id, pedido);
  if (operacao == "fetch") return Busca(contexto, id, pedido);
  throw EProtocolError("operação desconhecida: " + operacao);
}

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
  sessao.Saudada = true;
  return {remote::SerializaMensagem(remote::SaudacaoDoServidor(std::string("rotulix-server ") + kVersion))};
}

}  // namespace

TResposta AtendeQuadro(TBancoDados& banco, TSessao& sessao, std::string_view conteudo) {
  if (!sessao.Saudada) return Saudacao(sessao, conteudo);
  json pedido;
  try {
    pedido = remote::InterpretaMensagem(conteudo);
    TContexto contexto{banco, sessao};
    return {remote::SerializaMensagem(Pedido(contexto, pedido))};
  } catch (const remote::ERemoteError& erro) {
    return {remote::SerializaMensagem(remote::RespostaDeErro(IdParaErro(pedido), erro.what()))};
  } catch (const EBancoDados&) {
    return {remote::SerializaMensagem(remote::RespostaDeErro(IdParaErro(pedido), "erro no banco de dados do servidor"))};
  } catch (const std::exception&) {
    return {remote::SerializaMensagem(remote::RespostaDeErro(IdParaErro(pedido), "erro interno do servidor"))};
  }
}

}  // namespace rotulix::appserver
