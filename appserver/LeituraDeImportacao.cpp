/*
 * Reads a CSV file into numbered records and provides the checks that both import paths share. The
 * bytes are decoded to UTF-8, the separator is taken from the header line, and the header is
 * compared and removed. Trouble with the file as a whole is raised at once, while a bad record is
 * raised as EErroLinha only when it is processed, and ErroNaLinha then adds its place.
 */
#include "appserver/LeituraDeImportacao.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>

#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::appserver {
namespace {

bool TemIlegivel(const TCampos& campos) {
  return std::any_of(campos.begin(), campos.end(), [](const std::string& campo) {
    return campo.find(platform::kReplacementCharacter) != std::string::npos;
  });
}

}  // namespace

// The whole text must be the number: "-3" passes, but "12 ", " 12" and "+12" do not, since
// from_chars skips no spaces and takes no plus sign. A value beyond 64 bits gets the same message.
std::int64_t Inteiro(const std::string& texto, const char* coluna) {
  std::int64_t valor = 0;
  const auto [ptr, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  if (texto.empty() || ec != std::errc() || ptr != texto.data() + texto.size()) {
    throw EErroLinha(platform::FormatText(_("{0} is not a number: \"{1}\""), coluna, texto));
  }
  return valor;
}

void ExigeTexto(const std::string& texto, const char* coluna) {
  if (texto.empty()) throw EErroLinha(platform::FormatText(_("{0} cannot be empty"), coluna));
}

TArquivoLido LeArquivoDeImportacao(const std::filesystem::path& arquivo,
                                   const std::vector<std::string>& cabecalho,
                                   platform::EncodingChoice codificacao,
                                   std::vector<std::string>& leituras) {
  std::ifstream entrada(arquivo, std::ios::binary);
  if (!entrada)
    throw std::runtime_error(platform::FormatText(_("{0}: cannot be opened"), arquivo.string()));
  const std::string bytes(std::istreambuf_iterator<char>(entrada), {});
  platform::DecodedText texto = platform::DecodeSpreadsheetText(bytes, codificacao);
  if (texto.encoding != platform::TextEncoding::Utf8) {
    leituras.push_back(platform::FormatText(_("{0}: read as {1}"), arquivo.string(),
                                            platform::EncodingName(texto.encoding)));
  }
  // Must run before the text is moved into LeCsv below.
  const char separador = SeparadorDoCabecalho(texto.utf8, cabecalho);
  std::vector<TLinhaCsv> linhas;
  try {
    linhas = LeCsv(std::move(texto.utf8), separador);
  } catch (const std::runtime_error& erro) {
    throw std::runtime_error(arquivo.string() + ": " + erro.what());
  }
  // Names, order and number of columns must match exactly, since the importers later pick fields
  // by position. An empty file fails here too.
  if (linhas.empty() || linhas.front().Campos != cabecalho) {
    std::string esperado;
    for (const auto& coluna : cabecalho) esperado += (esperado.empty() ? "" : ",") + coluna;
    throw std::runtime_error(platform::FormatText(
        _("{0}: the first line must be \"{1}\" (separated by commas, semicolons or tabs)"),
        arquivo.string(), esperado));
  }
  // Each record keeps its own Numero, so errors still point at the line in the file.
  linhas.erase(linhas.begin());
  return {arquivo, texto.encoding, cabecalho.size(), std::move(linhas)};
}

// Has to pass before an importer or encoder sees the fields, because they index them without
// checking the count.
void VerificaLinha(const TArquivoLido& arquivo, const TLinhaCsv& linha) {
  if (TemIlegivel(linha.Campos))
    throw EErroLinha(platform::UnreadableTextMessage(arquivo.Codificacao));
  if (linha.Campos.size() != arquivo.Colunas) {
    throw EErroLinha(platform::FormatText(_("{0} columns expected, there are {1}"), arquivo.Colunas,
                                          linha.Campos.size()));
  }
}

// Returns the error instead of throwing it, so callers write the throw themselves. The result
// reads like "alunos.csv:12: rm cannot be empty".
std::runtime_error ErroNaLinha(const TArquivoLido& arquivo, const TLinhaCsv& linha,
                               const std::exception& erro) {
  return std::runtime_error(arquivo.Arquivo.string() + ":" + std::to_string(linha.Numero) + ": " +
                            erro.what());
}

}  // namespace rotulix::appserver
