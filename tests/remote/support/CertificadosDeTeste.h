#pragma once

#include <filesystem>
#include <string>

namespace rotulix::test {

// An authority and a server certificate it signs, for the given names.
struct TCertificados {
  std::filesystem::path Autoridade;
  std::filesystem::path Certificado;
  std::filesystem::path Chave;
};

// A throwaway authority and server certificate made with openssl in pasta
// (files named after nome), valid for nomesAlternativos ("IP:127.0.0.1").
TCertificados Emite(const std::filesystem::path& pasta, const std::string& nome,
                    const std::string& nomesAlternativos);

}  // namespace rotulix::test
