/*
 * Opens one face of a font file with HarfBuzz and answers questions about its glyphs, widths and
 * descriptor metrics. Open builds blob, face and font in that order and gives up with nullptr at
 * the first step that fails; the destructor then releases whatever was made. Advances stay in font
 * units, while Metrics scales lengths to thousandths of an em.
 */
#include "pdf/text/FontFace.h"

#include <hb-ot.h>
#include <hb.h>

#include <cctype>
#include <filesystem>

namespace rotulix::pdf {

namespace {

// A big-endian 16-bit value of a table, 0 past its end.
int Int16At(hb_blob_t* table, unsigned offset, bool isSigned) {
  unsigned length = 0;
  const char* data = hb_blob_get_data(table, &length);
  // An absent table comes as an empty blob and so reads as 0. Bytes FF 38 give 65336 unsigned and
  // -200 signed.
  if (!data || offset + 2 > length) return 0;
  const unsigned value = (static_cast<unsigned char>(data[offset]) << 8) |
                         static_cast<unsigned char>(data[offset + 1]);
  return isSigned ? static_cast<std::int16_t>(value) : static_cast<int>(value);
}

bool HasTable(hb_face_t* face, hb_tag_t tag) {
  hb_blob_t* table = hb_face_reference_table(face, tag);
  // HarfBuzz returns an empty blob, not null, for an absent table, so the length decides.
  const bool present = hb_blob_get_length(table) > 0;
  hb_blob_destroy(table);
  return present;
}

std::string NameFromFace(hb_face_t* face) {
  // Zeroed, so a face without the name yields an empty string and ends as "Font"; names over 127
  // bytes are cut.
  char buffer[128] = {};
  unsigned size = sizeof buffer;
  hb_ot_name_get_utf8(face, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &size, buffer);
  std::string name;
  for (const char* c = buffer; *c; ++c) {
    const auto byte = static_cast<unsigned char>(*c);
    if (std::isalnum(byte) || byte == '-' || byte == '_') name.push_back(*c);
  }
  return name.empty() ? "Font" : name;
}

}  // namespace

std::unique_ptr<TgtFontFace> TgtFontFace::Open(const std::string& path, int faceIndex,
                                               std::size_t maxBytes) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error || size == 0 || size > maxBytes || faceIndex < 0) return nullptr;
  auto face = std::make_unique<TgtFontFace>(TKey{});
  face->FOrigin = path;
  face->FBlob = hb_blob_create_from_file_or_fail(path.c_str());
  if (!face->FBlob) return nullptr;
  face->FFace = hb_face_create(face->FBlob, static_cast<unsigned>(faceIndex));
  // HarfBuzz makes an empty face from data it cannot use, so a glyph count of 0 is the sign of
  // failure here.
  face->FGlyphCount = hb_face_get_glyph_count(face->FFace);
  if (face->FGlyphCount == 0 || !HasTable(face->FFace, HB_TAG('g', 'l', 'y', 'f')) ||
      !HasTable(face->FFace, HB_TAG('l', 'o', 'c', 'a'))) {
    return nullptr;
  }
  face->FUnitsPerEm = static_cast<int>(hb_face_get_upem(face->FFace));
  // Metrics divides by this value.
  if (face->FUnitsPerEm <= 0) return nullptr;
  face->FFont = hb_font_create(face->FFace);
  // Font units: advances and offsets come back unscaled.
  hb_font_set_scale(face->FFont, face->FUnitsPerEm, face->FUnitsPerEm);
  face->FPostScriptName = NameFromFace(face->FFace);
  return face;
}

TgtFontFace::~TgtFontFace() {
  // Any of the three may be null after a failed Open; HarfBuzz ignores null here. Font and face
  // hold their own references to what they were made from.
  hb_font_destroy(FFont);
  hb_face_destroy(FFace);
  hb_blob_destroy(FBlob);
}

std::uint32_t TgtFontFace::GlyphOf(char32_t codePoint) const {
  hb_codepoint_t glyph = 0;
  // Glyph 0 is the missing glyph, so 0 can double as "not covered" for Covers.
  return hb_font_get_nominal_glyph(FFont, codePoint, &glyph) ? glyph : 0;
}

int TgtFontFace::Advance(std::uint32_t glyph) const {
  return static_cast<int>(hb_font_get_glyph_h_advance(FFont, glyph));
}

TgtFaceMetrics TgtFontFace::Metrics() const {
  // With 2048 units per em, an ascender of 1536 becomes 750.
  const double toThousandths = 1000.0 / FUnitsPerEm;
  TgtFaceMetrics metrics;
  hb_position_t value = 0;
  if (hb_ot_metrics_get_position(FFont, HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER, &value)) {
    metrics.ascent = value * toThousandths;
  }
  if (hb_ot_metrics_get_position(FFont, HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER, &value)) {
    metrics.descent = value * toThousandths;
  }
  if (hb_ot_metrics_get_position(FFont, HB_OT_METRICS_TAG_CAP_HEIGHT, &value)) {
    metrics.capHeight = value * toThousandths;
  }
  // Faces that give no cap height get the ascent instead.
  if (metrics.capHeight == 0) metrics.capHeight = metrics.ascent;
  hb_blob_t* head = hb_face_reference_table(FFace, HB_TAG('h', 'e', 'a', 'd'));
  // Four signed values at offsets 36, 38, 40 and 42: xMin, yMin, xMax, yMax.
  for (int i = 0; i < 4; ++i) metrics.bbox[i] = Int16At(head, 36 + 2 * i, true) * toThousandths;
  hb_blob_destroy(head);
  hb_blob_t* post = hb_face_reference_table(FFace, HB_TAG('p', 'o', 's', 't'));
  // A 16.16 fixed-point angle: the high half is signed, the low half an unsigned fraction. FFF4
  // 8000 is -12 + 0.5 = -11.5 degrees.
  metrics.italicAngle = Int16At(post, 4, true) + Int16At(post, 6, false) / 65536.0;
  // The flag is 32 bits wide, so either half being nonzero sets it.
  metrics.fixedPitch = Int16At(post, 12, false) != 0 || Int16At(post, 14, false) != 0;
  hb_blob_destroy(post);
  hb_blob_t* os2 = hb_face_reference_table(FFace, HB_TAG('O', 'S', '/', '2'));
  // The family class's high byte: 1 to 7 are the serif classes.
  const int familyClass = Int16At(os2, 30, false) >> 8;
  // A class of 0x0805 gives 8, not serif; a missing table gives 0, also not serif.
  metrics.serif = familyClass >= 1 && familyClass <= 7;
  hb_blob_destroy(os2);
  return metrics;
}

}  // namespace rotulix::pdf
