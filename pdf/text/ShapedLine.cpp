#include "pdf/text/ShapedLine.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>

#include "pdf/text/FontChain.h"

namespace rotulix::pdf {

namespace {

// A stretch of the line, in logical order, drawn with one face in one
// direction and script.
struct TgtRun {
  std::size_t start = 0;
  std::size_t end = 0;
  int face = 0;
  int level = 0;  // bidirectional embedding level: odd is right to left
  hb_script_t script = HB_SCRIPT_COMMON;
};

bool IsNeutralScript(hb_script_t script) {
  return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN;
}

std::vector<int> EmbeddingLevels(std::u32string_view text) {
  std::vector<int> levels(text.size(), 0);
  if (text.empty()) return levels;
  std::vector<FriBidiCharType> types(text.size());
  std::vector<FriBidiBracketType> brackets(text.size());
  std::vector<FriBidiLevel> fribidiLevels(text.size());
  const auto* chars = reinterpret_cast<const FriBidiChar*>(text.data());
  const auto length = static_cast<FriBidiStrIndex>(text.size());
  fribidi_get_bidi_types(chars, length, types.data());
  fribidi_get_bracket_types(chars, length, types.data(), brackets.data());
  FriBidiParType direction = FRIBIDI_PAR_LTR;
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction,
                                          fribidiLevels.data()) == 0) {
    return levels;
  }
  for (std::size_t i = 0; i < text.size(); ++i) levels[i] = fribidiLevels[i];
  return levels;
}

// Faces per character: a mark stays with its base letter's face when that
// face has it; characters no face has, and those never drawn, take the
// face before them (the primary face at the start).
std::vector<int> FacesOf(TgtFontChain& chain, std::u32string_view text) {
  std::vector<int> faces(text.size(), 0);
  int previous = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    int face = -1;
    if (!IsDefaultIgnorable(c)) face = chain.FaceFor(c, IsCombiningMark(c) ? previous : -1);
    faces[i] = face >= 0 ? face : previous;
    previous = faces[i];
  }
  return faces;
}

// Scripts per character, with the neutral ones (spaces, digits,
// punctuation, marks) taking the script around them.
std::vector<hb_script_t> ScriptsOf(std::u32string_view text) {
  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
  std::vector<hb_script_t> scripts(text.size(), HB_SCRIPT_COMMON);
  hb_script_t last = HB_SCRIPT_COMMON;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const hb_script_t script = hb_unicode_script(unicode, text[i]);
    if (!IsNeutralScript(script)) last = script;
    scripts[i] = IsNeutralScript(script) ? last : script;
  }
  // Neutrals at the start take the first real script.
  hb_script_t next = HB_SCRIPT_COMMON;
  for (std::size_t i = text.size(); i-- > 0;) {
    if (scripts[i] != HB_SCRIPT_COMMON) next = scripts[i];
    if (scripts[i] == HB_SCRIPT_COMMON) scripts[i] = next;
  }
  return scripts;
}

std::vector<TgtRun> Runs(TgtFontChain& chain, std::u32string_view text,
                         const std::vector<int>& levels) {
  const std::vector<int> faces = FacesOf(chain, text);
  const std::vector<hb_script_t> scripts = ScriptsOf(text);
  std::vector<TgtRun> runs;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!runs.empty() && runs.back().face == faces[i] && runs.back().level == levels[i] &&
        runs.back().script == scripts[i]) {
      runs.back().end = i + 1;
    } else {
      runs.push_back({i, i + 1, faces[i], levels[i], scripts[i]});
    }
  }
  return runs;
}

// Rule L2 of the bidirectional algorithm on whole runs: from the highest
// level down to the lowest odd one, every sequence of runs at that level
// or above is reversed.
void ReorderVisually(std::vector<TgtRun>& runs) {
  if (runs.empty()) return;
  int highest = 0;
  int lowestOdd = 1000;
  for (const TgtRun& run : runs) {
    highest = std::max(highest, run.level);
    if (run.level % 2 == 1) lowestOdd = std::min(lowestOdd, run.level);
  }
  for (int level = highest; level >= lowestOdd; --level) {
    for (std::size_t i = 0; i < runs.size();) {
      if (runs[i].level < level) {
        ++i;
        continue;
      }
      std::size_t end = i;
      while (end < runs.size() && runs[end].level >= level) ++end;
      std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(i),
                   runs.begin() + static_cast<std::ptrdiff_t>(end));
      i = end;
    }
  }
}

