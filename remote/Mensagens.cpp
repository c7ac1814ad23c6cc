/*
 * Builds the JSON messages of the protocol and reads them back, for the client and the server side
 * alike. Received text passes through InterpretaMensagem, which guarantees an object; the greeting
 * check and the Le functions then take that object apart. The answer readers call VerificaResposta
 * before they touch any data, so an error reported by the server surfaces as an exception first.
 * Structural faults raise EProtocolError. The functions share no state: the caller supplies the
 * request id and passes the same one when reading the answer.
 */
#include "remote/Mensagens.h"

#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"
#include "remote/Protocol.h"
#include "remote/RemoteErrors.h"
#include "remote/ValorJson.h"

namespace rotulix::remote {
namespace {

using nlohmann::json;

// The error member is looked at before the id, so an error answer with a null or different id
// still reaches the caller with the server's text instead of as an order error.
void VerificaResposta(const json& resposta, std::int64_t id) {
  const auto idResposta = resposta.find("id");
  const auto erro = resposta.find("error");
  if (erro != resposta.end()) {
    std::string texto = erro->is_string() ? erro->get<std::string>() : _("server error");
    const auto codigo = resposta.find("code");
    // This code gets its own exception type, so that callers can tell an ended session from other
    // server errors.
    if (codigo != resposta.end() && *codigo == kCodigoSemSessao) throw ESessaoEncerrada(texto);
    throw EServerError(std::move(texto));
  }
  if (idResposta == resposta.end() || !idResposta->is_number_integer() ||
      idResposta->get<std::int64_t>() != id) {
    throw EProtocolError(_("answer out of order from the server"));
  }
}

// The reference points into mensagem, which must stay alive and unchanged while the list is in
// use.
const json& MembroArray(const json& mensagem, std::string_view nome) {
  const auto membro = mensagem.find(nome);
  if (membro == mensagem.end() || !membro->is_array()) {
    throw EProtocolError(platform::FormatText(_("message without the list \"{0}\""), nome));
  }
  return *membro;
}

std::vector<TCampoDef> LeCampos(const json& campos) {
  std::vector<TCampoDef> resultado;
  for (const auto& campo : campos) {
    if (!campo.is_object()) throw EProtocolError(_("invalid field in the answer"));
    resultado.push_back({MembroTexto(campo, "name"), TipoDoParametro(campo)});
  }
  return resultado;
}

TLinha LeLinha(const json& linha, const std::vector<TCampoDef>& campos) {
  // The sizes must match because the loop below pairs value i with field i, and the field supplies
  // the type used for the conversion.
  if (!linha.is_array() || linha.size() != campos.size()) {
    throw EProtocolError(_("row whose number of values differs from the number of fields"));
  }
  TLinha valores;
  valores.reserve(campos.size());
  for (std::size_t i = 0; i < campos.size(); ++i) {
    valores.push_back(JsonParaValor(linha[i], campos[i].Tipo));
  }
  return valores;
}

// Counts the nesting of arrays and objects outside strings; true as soon as
// it passes the limit. Malformed text is left to the parser.
bool AninhamentoExcede(std::string_view conteudo, int limite) {
  // Brackets inside strings do not count, and an escaped quote does not end a string. With a limit
  // of 2, "[[1]]" passes and "[[[" stops at its third bracket.
  int profundidade = 0;
  bool emTexto = false;
  bool escape = false;
  for (const char c : conteudo) {
    if (emTexto) {
      if (escape) {
        escape = false;
      } else if (c == '\\') {
        escape = true;
      } else if (c == '"') {
        emTexto = false;
      }
    } else if (c == '"') {
      emTexto = true;
    } else if (c == '[' || c == '{') {
      if (++profundidade > limite) return true;
    } else if (c == ']' || c == '}') {
      --profundidade;
    }
  }
  return false;
}

}  // namespace

std::string SerializaMensagem(const json& mensagem) {
  // Bytes that are not valid UTF-8 are replaced with U+FFFD; the default handler would throw and
  // the message could not be sent. The -1 keeps the text on one line.
  return mensagem.dump(-1, ' ', false, json::error_handler_t::replace);
}

json InterpretaMensagem(std::string_view conteudo) {
  // The depth is checked on the raw text, before the parser builds any values from it.
  if (AninhamentoExcede(conteudo, kMaxNestingDepth)) {
    throw EProtocolError(
        platform::FormatText(_("message nested deeper than {0} levels"), kMaxNestingDepth));
  }
  // With exceptions turned off, a syntax error yields a discarded value, so it ends in the same
  // EProtocolError as valid JSON that is not an object.
  json mensagem = json::parse(conteudo, nullptr, false);
  if (mensagem.is_discarded() || !mensagem.is_object()) {
    throw EProtocolError(_("message is not a valid JSON object"));
  }
  return mensagem;
}

json SaudacaoDoCliente(std::string_view programa) {
  return {{"protocol", kProtocolName}, {"version", kProtocolVersion}, {"client", programa}};
}

json SaudacaoDoServidor(std::string_view programa) {
  return {{"protocol", kProtocolName}, {"version", kProtocolVersion}, {"server", programa}};
}

void ValidaSaudacao(const json& saudacao) {
  // A refusal is handled first because it need not carry a protocol or version, and its own text
  // explains more than a missing member would.
  if (const auto erro = saudacao.find("error"); erro != saudacao.end()) {
    throw EProtocolError(erro->is_string() ? erro->get<std::string>() : _("greeting refused"));
  }
  const auto protocolo = saudacao.find("protocol");
  const auto versao = saudacao.find("version");
  if (protocolo == saudacao.end() || *protocolo != kProtocolName) {
    throw EProtocolError(
        platform::FormatText(_("the other side does not speak the {0} protocol"), kProtocolName));
  }
  // The integer test matters because the library compares numbers by value: a floating 2.0 would
  // equal an integer 2.
  if (versao == saudacao.end() || !versao->is_number_integer() || *versao != kProtocolVersion) {
    throw EProtocolError(
        platform::FormatText(_("protocol version not supported (expected {0})"), kProtocolVersion));
  }
}

// Input ordinals are not sent. LeEntradas numbers the inputs from 0 by position, so entradas must
// already be in parameter order.
json PedidoDeChamada(std::int64_t id, std::string_view metodo,
                     const std::vector<TParametro>& entradas) {
  json parametros = json::array();
  for (const auto& entrada : entradas) {
    parametros.push_back(ParametroParaJson(entrada.Valor, entrada.Tipo));
  }
  return {{"id", id}, {"op", "call"}, {"method", metodo}, {"params", std::move(parametros)}};
}

json PedidoDeBusca(std::int64_t id, std::string_view classe, std::string_view provider) {
  return {{"id", id}, {"op", "fetch"}, {"class", classe}, {"provider", provider}};
}

// The id is taken as JSON rather than as a number, so a null id can be sent too.
json RespostaDeErro(const json& id, std::string_view mensagem) {
  return {{"id", id}, {"error", mensagem}};
}

json RespostaDeErro(const json& id, std::string_view mensagem, std::string_view codigo) {
  return {{"id", id}, {"error", mensagem}, {"code", codigo}};
}

json RespostaDeChamada(std::int64_t id, const std::vector<TParametro>& saidas) {
  json lista = json::array();
  for (const auto& saida : saidas) {
    json item = ParametroParaJson(saida.Valor, saida.Tipo);
    // Outputs carry their ordinal explicitly, since their place in the list need not match it: a
    // sole output may have ordinal 2.
    item["ordinal"] = saida.Ordinal;
    lista.push_back(std::move(item));
  }
  return {{"id", id}, {"out", std::move(lista)}};
}

json RespostaDeBusca(std::int64_t id, const TResultadoBusca& resultado) {
  json campos = json::array();
  for (const auto& campo : resultado.Campos) {
    campos.push_back({{"name", campo.Nome}, {"type", NomeDoTipo(campo.Tipo)}});
  }
  json linhas = json::array();
  for (const auto& linha : resultado.Linhas) {
    json valores = json::array();
    // Cells are written without a type; LeLinha takes it from the field at the same position.
    for (const auto& valor : linha) valores.push_back(ValorParaJson(valor));
    linhas.push_back(std::move(valores));
  }
  return {{"id", id}, {"fields", std::move(campos)}, {"rows", std::move(linhas)}};
}

std::vector<TParametro> LeRespostaDeChamada(const json& resposta, std::int64_t id) {
  VerificaResposta(resposta, id);
  std::vector<TParametro> saidas;
  for (const auto& item : MembroArray(resposta, "out")) {
    const auto tipo = TipoDoParametro(item);
    const auto ordinal = item.find("ordinal");
    // The range is tested on the JSON number, before get<int> narrows it, so a huge value is
    // refused rather than wrapped into a plausible ordinal.
    if (ordinal == item.end() || !ordinal->is_number_integer() || *ordinal < 0 || *ordinal > 255) {
      throw EProtocolError(_("output parameter without a valid ordinal"));
    }
    // An output without "value" is converted as null, whereas LeEntradas refuses an input that
    // lacks it.
    saidas.push_back({ordinal->get<int>(), tipo, JsonParaValor(item.value("value", json()), tipo)});
  }
  return saidas;
}

TResultadoBusca LeRespostaDeBusca(const json& resposta, std::int64_t id) {
  VerificaResposta(resposta, id);
  TResultadoBusca resultado;
  // The fields must be read before the rows, as LeLinha needs their number and types.
  resultado.Campos = LeCampos(MembroArray(resposta, "fields"));
  const auto& linhas = MembroArray(resposta, "rows");
  resultado.Linhas.reserve(linhas.size());
  for (const auto& linha : linhas) resultado.Linhas.push_back(LeLinha(linha, resultado.Campos));
  return resultado;
}

std::vector<TParametro> LeEntradas(const json& pedido) {
  std::vector<TParametro> entradas;
  const auto parametros = pedido.find("params");
  // A request without "params" is a call with no inputs, not an error.
  if (parametros == pedido.end()) return entradas;
  if (!parametros->is_array()) throw EProtocolError(_("\"params\" is not a list"));
  int ordinal = 0;
  for (const auto& parametro : *parametros) {
    const auto tipo = TipoDoParametro(parametro);
    const auto valor = parametro.find("value");
    if (valor == parametro.end()) throw EProtocolError(_("parameter without a value"));
    auto lido = JsonParaValor(*valor, tipo);
    // SQLite reads a pattern only up to a NUL, so the search would be cut short.
    if (const auto* texto = std::get_if<std::string>(&lido);
        texto && texto->find('\0') != std::string::npos) {
      throw EProtocolError(platform::FormatText(_("parameter {0} holds a NUL character"), ordinal));
    }
    // The ordinal advances after its use, so the inputs get 0, 1, 2 and the error above names the
    // same number.
    entradas.push_back({ordinal++, tipo, std::move(lido)});
  }
  return entradas;
}

// Returns a reference to the string held in mensagem, so it must not be kept beyond that object;
// LeCampos copies it into the field definition.
const std::string& MembroTexto(const json& mensagem, std::string_view nome) {
  const auto membro = mensagem.find(nome);
  if (membro == mensagem.end() || !membro->is_string()) {
    throw EProtocolError(platform::FormatText(_("message without the text \"{0}\""), nome));
  }
  return membro->get_ref<const std::string&>();
}

}  // namespace rotulix::remote
