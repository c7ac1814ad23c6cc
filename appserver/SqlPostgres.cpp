/*
 * Rewrites placeholders in one left-to-right pass, without parsing the SQL. At each position the
 * loop copies a quoted run, passes a cast, numbers a placeholder or copies one character, and each
 * branch moves the index forward. The list of names doubles as the numbering: a name's index plus
 * one is its number.
 */
#include "appserver/SqlPostgres.h"

#include <algorithm>
#include <cctype>

namespace rotulix::appserver {
namespace {

bool LetraDeNome(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// Copies a quoted run ('text' or "identifier") whole, doubled quotes included.
std::size_t CopiaCitacao(std::string_view sql, std::size_t i, std::string& saida) {
  const char aspa = sql[i];
  saida += aspa;
  for (++i; i < sql.size(); ++i) {
    saida += sql[i];
    if (sql[i] != aspa) continue;
    // In 'it''s' the second of the doubled quotes is copied here and the run goes on; a lone quote
    // ends it.
    if (i + 1 < sql.size() && sql[i + 1] == aspa) {
      saida += sql[++i];
      continue;
    }
    return i + 1;
  }
  // A quote left open takes the rest of the text.
  return i;
}

}  // namespace

TSqlPostgres TraduzParaPostgres(std::string_view sql) {
  TSqlPostgres traduzido;
  auto& saida = traduzido.Texto;
  auto& nomes = traduzido.Nomes;
  std::size_t i = 0;
  while (i < sql.size()) {
    const char c = sql[i];
    if (c == '\'' || c == '"') {
      i = CopiaCitacao(sql, i, saida);
    } else if (c == ':' && i + 1 < sql.size() && sql[i + 1] == ':') {
      saida += "::";
      i += 2;
    } else if (c == ':' && i + 1 < sql.size() && LetraDeNome(sql[i + 1])) {
      std::size_t fim = i + 1;
      while (fim < sql.size() && LetraDeNome(sql[fim])) ++fim;
      // The name keeps its colon. ":a = :b OR :a" becomes "$1 = $2 OR $1", with the names ":a" and
      // ":b".
      const std::string nome(sql.substr(i, fim - i));
      auto achado = std::find(nomes.begin(), nomes.end(), nome);
      if (achado == nomes.end()) achado = nomes.insert(nomes.end(), nome);
      saida += "$" + std::to_string(achado - nomes.begin() + 1);
      i = fim;
    } else if (c == '?') {
      std::size_t fim = i + 1;
      while (fim < sql.size() && std::isdigit(static_cast<unsigned char>(sql[fim]))) ++fim;
      const std::string numero(sql.substr(i + 1, fim - i - 1));
      // A bare "?" takes the number after the highest so far: "?3, ?" becomes "$3, $4", and Nomes
      // grows to four empty names.
      const auto posicao = numero.empty() ? nomes.size() + 1 : std::stoul(numero);
      if (nomes.size() < posicao) nomes.resize(posicao);
      saida += "$" + std::to_string(posicao);
      i = fim;
    } else {
      saida += c;
      ++i;
    }
  }
  return traduzido;
}

}  // namespace rotulix::appserver
