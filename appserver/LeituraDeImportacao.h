#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "appserver/Csv.h"
#include "platform/text/SpreadsheetText.h"

namespace rotulix::appserver {

using TCampos = std::vector<std::string>;

// What is wrong with one row; reported with the file and the line.
class EErroLinha : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An import file read whole: its records after the header line.
struct TArquivoLido {
  std::filesystem::path Arquivo;
  platform::TextEncoding Codificacao;
  std::size_t Colunas;
  std::vector<TLinhaCsv> Linhas;
};

// Reads a file in the encoding asked for or detected and checks its header;
// notes the encoding when it is not UTF-8. Raises std::runtime_error naming
// the file.
TArquivoLido LeArquivoDeImportacao(const std::filesystem::path& arquivo,
                                   const std::vector<std::string>& cabecalho,
                                   platform::EncodingChoice codificacao,
                                   std::vector<std::string>& leituras);

// Refuses a record with unreadable text or the wrong number of columns.
void VerificaLinha(const TArquivoLido& arquivo, const TLinhaCsv& linha);

// The error of a row, as the user reads it: "alunos.csv:12: …".
std::runtime_error ErroNaLinha(const TArquivoLido& arquivo, const TLinhaCsv& linha,
                               const std::exception& erro);

// A column's number; raises EErroLinha when it is not one.
std::int64_t Inteiro(const std::string& texto, const char* coluna);
void ExigeTexto(const std::string& texto, const char* coluna);

}  // namespace rotulix::appserver
