#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/remote/support/ServidorDeTeste.h"

namespace rotulix::test {

// A suite whose every test runs once on SQLite and once on PostgreSQL
// (instantiate it with ROTULIX_EM_CADA_BACKEND).
class TPorBackend : public ::testing::TestWithParam<TBackend> {
 protected:
  TOpcoesDeTeste Opcoes(std::vector<std::string> argumentos = {}) const {
    TOpcoesDeTeste opcoes;
    opcoes.Argumentos = std::move(argumentos);
    opcoes.Backend = GetParam();
    return opcoes;
  }
};

// How gtest prints the parameter.
inline void PrintTo(TBackend backend, std::ostream* saida) {
  *saida << NomeDoBackend(backend);
}

inline std::string NomeDoBackendNoTeste(const ::testing::TestParamInfo<TBackend>& info) {
  return NomeDoBackend(info.param);
}

#define ROTULIX_EM_CADA_BACKEND(Suite)                                              \
  INSTANTIATE_TEST_SUITE_P(Backends, Suite,                                         \
                           ::testing::Values(TBackend::Sqlite, TBackend::Postgres), \
                           NomeDoBackendNoTeste)

}  // namespace rotulix::test
