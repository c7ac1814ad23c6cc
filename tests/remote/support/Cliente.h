#pragma once

#include <memory>
#include <string>
#include <vector>

#include "appserver/BancoDados.h"
#include "remote/ClientDataSet.h"
#include "remote/DataModulo.h"
#include "tests/remote/support/ServidorDeTeste.h"

namespace rotulix::test {

// A data module connected to the test server and signed in as the account,
// the way the sign-in window does it.
std::unique_ptr<remote::TDataModulo> Entra(const TServidorDeTeste& servidor, const TContaDeTeste& conta);

// Closes and reopens a data set, then reads one field of every visible
// record, in order.
std::vector<std::string> Reabre(remote::TClientDataSet& dataSet, const std::string& campo);
std::vector<std::string> Coluna(remote::TClientDataSet& dataSet, const std::string& campo);

// Reads the test school's file directly, as the expected answer of a query:
// the first column of every row, as text.
std::vector<std::string> ColunaDoBanco(const std::string& banco, const std::string& sql);
std::vector<std::string> ColunaDoBanco(const TServidorDeTeste& servidor, const std::string& sql);
// Changes the school's data directly (fixed SQL of the test).
void ExecutaNoBanco(const std::string& banco, const std::string& sql);

}  // namespace rotulix::test
