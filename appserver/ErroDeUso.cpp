#include "appserver/ErroDeUso.h"

#include <string_view>
#include <vector>

#include "platform/text/TerminalText.h"

namespace rotulix::appserver {
namespace {

// A word of the command line as it may be shown: escaped and cut short.
std::string Mostravel(std::string_view palavra) {
  constexpr std::size_t kMaisLonga = 40;
  const bool longa = palavra.size() > kMaisLonga;
  return platform::EscapeForTerminal(palavra.substr(0, kMaisLonga)) + (longa ? "..." : "");
}

// "--db DB" for an option with a value, "DB" for a positional.
std::string NomeComValor(const CLI::Option& opcao) {
  if (opcao.get_positional()) return opcao.get_name();
  if (opcao.get_expected_max() == 0 || opcao.get_type_name().empty()) return opcao.get_name();
  return opcao.get_name() + " " + opcao.get_type_name();
}

std::string ListaDeNomes(const std::vector<std::string>& nomes) {
  std::string lista;
  for (std::size_t i = 0; i < nomes.size(); ++i) {
    if (i > 0) lista += i + 1 == nomes.size() ? " and " : ", ";
    lista += nomes[i];
  }
  return lista;
}

std::string FaltaObrigatoria(const CLI::App& onde) {
  std::vector<std::string> faltando;
  for (const auto* opcao : onde.get_options()) {
    if (opcao->get_required() && opcao->count() == 0) faltando.push_back(NomeComValor(*opcao));
  }
  if (faltando.empty()) return "an argument is missing";
  return ListaDeNomes(faltando) + (faltando.size() == 1 ? " is required" : " are required");
}

std::string Sobra(const CLI::App& onde) {
  const auto sobras = onde.remaining(false);
  if (sobras.empty()) return "unexpected argument";
  const auto& primeira = sobras.front();
  if (primeira.size() > 1 && primeira.front() == '-') {
    return "opção desconhecida: " + Mostravel(primeira.substr(0, primeira.find('=')));
  }
  if (onde.get_parent() == nullptr) return "unknown verb \"" + Mostravel(primeira) + "\"";
  return "unexpected argument \"" + Mostravel(primeira) + "\"";
}

bool NomeNoInicio(std::string_view mensagem, std::string_view nome) {
  return mensagem.starts_with(nome) && mensagem.size() > nome.size() &&
         (mensagem[nome.size()] == ':' || mensagem[nome.size()] == ' ');
}

// The parser names the option first in its message, with or without its
// dashes ("--db: ...", "staff was ...").
const CLI::Option* OpcaoDaMensagem(const CLI::App& onde, std::string_view mensagem) {
  for (const auto* opcao : onde.get_options()) {
    if (NomeNoInicio(mensagem, opcao->get_name())) return opcao;
    for (const auto& longo : opcao->get_lnames()) {
      if (NomeNoInicio(mensagem, longo)) return opcao;
    }
  }
  return nullptr;
}

std::string ValorErrado(const CLI::App& onde, std::string_view mensagem) {
  const auto* opcao = OpcaoDaMensagem(onde, mensagem);
  if (opcao == nullptr) return "an option lacks its value";
  if (opcao->get_expected_max() == 0) return opcao->get_name() + " takes no value";
  return opcao->get_name() + " precisa de um valor";
}

}  // namespace

std::string MotivoDoErroDeUso(const CLI::ParseError& erro, const CLI::App& onde) {
  // What the verb does not know is named first, before what it lacks.
  if (!onde.remaining(false).empty()) return Sobra(onde);
  // The kind of error is its type: the parser fills its name in with other things.
  if (dynamic_cast<const CLI::RequiredError*>(&erro)) return FaltaObrigatoria(onde);
  if (dynamic_cast<const CLI::ExtrasError*>(&erro)) return Sobra(onde);
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&erro) ||
      dynamic_cast<const CLI::ConversionError*>(&erro))
    return ValorErrado(onde, erro.what());
  return "the command line is not understood";
}

}  // namespace rotulix::appserver
