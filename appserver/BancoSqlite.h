#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "appserver/BancoDados.h"

struct sqlite3;

namespace rotulix::appserver {

class TComandoSqlite;

// One SQLite connection to a school's file, the embedded default.
class TBancoSqlite : public TBancoDados {
 public:
  TBancoSqlite(const std::filesystem::path& arquivo, TModo modo);
  ~TBancoSqlite() override;

  void ExecutaFixo(const char* sql) override;
  const TDialeto& Dialeto() const override;
  void Inicia() override;
  int VersaoEsquema() override;
  const std::vector<const char*>& PassosDoEsquema() const override;
  void GravaVersaoEsquema(int versao) override;

  std::string UltimoErro() const;

 protected:
  TComandoPreparado& Prepara(std::string_view sql) override;

 private:
  sqlite3* FBanco = nullptr;
  std::map<std::string, std::unique_ptr<TComandoSqlite>, std::less<>> FCache;
};

// The SQLite schema, step by step (see TBancoDados::PassosDoEsquema).
const std::vector<const char*>& PassosDoEsquemaSqlite();

}  // namespace rotulix::appserver
