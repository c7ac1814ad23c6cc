#include "app/selecao/OrdemAlfabetica.h"

#include "platform/text/Collation.h"
#include "platform/text/Utf8Sequence.h"

namespace rotulix::app {

std::string ChaveAlfabetica(std::string_view textoUtf8) {
  return platform::FoldForSearch(textoUtf8);
}

bool VemAntesAlfabeticamente(std::string_view a, std::string_view b) {
  if (const int ordem = platform::UserCollator().Compare(a, b); ordem != 0) return ordem < 0;
  // Names the collator weighs alike (one written precomposed, the other
  // with combining accents; malformed bytes) keep one order between runs.
  const std::string normalA = platform::NormalizeNfc(a);
  const std::string normalB = platform::NormalizeNfc(b);
  if (normalA != normalB) return normalA < normalB;
  return a < b;
}

bool ContemSemAcentos(std::string_view texto, std::string_view procurado) {
  return ChaveAlfabetica(texto).find(ChaveAlfabetica(procurado)) != std::string::npos;
}

std::string CortaCaracteres(std::string_view textoUtf8, std::size_t maxCaracteres) {
  return std::string(textoUtf8.substr(0, platform::Utf8PrefixLength(textoUtf8, maxCaracteres)));
}

}  // namespace rotulix::app