// The glyphs of one run, in visual order, with the characters each stands for.
void ShapeRun(const TgtFontFace& face, std::u32string_view text, const TgtRun& run,
              std::vector<TgtShapedGlyph>& out) {
  hb_buffer_t* buffer = hb_buffer_create();
  hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
  hb_buffer_set_flags(
      buffer, static_cast<hb_buffer_flags_t>((run.start == 0 ? HB_BUFFER_FLAG_BOT : 0) |
                                             (run.end == text.size() ? HB_BUFFER_FLAG_EOT : 0) |
                                             HB_BUFFER_FLAG_REMOVE_DEFAULT_IGNORABLES));
  // The whole line is the context, so that joining scripts join across runs.
  hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(text.data()),
                      static_cast<int>(text.size()), static_cast<unsigned>(run.start),
                      static_cast<int>(run.end - run.start));
  hb_buffer_set_direction(buffer, run.level % 2 == 1 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  hb_buffer_set_script(buffer, run.script);
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(face.HbFont(), buffer, nullptr, 0);

  unsigned count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
  const double em = face.UnitsPerEm();
  const bool rightToLeft = run.level % 2 == 1;
  // A cluster's text goes with its first glyph in logical order: the last
  // of the cluster's glyphs in visual order for right-to-left runs. The
  // cluster runs up to the next cluster's first character.
  std::vector<unsigned> clusters;
  for (unsigned k = 0; k < count; ++k) clusters.push_back(infos[k].cluster);
  std::sort(clusters.begin(), clusters.end());
  clusters.erase(std::unique(clusters.begin(), clusters.end()), clusters.end());
  const auto clusterEnd = [&](unsigned cluster) {
    const auto next = std::upper_bound(clusters.begin(), clusters.end(), cluster);
    return next == clusters.end() ? run.end : static_cast<std::size_t>(*next);
  };
  for (unsigned i = 0; i < count; ++i) {
    TgtShapedGlyph glyph;
    glyph.face = run.face;
    glyph.glyph = infos[i].codepoint;
    glyph.advance = positions[i].x_advance / em;
    glyph.xOffset = positions[i].x_offset / em;
    glyph.yOffset = positions[i].y_offset / em;
    const unsigned cluster = infos[i].cluster;
    glyph.cluster = cluster;
    glyph.rightToLeft = rightToLeft;
    const unsigned neighbour = rightToLeft ? i + 1 : i - 1;
    const bool firstOfCluster = rightToLeft
                                    ? (i + 1 == count || infos[neighbour].cluster != cluster)
                                    : (i == 0 || infos[neighbour].cluster != cluster);
    if (firstOfCluster)
      glyph.text = std::u32string(text.substr(cluster, clusterEnd(cluster) - cluster));
    out.push_back(std::move(glyph));
  }
  hb_buffer_destroy(buffer);
}

}  // namespace

double TgtShapedLine::Width() const {
  double width = 0;
  for (const TgtShapedGlyph& glyph : glyphs) width += glyph.advance;
  return width;
}

bool IsCombiningMark(char32_t c) {
  const hb_unicode_general_category_t category =
      hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
  return category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
         category == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
         category == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
}

TgtShapedLine ShapeLine(TgtFontChain& chain, std::u32string_view text) {
  TgtShapedLine line;
  line.text = std::u32string(text);
  if (text.empty() || chain.FaceCount() == 0) return line;
  const std::vector<int> levels = EmbeddingLevels(text);
  line.hasRightToLeft =
      std::any_of(levels.begin(), levels.end(), [](int level) { return level % 2 == 1; });
  std::vector<TgtRun> runs = Runs(chain, text, levels);
  ReorderVisually(runs);
  for (const TgtRun& run : runs) ShapeRun(chain.Face(run.face), text, run, line.glyphs);
  return line;
}

}  // namespace rotulix::pdf
