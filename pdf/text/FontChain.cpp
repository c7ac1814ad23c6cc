/*
 * Chooses the face that draws each character, loading installed fonts only when the loaded faces
 * lack it. FaceFor asks the preferred face, then the remembered choice, then the loaded faces in
 * order, and last AddFallbackFor, which loads candidates through AddFace. Callers and FChoice hold
 * indexes into FFaces, so faces are appended and never moved or removed.
 */
#include "pdf/text/FontChain.h"

#include "platform/FontCoverage.h"
#include "platform/FontLookup.h"

namespace rotulix::pdf {

namespace {

// Font files larger than this are not opened (a CJK collection is ~20 MB).
constexpr std::size_t kMaxFontFileBytes = 64u << 20;
// Faces a chain loads at most: a name mixing many scripts needs a few.
constexpr std::size_t kMaxFaces = 24;

}  // namespace

bool IsDefaultIgnorable(char32_t c) {
  return c == 0x00AD || c == 0x034F || c == 0x061C || (c >= 0x115F && c <= 0x1160) ||
         (c >= 0x17B4 && c <= 0x17B5) || (c >= 0x180B && c <= 0x180F) ||
         (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2060 && c <= 0x206F) || c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) ||
         c == 0xFEFF || c == 0xFFA0 || (c >= 0xFFF0 && c <= 0xFFF8) ||
         (c >= 0x1BCA0 && c <= 0x1BCA3) || (c >= 0x1D173 && c <= 0x1D17A) ||
         (c >= 0xE0000 && c <= 0xE0FFF);
}

TgtFontChain::TgtFontChain(const std::string& primaryFamily) {
  if (const auto installed = platform::FindInstalledFontFile(primaryFamily, false, false)) {
    // Recorded before opening, so a primary file that fails to open is not opened again as a
    // fallback.
    FTried.insert({installed->filePath, installed->faceIndex});
    if (auto face =
            TgtFontFace::Open(installed->filePath, installed->faceIndex, kMaxFontFileBytes)) {
      FFaces.push_back(std::move(face));
    }
  }
}

int TgtFontChain::AddFace(const std::string& path, int faceIndex) {
  // A file and index tried before give -1 even if that face is loaded: FaceFor has asked the
  // loaded faces by then.
  if (FFaces.size() >= kMaxFaces || !FTried.insert({path, faceIndex}).second) return -1;
  auto face = TgtFontFace::Open(path, faceIndex, kMaxFontFileBytes);
  if (!face) return -1;
  FFaces.push_back(std::move(face));
  return static_cast<int>(FFaces.size()) - 1;
}

int TgtFontChain::AddFallbackFor(char32_t codePoint) {
  for (const platform::FontFaceFile& file : platform::FontsCovering(codePoint, true)) {
    const int index = AddFace(file.filePath, file.faceIndex);
    // The face's own character map decides; a face that lacks the character stays loaded for later
    // ones.
    if (index >= 0 && FFaces[static_cast<std::size_t>(index)]->Covers(codePoint)) return index;
  }
  return -1;
}

int TgtFontChain::FaceFor(char32_t codePoint, int preferred) {
  // Not stored in FChoice, since this answer depends on the caller's preference and not on
  // codePoint alone.
  if (preferred >= 0 && static_cast<std::size_t>(preferred) < FFaces.size() &&
      FFaces[static_cast<std::size_t>(preferred)]->Covers(codePoint)) {
    return preferred;
  }
  if (const auto known = FChoice.find(codePoint); known != FChoice.end()) return known->second;
  int chosen = -1;
  for (std::size_t i = 0; i < FFaces.size() && chosen < 0; ++i) {
    if (FFaces[i]->Covers(codePoint)) chosen = static_cast<int>(i);
  }
  if (chosen < 0) chosen = AddFallbackFor(codePoint);
  // A -1 is remembered too, so a character without a face costs one font search, not one per
  // occurrence.
  FChoice[codePoint] = chosen;
  return chosen;
}

std::u32string TgtFontChain::Missing(std::u32string_view text) {
  std::u32string missing;
  for (const char32_t c : text) {
    if (IsDefaultIgnorable(c) || FaceFor(c) >= 0) continue;
    if (missing.find(c) == std::u32string::npos) missing.push_back(c);
  }
  return missing;
}

}  // namespace rotulix::pdf
