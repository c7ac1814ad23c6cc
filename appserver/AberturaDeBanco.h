#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "appserver/BancoDados.h"

namespace rotulix::appserver {

// "postgresql://..." or "postgres://..." names a PostgreSQL database;
// anything else is a SQLite file.
bool EnderecoPostgres(std::string_view endereco);

// Opens the database an address names (see EnderecoPostgres). A PostgreSQL
// database always exists already; the mode applies to SQLite files. A
// time limit bounds each PostgreSQL statement (see TBancoPostgres).
std::unique_ptr<TBancoDados> AbreBanco(
    const std::string& endereco, TBancoDados::TModo modo,
    std::chrono::milliseconds tempoLimite = std::chrono::milliseconds(0));

// The address as it may be shown: a PostgreSQL URL without its password.
std::string EnderecoParaMostrar(std::string_view endereco);

}  // namespace rotulix::appserver
