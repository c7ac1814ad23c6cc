#pragma once

#include <cstddef>
#include <set>
#include <string>

namespace rotulix::app {

// The longest name, in bytes, that NomeDeArquivoSeguro gives: well under
// the 255 bytes (ext4) or 255 UTF-16 units (NTFS) of one path component,
// with room left for a " (N)" suffix and an extension.
inline constexpr std::size_t kTamanhoNomeDeArquivo = 180;

// texto (UTF-8) made into a file name that every common file system
// accepts: path separators, the characters Windows reserves (<>:"|?*),
// control characters and bytes that are not UTF-8 become '_'; leading
// spaces and trailing dots and spaces go; a Windows device name (CON, NUL,
// COM1, LPT1, ... with or without an extension) gets a '_' in front; the
// result is cut to kTamanhoNomeDeArquivo bytes on a character boundary.
// Never empty: an empty result becomes "_".
std::string NomeDeArquivoSeguro(const std::string& texto);

// Hands out names that differ from every name handed out before even on a
// file system that ignores case or accents (NTFS folds case beyond ASCII,
// APFS treats composed and decomposed accents alike): the second "Ana"
// becomes "Ana (2)", and so does an "ANA" or "Âna" after "Ana".
class TNomesUnicos {
 public:
  std::string Unico(const std::string& nome);
  // Keeps nome from being handed out (a file that is already there).
  void Reserva(const std::string& nome);

 private:
  std::set<std::string> FUsados;  // keys of ChaveAlfabetica
};

}  // namespace rotulix::app
