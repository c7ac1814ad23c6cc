#include "remote/Trecho.h"

namespace rotulix::remote {

std::string TrechoCurto(std::string_view texto, std::size_t limite) {
  const bool cortado = texto.size() > limite;
  std::size_t fim = cortado ? limite : texto.size();
  // Never end inside a UTF-8 sequence: back up over continuation bytes.
  while (cortado && fim > 0 && (static_cast<unsigned char>(texto[fim]) & 0xC0) == 0x80) --fim;
  std::string trecho;
  trecho.reserve(fim + 3);
  for (const char c : texto.substr(0, fim)) {
    const auto byte = static_cast<unsigned char>(c);
    trecho += (byte < 0x20 || byte == 0x7F) ? '?' : c;
  }
  if (cortado) trecho += "...";
  return trecho;
}

}  // namespace rotulix::remote
