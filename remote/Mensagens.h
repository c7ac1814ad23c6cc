#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "remote/ResultadoBusca.h"

// Building and reading the JSON messages of the remote protocol. The client
// builds requests and reads answers; the server does the opposite. Readers
// raise EProtocolError (or EServerError for an error answer) on anything
// that does not match remote/PROTOCOL.md.
namespace rotulix::remote {

// Serialises a message; text that is not valid UTF-8 is replaced rather
// than failing, so bad bytes in stored data cannot break an answer.
std::string SerializaMensagem(const nlohmann::json& mensagem);

// Parses a frame's payload; raises EProtocolError when it is not a JSON object.
nlohmann::json InterpretaMensagem(std::string_view conteudo);

// First exchange.
nlohmann::json SaudacaoDoCliente(std::string_view programa);
nlohmann::json SaudacaoDoServidor(std::string_view programa);
// Raises EProtocolError when the greeting names another protocol or version.
void ValidaSaudacao(const nlohmann::json& saudacao);

// Requests.
nlohmann::json PedidoDeChamada(std::int64_t id, std::string_view metodo,
                               const std::vector<TParametro>& entradas);
nlohmann::json PedidoDeBusca(std::int64_t id, std::string_view classe, std::string_view provider);

// Answers.
nlohmann::json RespostaDeErro(const nlohmann::json& id, std::string_view mensagem);
// The error code of an answer to a call or fetch made without a signed-in
// user; the client raises ESessaoEncerrada for it.
inline constexpr std::string_view kCodigoSemSessao = "no-session";
nlohmann::json RespostaDeErro(const nlohmann::json& id, std::string_view mensagem,
                              std::string_view codigo);
nlohmann::json RespostaDeChamada(std::int64_t id, const std::vector<TParametro>& saidas);
nlohmann::json RespostaDeBusca(std::int64_t id, const TResultadoBusca& resultado);

// Reading answers on the client; an error answer raises EServerError.
std::vector<TParametro> LeRespostaDeChamada(const nlohmann::json& resposta, std::int64_t id);
TResultadoBusca LeRespostaDeBusca(const nlohmann::json& resposta, std::int64_t id);

// Reading the inputs of a call on the server: the types come from the message.
std::vector<TParametro> LeEntradas(const nlohmann::json& pedido);

// Reads a required text member of a request.
const std::string& MembroTexto(const nlohmann::json& mensagem, std::string_view nome);

}  // namespace rotulix::remote
