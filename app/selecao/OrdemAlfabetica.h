#pragma once

#include <string>
#include <string_view>

namespace rotulix::app {

// The key by which names are ordered as a Portuguese reader expects: accents
// and case do not move a name (Álvaro files beside Alvaro, before Bruno).
// Letters with diacritics of the Latin-1 and Latin Extended-A ranges become
// their base letters, and letters become lower case; other characters stay.
std::string ChaveAlfabetica(std::string_view textoUtf8);

// Orders by the key, then by the raw text, so the order is total and stable
// between runs.
bool VemAntesAlfabeticamente(std::string_view a, std::string_view b);

// True when procurado appears in texto, accents and case aside ("medio"
// is found in "Ensino Médio", "fis" in "Física"); an empty procurado is
// found everywhere.
bool ContemSemAcentos(std::string_view texto, std::string_view procurado);

// The first maxCaracteres characters of a UTF-8 text (a broken sequence
// counts one character per byte).
std::string CortaCaracteres(std::string_view textoUtf8, std::size_t maxCaracteres);

}  // namespace rotulix::app
