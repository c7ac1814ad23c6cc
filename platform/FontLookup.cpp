#include "platform/FontLookup.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string_view>

namespace rotulix::platform {

namespace {

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

const char* AsChar(const FcChar8* s) {
  return reinterpret_cast<const char*>(s);
}
const FcChar8* AsFc(const char* s) {
  return reinterpret_cast<const FcChar8*>(s);
}

// The families the configured pattern binds firmly: the one asked for and
// the stand-ins the configuration declares metric-compatible (binding
// "same" or "strong"). Generic fallbacks ("sans-serif" and what it leads
// to) are bound weakly and are left out.
std::vector<std::string> FirmFamilies(FcPattern* pattern) {
  std::vector<std::string> families;
  FcValue value;
  FcValueBinding binding;
  for (int i = 0; FcPatternGetWithBinding(pattern, FC_FAMILY, i, &value, &binding) == FcResultMatch;
       ++i) {
    // Skips weak entries rather than stopping at the first, since firm ones may follow them.
    if (value.type == FcTypeString && binding != FcValueBindingWeak) {
      families.emplace_back(AsChar(value.u.s));
    }
  }
  return families;
}

// Family names compare without regard to case or blanks ("DejaVu Sans" is "dejavusans").
bool SameFamily(std::string_view a, std::string_view b) {
  std::string x, y;
  for (const char c : a)
    if (c != ' ') x.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  for (const char c : b)
    if (c != ' ') y.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return x == y;
}

// A face can list several family names, so each is compared with each wanted one. On success found
// receives the face's own spelling, not the requested one.
bool FamilyIsOneOf(FcPattern* match, const std::vector<std::string>& families, std::string& found) {
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    for (const auto& wanted : families) {
      if (SameFamily(AsChar(name), wanted)) {
        found = AsChar(name);
        return true;
      }
    }
  }
  return false;
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t maxBytes) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  // The size is checked before the buffer is allocated, so an oversized file costs no memory. An
  // empty file counts as unreadable.
  if (error || size == 0 || size > maxBytes) return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  std::string bytes(size, '\0');
  // Fails as well when the file could not be opened or became shorter after its size was taken.
  if (!file.read(bytes.data(), static_cast<std::streamsize>(size))) return std::nullopt;
  return bytes;
}

}  // namespace

std::optional<InstalledFont> FindInstalledFontFile(const std::string& family, bool bold,
                                                   bool italic) {
  if (family.empty() || !FcInit()) return std::nullopt;
  PatternPtr pattern(FcPatternCreate());
  FcPatternAddString(pattern.get(), FC_FAMILY, AsFc(family.c_str()));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  if (!FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern)) return std::nullopt;
  const auto firm = FirmFamilies(pattern.get());
  FcDefaultSubstitute(pattern.get());

  FcResult result = FcResultNoMatch;
  PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
  if (!match || result != FcResultMatch) return std::nullopt;

  InstalledFont font;
  // Fontconfig offers its nearest font even for an unknown name, so the family decides whether the
  // match counts. Weight and slant are not compared: a family without a bold face can still answer
  // a bold request.
  if (!FamilyIsOneOf(match.get(), firm, font.family)) return std::nullopt;
  FcChar8* file = nullptr;
  if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
  font.filePath = AsChar(file);
  int index = 0;
  if (FcPatternGetInteger(match.get(), FC_INDEX, 0, &index) == FcResultMatch) {
    font.faceIndex = index & 0xFFFF;  // the high bits number variable-font instances
  }
  return font;
}

std::optional<InstalledFont> FindInstalledFont(const std::string& family, bool bold, bool italic,
                                               std::size_t maxBytes) {
  auto font = FindInstalledFontFile(family, bold, italic);
  if (!font) return std::nullopt;
  auto bytes = ReadWholeFile(font->filePath, maxBytes);
  if (!bytes) return std::nullopt;
  font->bytes = std::move(*bytes);
  // Font collections start with the tag "ttcf". A file shorter than four bytes simply compares as
  // different.
  font->isCollection = font->bytes.compare(0, 4, "ttcf") == 0;
  return font;
}

std::vector<std::string> InstalledFamilies() {
  // The set removes duplicates, as regular and bold faces share a family name, and gives the
  // sorted order, which goes by byte value and so puts capitals before small letters.
  std::set<std::string> families;
  if (!FcInit()) return {};
  // A pattern without any properties matches every font; the object set limits what is returned to
  // the family names.
  PatternPtr pattern(FcPatternCreate());
  std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(
      FcObjectSetBuild(FC_FAMILY, nullptr), &FcObjectSetDestroy);
  std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> set(
      FcFontList(nullptr, pattern.get(), objects.get()), &FcFontSetDestroy);
  if (!set) return {};
  for (int i = 0; i < set->nfont; ++i) {
    FcChar8* name = nullptr;
    for (int k = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, k, &name) == FcResultMatch; ++k) {
      families.insert(AsChar(name));
    }
  }
  return {families.begin(), families.end()};
}

}  // namespace rotulix::platform
