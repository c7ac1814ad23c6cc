#pragma once

#include <filesystem>
#include <string>

namespace rotulix::test {

// A throwaway authority and a server certificate it signs (made with
// openssl for each run; no key is ever kept in the repository).
struct TCertificados {
  std::filesystem::path Autoridade;
  std::filesystem::path Certificado;
  std::filesystem::path Chave;
};

// Makes them in pasta, named after nome, for the subject alternative names
// given ("IP:127.0.0.1,DNS:localhost").
TCertificados Emite(const std::filesystem::path& pasta, const std::string& nome,
                    const std::string& nomesAlternativos);

}  // namespace rotulix::test
