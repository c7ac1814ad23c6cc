/*
 * Builds COPY rows in one growing string. Each field method first calls Separa, which puts a tab
 * before a field unless it opens the row, then appends the value and returns the object so calls
 * can be chained. TerminaLinha ends a row; VoltaA cuts back to where one began.
 */
#include "appserver/TextoDeCopia.h"

#include <charconv>

#include "platform/text/Translation.h"

namespace rotulix::appserver {

const char* ETextoComNulo::what() const noexcept {
  return _("text with a NUL character, which PostgreSQL cannot store");
}

void TTextoDeCopia::Separa() {
  if (!FNoInicioDaLinha) FConteudo += '\t';
  FNoInicioDaLinha = false;
}

TTextoDeCopia& TTextoDeCopia::Texto(std::string_view valor) {
  // Checked before Separa, so a refused value adds neither a tab nor part of its text.
  if (valor.find('\0') != std::string_view::npos) throw ETextoComNulo();
  Separa();
  for (const char c : valor) {
    switch (c) {
      case '\\':
        FConteudo += "\\\\";
        break;
      case '\t':
        FConteudo += "\\t";
        break;
      case '\n':
        FConteudo += "\\n";
        break;
      case '\r':
        FConteudo += "\\r";
        break;
      default:
        FConteudo += c;
    }
  }
  return *this;
}

TTextoDeCopia& TTextoDeCopia::Inteiro(std::int64_t valor) {
  Separa();
  // The longest value, -9223372036854775808, takes 20 characters, so to_chars always has room.
  char algarismos[24];
  const auto fim = std::to_chars(algarismos, algarismos + sizeof algarismos, valor).ptr;
  FConteudo.append(algarismos, fim);
  return *this;
}

TTextoDeCopia& TTextoDeCopia::Nulo() {
  Separa();
  // The single backslash marks NULL; Texto would write the same two characters as \\N.
  FConteudo += "\\N";
  return *this;
}

TTextoDeCopia& TTextoDeCopia::Bytes(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  Separa();
  // "\x…" is bytea's hexadecimal input; its backslash is escaped as any other.
  FConteudo += "\\\\x";
  for (const char c : bytes) {
    // A signed char could be negative and index outside kHex; as unsigned, 0xE9 gives 14 and 9,
    // hence "e9".
    const auto b = static_cast<unsigned char>(c);
    FConteudo += kHex[b >> 4];
    FConteudo += kHex[b & 0x0F];
  }
  return *this;
}

void TTextoDeCopia::VoltaA(std::size_t inicioDaLinha) {
  FConteudo.resize(inicioDaLinha);
  FNoInicioDaLinha = true;
}

void TTextoDeCopia::TerminaLinha() {
  FConteudo += '\n';
  FNoInicioDaLinha = true;
}

}  // namespace rotulix::appserver
