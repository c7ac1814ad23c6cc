#pragma once

#include <string>
#include <string_view>

namespace rotulix::app {

// The key by which one name is found in another and two names are told
// apart as the same (a file name per student): accents and case set aside,
// Latin letters reduced to ASCII ("Álvaro" and "ALVARO" give "alvaro",
// "Łukasz" gives "lukasz"), other scripts kept.
std::string ChaveAlfabetica(std::string_view textoUtf8);

// Orders names as a reader of the user's locale expects (Portuguese unless
// the environment names another): through ICU's collator, so an accent
// written precomposed or combining weighs the same, accents and case count
// only between otherwise equal names (Alvaro, Álvaro, álvaro, Ana, Bruno).
// Ties fall to the normalised text and then the raw bytes, so the order is
// total and stable between runs, malformed UTF-8 included.
bool VemAntesAlfabeticamente(std::string_view a, std::string_view b);

// True when procurado appears in texto, accents and case aside ("medio"
// is found in "Ensino Médio", "fis" in "Física"); an empty procurado is
// found everywhere.
bool ContemSemAcentos(std::string_view texto, std::string_view procurado);

// The first maxCaracteres characters of a UTF-8 text (a broken sequence
// counts one character per byte).
std::string CortaCaracteres(std::string_view textoUtf8, std::size_t maxCaracteres);

}  // namespace rotulix::app
