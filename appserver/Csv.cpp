/*
 * Splits CSV text into records in one forward pass, and tells which separator a header line uses.
 * The nested readers share one position and one line counter: a record is built from fields, and a
 * field stops at the separator or newline that ends it, which the record then consumes.
 * SeparadorDoCabecalho works apart from the reader, on the first line alone, so its result can be
 * handed to LeCsv.
 */
#include "appserver/Csv.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

#include <stdexcept>

namespace rotulix::appserver {
namespace {

class TLeitorCsv {
 public:
  TLeitorCsv(std::string texto, char separador) : FTexto(std::move(texto)), FSeparador(separador) {}

  std::vector<TLinhaCsv> Le() {
    std::vector<TLinhaCsv> linhas;
    while (FPos < FTexto.size()) {
      // Taken before the record is read, because quoted fields that span lines move FLinha on.
      const int inicio = FLinha;
      auto campos = Registro();
      // A line that is empty or holds only a CR arrives as one empty field and is dropped; the
      // line "," gives two and is kept.
      if (!(campos.size() == 1 && campos[0].empty())) linhas.push_back({inicio, std::move(campos)});
    }
    return linhas;
  }

 private:
  std::vector<std::string> Registro() {
    std::vector<std::string> campos{Campo()};
    while (FPos < FTexto.size()) {
      const char c = FTexto[FPos++];
      if (c == FSeparador) {
        campos.push_back(Campo());
      } else if (c == '\n') {
        ++FLinha;
        break;
      }
    }
    if (!campos.back().empty() && campos.back().back() == '\r') campos.back().pop_back();
    return campos;
  }

  std::string Campo() {
    if (FPos < FTexto.size() && FTexto[FPos] == '"') return CampoEntreAspas();
    std::string campo;
    while (FPos < FTexto.size() && FTexto[FPos] != FSeparador && FTexto[FPos] != '\n') {
      campo += FTexto[FPos++];
    }
    return campo;
  }

  std::string CampoEntreAspas() {
    const int inicio = FLinha;
    std::string campo;
    ++FPos;
    while (true) {
      if (FPos >= FTexto.size()) {
        throw std::runtime_error(platform::FormatText(_("line {0}: unclosed quotes"), inicio));
      }
      const char c = FTexto[FPos++];
      if (c == '"') {
        // A doubled quote stands for one and the field goes on: "a""b" reads as a"b.
        if (FPos < FTexto.size() && FTexto[FPos] == '"') {
          campo += '"';
          ++FPos;
          continue;
        }
        break;
      }
      if (c == '\n') ++FLinha;
      campo += c;
    }
    // Anything between the closing quote and the separator is ignored, except a CR.
    while (FPos < FTexto.size() && FTexto[FPos] != FSeparador && FTexto[FPos] != '\n') ++FPos;
    return campo;
  }

  std::string FTexto;
  char FSeparador;
  std::size_t FPos = 0;
  int FLinha = 1;
};

}  // namespace

std::vector<TLinhaCsv> LeCsv(std::string texto, char separador) {
  return TLeitorCsv(std::move(texto), separador).Le();
}

char SeparadorDoCabecalho(std::string_view texto, const std::vector<std::string>& cabecalho) {
  std::string_view primeira = texto.substr(0, texto.find('\n'));
  if (primeira.ends_with('\r')) primeira.remove_suffix(1);
  for (const char separador : {',', ';', '\t'}) {
    std::vector<std::string> campos{""};
    for (const char c : primeira) {
      if (c == separador) {
        campos.emplace_back();
      } else {
        campos.back() += c;
      }
    }
    // The match is exact: "a;b" against {a, b} fails for the comma, which leaves one field, and
    // succeeds for the semicolon.
    if (campos == cabecalho) return separador;
  }
  return ',';
}

}  // namespace rotulix::appserver
