#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace rotulix::appserver {

struct TOpcoesServidor {
  std::filesystem::path Banco;
  std::string Host = "127.0.0.1";
  std::uint16_t Porta = 2017;  // 0: any free port
  int Threads = 0;             // 0: one per processor, at least two
};

// The application server: accepts TCP connections and answers each one's
// frames in order, with its own session. Connections run concurrently on a
// pool of threads; a misbehaving client only loses its own connection.
class TServidor {
 public:
  explicit TServidor(const TOpcoesServidor& opcoes);
  ~TServidor();
  TServidor(const TServidor&) = delete;
  TServidor& operator=(const TServidor&) = delete;

  // The port actually bound (useful with port 0).
  std::uint16_t Porta() const;
  // Serves until Para() is called or SIGINT/SIGTERM arrives.
  void Executa();
  void Para();

 private:
  class TImpl;
  std::unique_ptr<TImpl> FImpl;
};

}  // namespace rotulix::appserver
