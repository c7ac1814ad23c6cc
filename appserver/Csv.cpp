#include "appserver/Csv.h"

#include <iterator>
#include <stdexcept>

namespace rotulix::appserver {
namespace {

class TLeitorCsv {
 public:
  explicit TLeitorCsv(std::string texto) : FTexto(std::move(texto)) {
    if (FTexto.starts_with("\xEF\xBB\xBF")) FPos = 3;
  }

  std::vector<TLinhaCsv> Le() {
    std::vector<TLinhaCsv> linhas;
    while (FPos < FTexto.size()) {
      const int inicio = FLinha;
      auto campos = Registro();
      if (!(campos.size() == 1 && campos[0].empty())) linhas.push_back({inicio, std::move(campos)});
    }
    return linhas;
  }

 private:
  std::vector<std::string> Registro() {
    std::vector<std::string> campos{Campo()};
    while (FPos < FTexto.size()) {
      const char c = FTexto[FPos++];
      if (c == ',') {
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
    while (FPos < FTexto.size() && FTexto[FPos] != ',' && FTexto[FPos] != '\n') campo += FTexto[FPos++];
    return campo;
  }

  std::string CampoEntreAspas() {
    const int inicio = FLinha;
    std::string campo;
    ++FPos;
    while (true) {
      if (FPos >= FTexto.size()) {
        throw std::runtime_error("linha " + std::to_string(inicio) + ": aspas sem fechamento");
      }
      const char c = FTexto[FPos++];
      if (c == '"') {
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
    while (FPos < FTexto.size() && FTexto[FPos] != ',' && FTexto[FPos] != '\n') ++FPos;
    return campo;
  }

  std::string FTexto;
  std::size_t FPos = 0;
  int FLinha = 1;
};

}  // namespace

std::vector<TLinhaCsv> LeCsv(std::istream& entrada) {
  std::string texto(std::istreambuf_iterator<char>(entrada), {});
  return TLeitorCsv(std::move(texto)).Le();
}

}  // namespace rotulix::appserver
