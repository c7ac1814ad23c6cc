/*
 * Asks Fontconfig for its fonts in order of preference and keeps the first ones that have the
 * wanted character. The sort only ranks fonts, so each candidate is checked again for the
 * character and, on request, for its outline format. Paths are copied into the result before the
 * Fontconfig objects are released. If Fontconfig cannot start or returns no list, the result is
 * empty.
 */
#include "platform/FontCoverage.h"

#include <fontconfig/fontconfig.h>

#include <cstring>
#include <memory>

namespace rotulix::platform {

namespace {

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct CharSetDeleter {
  void operator()(FcCharSet* c) const { FcCharSetDestroy(c); }
};
struct FontSetDeleter {
  void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};

bool HasTrueTypeOutlines(FcPattern* font) {
  FcChar8* format = nullptr;
  // A font that does not state its format counts as not TrueType.
  return FcPatternGetString(font, FC_FONTFORMAT, 0, &format) == FcResultMatch &&
         std::strcmp(reinterpret_cast<const char*>(format), "TrueType") == 0;
}

bool Covers(FcPattern* font, char32_t codePoint) {
  FcCharSet* charset = nullptr;
  return FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) == FcResultMatch &&
         FcCharSetHasChar(charset, codePoint);
}

}  // namespace

std::vector<FontFaceFile> FontsCovering(char32_t codePoint, bool trueTypeOnly,
                                        std::size_t maxFaces) {
  std::vector<FontFaceFile> faces;
  if (!FcInit()) return faces;
  std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
  std::unique_ptr<FcCharSet, CharSetDeleter> wanted(FcCharSetCreate());
  FcCharSetAddChar(wanted.get(), codePoint);
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted.get());
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  // The configuration's rules and then the defaults must be applied to the pattern before sorting,
  // as Fontconfig requires.
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  std::unique_ptr<FcFontSet, FontSetDeleter> sorted(
      FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
  if (!sorted) return faces;
  for (int i = 0; i < sorted->nfont && faces.size() < maxFaces; ++i) {
    FcPattern* font = sorted->fonts[i];
    if (!Covers(font, codePoint) || (trueTypeOnly && !HasTrueTypeOutlines(font))) continue;
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
    int index = 0;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    // The low 16 bits are the face index; the high bits number variable-font instances. Index
    // 0x20001 becomes face 1.
    FontFaceFile face{reinterpret_cast<const char*>(file), index & 0xFFFF};
    bool seen = false;
    // Instances of one variable font shrink to the same file and face, so repeats are dropped and
    // do not use up maxFaces.
    for (const FontFaceFile& earlier : faces) seen = seen || earlier == face;
    if (!seen) faces.push_back(std::move(face));
  }
  return faces;
}

}  // namespace rotulix::platform
