#include "app/selecao/OrdemAlfabetica.h"

#include <array>
#include <cstdint>

namespace rotulix::app {

namespace {

using namespace std::string_view_literals;

// Length of the UTF-8 sequence starting at text[at] and its code point; a
// byte that does not start a well-formed sequence stands for itself.
std::size_t Decodifica(std::string_view text, std::size_t at, char32_t& codePoint) {
  const auto byte = static_cast<unsigned char>(text[at]);
  std::size_t length = byte < 0x80           ? 1
                       : (byte >> 5) == 0x6  ? 2
                       : (byte >> 4) == 0xE  ? 3
                       : (byte >> 3) == 0x1E ? 4
                                             : 0;
  if (length == 0 || at + length > text.size()) {
    codePoint = byte;
    return 1;
  }
  codePoint = length == 1 ? byte : byte & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) {
      codePoint = byte;
      return 1;
    }
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  return length;
}

// Base letters of U+00C0..U+00FF ('\0': keep the character).
constexpr std::string_view kLatin1 =
    "aaaaaaaceeeeiiii"      // C0..CF  (Æ counts as a)
    "dnooooo\0ouuuuyts"     // D0..DF  (× kept, Þ as t, ß as s)
    "aaaaaaaceeeeiiii"      // E0..EF
    "dnooooo\0ouuuuyty"sv;  // F0..FF  (÷ kept, þ as t)

// Base letters of U+0100..U+017F (Đ as d, Ħ as h, Ĳ as i, Ł as l, Œ as o, ſ as s).
constexpr std::string_view kLatinExtendedA =
    "aaaaaaccccccccdd"   // 0100..010F
    "ddeeeeeeeeeegggg"   // 0110..011F
    "gggghhhhiiiiiiii"   // 0120..012F
    "iiiijjkkklllllll"   // 0130..013F
    "lllnnnnnnnnnoooo"   // 0140..014F
    "oooorrrrrrssssss"   // 0150..015F
    "ssttttttuuuuuuuu"   // 0160..016F
    "uuuuwwyyyzzzzzzs";  // 0170..017F                 // 017E..017F

void AnexaUtf8(char32_t codePoint, std::string& out) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

}  // namespace

std::string ChaveAlfabetica(std::string_view textoUtf8) {
  std::string key;
  key.reserve(textoUtf8.size());
  for (std::size_t at = 0; at < textoUtf8.size();) {
    char32_t codePoint = 0;
    const std::size_t length = Decodifica(textoUtf8, at, codePoint);
    if (length == 1 && codePoint >= 0x80) {
      key += textoUtf8[at];  // a stray byte keeps its place
    } else if (codePoint < 0x80) {
      key += static_cast<char>(codePoint >= 'A' && codePoint <= 'Z' ? codePoint + 32 : codePoint);
    } else if (codePoint >= 0xC0 && codePoint <= 0xFF && kLatin1[codePoint - 0xC0] != '\0') {
      key += kLatin1[codePoint - 0xC0];
    } else if (codePoint >= 0x100 && codePoint <= 0x17F) {
      key += kLatinExtendedA[codePoint - 0x100];
    } else {
      AnexaUtf8(codePoint, key);
    }
    at += length;
  }
  return key;
}

bool VemAntesAlfabeticamente(std::string_view a, std::string_view b) {
  const std::string keyA = ChaveAlfabetica(a);
  const std::string keyB = ChaveAlfabetica(b);
  if (keyA != keyB) return keyA < keyB;
  return a < b;
}

bool ContemSemAcentos(std::string_view texto, std::string_view procurado) {
  return ChaveAlfabetica(texto).find(ChaveAlfabetica(procurado)) != std::string::npos;
}

std::string CortaCaracteres(std::string_view textoUtf8, std::size_t maxCaracteres) {
  std::size_t at = 0;
  for (std::size_t count = 0; count < maxCaracteres && at < textoUtf8.size(); ++count) {
    char32_t ignored = 0;
    at += Decodifica(textoUtf8, at, ignored);
  }
  return std::string(textoUtf8.substr(0, at));
}

}  // namespace rotulix::app
