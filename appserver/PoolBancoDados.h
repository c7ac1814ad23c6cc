#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "appserver/BancoDados.h"

namespace rotulix::appserver {

// Gives every worker thread its own SQLite connection to the same file,
// opened on first use, so requests on different threads never share one.
class TPoolBancoDados {
 public:
  explicit TPoolBancoDados(std::filesystem::path arquivo);

  TBancoDados& DaThread();

 private:
  std::filesystem::path FArquivo;
  std::mutex FTrava;
  std::map<std::thread::id, std::unique_ptr<TBancoDados>> FConexoes;
};

}  // namespace rotulix::appserver
