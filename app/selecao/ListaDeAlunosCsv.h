#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/SpreadsheetText.h"

namespace rotulix::app {

// One row of a class list kept in a spreadsheet.
struct TAlunoDaLista {
  std::string RM;
  std::string Nome;
  std::string Linha;  // empty when the list has no "Linha" column

  bool operator==(const TAlunoDaLista&) const = default;
};

// A class list that cannot be used, with one message per problem ("linha 4:
// RM vazio"); what() holds them one per line.
class EListaDeAlunos : public std::runtime_error {
 public:
  explicit EListaDeAlunos(std::vector<std::string> mensagens);
  const std::vector<std::string>& Mensagens() const { return FMensagens; }

 private:
  std::vector<std::string> FMensagens;
};

// The largest list file read (some thousands of students with the longest
// names fit easily).
inline constexpr std::size_t kTamanhoMaximoListaCsv = 4u << 20;
// At most this many problems are reported; the rest are counted.
inline constexpr std::size_t kMaximoMensagensLista = 20;

// A class list as read, with the encoding its file was read in.
struct TListaDeAlunos {
  std::vector<TAlunoDaLista> alunos;
  platform::TextEncoding codificacao = platform::TextEncoding::Utf8;
};

// Reads a class list in CSV: a header line "RM,Nome" or "RM,Nome,Linha"
// (names in any case), then one student per line. The encoding is detected
// as DecodeSpreadsheetText says (UTF-8, UTF-16 with or without a mark,
// else Windows-1252) unless one is asked for; fields are separated by
// commas, semicolons or tabs, whichever the header uses; a field in double
// quotes may hold the separator and doubled quotes; line ends "\n", "\r\n"
// or "\r"; blank lines and rows of empty fields are skipped.
// Every row must have the header's number of fields, a non-empty RM of at
// most 10 characters not seen before, a non-empty Nome of at most 300 and a
// Linha of at most 100, with no control characters and nothing the encoding
// cannot read. The whole list is checked before anything is returned: any
// problem raises EListaDeAlunos.
TListaDeAlunos LeListaDeAlunos(std::string_view bytes, platform::EncodingChoice codificacao);

// The students of LeListaDeAlunos with the encoding detected.
std::vector<TAlunoDaLista> LeListaDeAlunosCsv(std::string_view bytes);

// The same from a file of at most kTamanhoMaximoListaCsv bytes.
TListaDeAlunos LeArquivoListaDeAlunos(
    const std::filesystem::path& arquivo,
    platform::EncodingChoice codificacao = platform::EncodingChoice::Detect);

}  // namespace rotulix::app
