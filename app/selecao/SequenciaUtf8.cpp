/*
 * Passes questions about UTF-8 sequence length, validity and character count straight to the
 * platform text functions, adding no checks or state.
 */
#include "app/selecao/SequenciaUtf8.h"

#include "platform/text/Utf8Sequence.h"

namespace rotulix::app {

std::size_t TamanhoSequenciaUtf8(std::string_view texto, std::size_t at) {
  return platform::Utf8SequenceLength(texto, at);
}

bool Utf8Valido(std::string_view texto) {
  return platform::IsValidUtf8(texto);
}

std::size_t ContaCaracteresUtf8(std::string_view texto) {
  return platform::CountUtf8Characters(texto);
}

}  // namespace rotulix::app
