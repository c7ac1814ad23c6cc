#include <gtest/gtest.h>

#include "appserver/AberturaDeBanco.h"
#include "appserver/SqlPostgres.h"

namespace rotulix::test {
namespace {

using appserver::TraduzParaPostgres;

// The project's SQL takes SQLite's placeholders; PostgreSQL gets its own,
// with names numbered in order and quoted text left alone.
TEST(SqlPostgres, PlaceholdersBecomeNumbersOutsideQuotes) {
  const struct {
    const char* sql;
    const char* texto;
    std::vector<std::string> nomes;
  } casos[] = {
      {"SELECT 1 FROM t WHERE a = ?1 AND b = ?2",
       "SELECT 1 FROM t WHERE a = $1 AND b = $2",
       {"", ""}},
      {"WHERE x = ?2 OR y = ?2", "WHERE x = $2 OR y = $2", {"", ""}},
      {"WHERE (:s < 0 OR t.p = :s) AND c LIKE :p1",
       "WHERE ($1 < 0 OR t.p = $1) AND c LIKE $2",
       {":s", ":p1"}},
      {"SELECT ':nao', 'it''s ?1', \"a:b\" FROM t WHERE c = :sim",
       "SELECT ':nao', 'it''s ?1', \"a:b\" FROM t WHERE c = $1",
       {":sim"}},
      {"SELECT x::text FROM t WHERE y = ?1", "SELECT x::text FROM t WHERE y = $1", {""}},
  };
  for (const auto& caso : casos) {
    const auto traduzido = TraduzParaPostgres(caso.sql);
    EXPECT_EQ(traduzido.Texto, caso.texto) << caso.sql;
    EXPECT_EQ(traduzido.Nomes, caso.nomes) << caso.sql;
  }
}

// A database address may be shown in messages, its password never.
TEST(SqlPostgres, AddressesAreShownWithoutTheirPassword) {
  const struct {
    const char* endereco;
    const char* mostrado;
  } casos[] = {
      {"escola.db", "escola.db"},
      {"postgresql://rotulix@db.rede:5432/escolas", "postgresql://rotulix@db.rede:5432/escolas"},
      {"postgresql://rotulix:s3gr3d0@db.rede/escolas", "postgresql://rotulix:***@db.rede/escolas"},
      {"postgres://u@h/d?sslmode=require&password=x&application_name=a",
       "postgres://u@h/d?sslmode=require&password=***&application_name=a"},
  };
  for (const auto& caso : casos) {
    EXPECT_EQ(appserver::EnderecoParaMostrar(caso.endereco), caso.mostrado);
  }
}

}  // namespace
}  // namespace rotulix::test
