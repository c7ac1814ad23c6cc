#!/usr/bin/env python3
"""Writes pdf/font/BuiltInFontData.cpp from the published font data.

Usage: scripts/gen_font_tables.py DATA_DIR > pdf/font/BuiltInFontData.cpp

DATA_DIR holds Adobe's Core 14 AFM files (with MustRead.html, their licence),
the Adobe Glyph List 2.0 (glyphlist.txt) and the ITC Zapf Dingbats glyph list
(zapfdingbats.txt), as Debian ships them in libpdfbox2-java.

What comes from where:
- the metrics and glyph widths of the fourteen standard fonts: their AFM files;
- StandardEncoding: the codes of the Latin AFM files (AdobeStandardEncoding);
- the built-in encodings of Symbol and ZapfDingbats: the codes of their AFM
  files, without the codes those encodings leave unnamed in PDF (0xA0 and
  0xF0 of Symbol, which the AFM gives to Euro and apple, added later to the
  font; 0x80-0x8D of ZapfDingbats);
- WinAnsiEncoding and MacRomanEncoding: the Windows-1252 and Mac OS Roman
  code pages (Python's codecs) turned into glyph names of the standard Latin
  character set through the glyph list, plus the few codes where PDF's tables
  name a glyph the code page does not have (listed below);
- the glyph lists: the two list files, sorted for binary search.
"""
import codecs
import os
import sys

LATIN_FONTS = [
    "Courier", "Courier-Bold", "Courier-BoldOblique", "Courier-Oblique",
    "Helvetica", "Helvetica-Bold", "Helvetica-BoldOblique", "Helvetica-Oblique",
    "Times-Bold", "Times-BoldItalic", "Times-Italic", "Times-Roman",
]
BUILT_IN_FONTS = [
    "Courier", "Courier-Bold", "Courier-BoldOblique", "Courier-Oblique",
    "Helvetica", "Helvetica-Bold", "Helvetica-BoldOblique", "Helvetica-Oblique",
    "Symbol", "Times-Bold", "Times-BoldItalic", "Times-Italic", "Times-Roman",
    "ZapfDingbats",
]

# Codes where PDF's WinAnsiEncoding names a glyph that Windows-1252 lacks or
# names differently: the unused codes print a bullet, no-break space and soft
# hyphen are the plain space and hyphen.
WIN_ANSI_EXTRA = {0x7F: "bullet", 0x81: "bullet", 0x8D: "bullet", 0x8F: "bullet",
                  0x90: "bullet", 0x9D: "bullet", 0xA0: "space", 0xAD: "hyphen"}
# The classic Mac OS Roman names where today's code page differs (0xDB was
# the currency sign before the euro) or has no glyph-list name.
MAC_ROMAN_EXTRA = {0x7F: "UL", 0xBD: "Omega", 0xCA: "space", 0xDB: "currency", 0xF0: "apple"}
# Second Unicode forms of Symbol glyphs the glyph list gives only one of.
SYMBOL_EXTRA_UNICODE = {"space": [0x00A0], "bullet": [0x00B7]}


def glyph_key(name):
    """Case-insensitive order; on ties lowercase first ("a", "A", "aacute", "Aacute")."""
    return (name.lower(), tuple(c.isupper() for c in name))


def read_afm(path):
    info = {"widths": {}, "codes": {}}
    with open(path, encoding="latin-1") as f:
        for line in f:
            parts = line.split()
            if not parts:
                continue
            key = parts[0]
            if key in ("Ascender", "Descender", "ItalicAngle"):
                info[key] = float(parts[1])
            elif key == "FontBBox":
                info[key] = [int(v) for v in parts[1:5]]
            elif key in ("IsFixedPitch", "CharacterSet", "FamilyName"):
                info[key] = parts[1]
            elif key == "C":
                fields = dict(item.strip().split(None, 1) for item in line.split(";")
                              if item.strip() and len(item.strip().split(None, 1)) == 2)
                code, name, width = int(fields["C"]), fields["N"], int(float(fields["WX"]))
                info["widths"][name] = width
                if code >= 0:
                    info["codes"][code] = name
    return info


def read_glyph_list(path):
    pairs = []
    with open(path, encoding="latin-1") as f:
        for line in f:
            if line.startswith("#") or ";" not in line:
                continue
            name, values = line.strip().split(";", 1)
            pairs.append((name, [int(v, 16) for v in values.split()]))
    return pairs


def c_string(value):
    return '""' if value is None else '"' + value + '"'


def emit_encoding(out, name, table, comment):
    out.append(f"// {comment}")
    out.append(f"const TgtEncodingArray {name} = {{")
    for row in range(0, 256, 8):
        cells = ", ".join(c_string(table.get(code)) for code in range(row, row + 8))
        out.append(f"    /* 0x{row:02X} */ {cells},")
    out.append("};")
    out.append("")


def code_page_encoding(codec, glyph_for_unicode, extra):
    table = {}
    for code in range(0x20, 0x100):
        if code in extra:
            table[code] = extra[code]
            continue
        try:
            char = bytes([code]).decode(codec)
        except UnicodeDecodeError:
            continue
        name = glyph_for_unicode.get(ord(char))
        if name is None:
            sys.exit(f"no glyph name for {codec} code 0x{code:02X}")
        table[code] = name
    return table


def main():
    data = sys.argv[1]
    afm = {font: read_afm(os.path.join(data, font + ".afm")) for font in BUILT_IN_FONTS}
    agl = read_glyph_list(os.path.join(data, "glyphlist.txt"))
    zapf = [p for p in read_glyph_list(os.path.join(data, "zapfdingbats.txt")) if p[0] != "space"]

    agl_all = {}
    for name, values in agl:
        agl_all.setdefault(name, []).extend(values[:1])
    latin_names = set(afm["Helvetica"]["widths"])
    symbol_names = set(afm["Symbol"]["widths"])
    # Unicode -> glyph name, preferring names of the Latin set, then Symbol's.
    glyph_for_unicode = {}
    for preferred in (latin_names, symbol_names):
        for name, values in agl:
            if name in preferred:
                glyph_for_unicode.setdefault(values[0], name)

    standard = dict(afm["Helvetica"]["codes"])
    symbol = {c: n for c, n in afm["Symbol"]["codes"].items() if c not in (0xA0, 0xF0)}
    zapf_enc = {c: n for c, n in afm["ZapfDingbats"]["codes"].items() if not 0x80 <= c <= 0x8D}
    win_ansi = code_page_encoding("cp1252", glyph_for_unicode, WIN_ANSI_EXTRA)
    mac_roman = code_page_encoding("mac_roman", glyph_for_unicode, MAC_ROMAN_EXTRA)

    # Unicode -> Symbol code: every Unicode form of every coded Symbol glyph.
    symbol_codes = {}
    for code, name in sorted(afm["Symbol"]["codes"].items()):
        unicodes = agl_all.get(name, []) + agl_all.get(name + "greek", []) + \
            SYMBOL_EXTRA_UNICODE.get(name, [])
        for u in unicodes:
            symbol_codes.setdefault(u, code)

    out = []
    out.append("// Generated by scripts/gen_font_tables.py from the published font data; do not edit.")
    out.append("//")
    out.append("// Sources: Adobe's Core 14 AFM files, Copyright (c) 1985-1997 Adobe Systems")
    out.append("// Incorporated, used under the licence that accompanies them:")
    out.append("//   This file and the 14 PostScript(R) AFM files it accompanies may be used,")
    out.append("//   copied, and distributed for any purpose and without charge, with or without")
    out.append("//   modification, provided that all copyright notices are retained; that the AFM")
    out.append("//   files are not distributed without this file; that all modifications to this")
    out.append("//   file or any of the AFM files are prominently noted in the modified file(s);")
    out.append("//   and that this paragraph is not modified. Adobe Systems has no responsibility")
    out.append("//   or obligation to support the use of the AFM files.")
    out.append("// Modification: only the ascent, descent, bounding box, italic angle, pitch,")
    out.append("// character codes and glyph widths are kept, as C++ tables.")
    out.append("// The Adobe Glyph List 2.0 and the ITC Zapf Dingbats glyph list, Copyright")
    out.append("// 1997-2010 Adobe Systems Incorporated, redistributed under their BSD-style")
    out.append("// licence (source and binary redistribution with the copyright notice, this")
    out.append("// list of conditions and the disclaimer retained; no endorsement).")
    out.append("// WinAnsiEncoding and MacRomanEncoding: the Windows-1252 and Mac OS Roman code")
    out.append("// pages mapped to glyph names through the Adobe Glyph List.")
    out.append("")
    out.append('#include "pdf/font/BuiltInFontData.h"')
    out.append("")
    out.append("namespace rotulix::pdf {")
    out.append("")

    emit_encoding(out, "StandardEncoding", standard, "AdobeStandardEncoding, from the Latin AFM files.")
    emit_encoding(out, "WinAnsiEncoding", win_ansi, "Windows-1252 by glyph name.")
    emit_encoding(out, "MacRomanEncoding", mac_roman, "Mac OS Roman by glyph name.")
    emit_encoding(out, "SymbolEncoding", symbol, "The built-in encoding of Symbol.")
    emit_encoding(out, "ZapfDingbatsEncoding", zapf_enc, "The built-in encoding of ZapfDingbats.")

    def emit_unicode_list(name, pairs):
        pairs = sorted(((n, v[0]) for n, v in pairs), key=lambda p: glyph_key(p[0]))
        # A name listed twice keeps its first value.
        seen, unique = set(), []
        for n, v in pairs:
            if n not in seen:
                seen.add(n)
                unique.append((n, v))
        out.append(f"const TgtGlyphUnicode {name}Entries[] = {{")
        for n, v in unique:
            out.append(f'    {{"{n}", 0x{v:04X}}},')
        out.append("};")
        out.append(f"const std::span<const TgtGlyphUnicode> {name}({name}Entries);")
        out.append("")

    first_value = []
    seen = set()
    for name, values in agl:
        if name not in seen:
            seen.add(name)
            first_value.append((name, values))
    emit_unicode_list("AdobeGlyphList", first_value)
    emit_unicode_list("ZapfDigBatsList", zapf)

    out.append("const TgtSymbolCode SymbolCodeEntries[] = {")
    for u in sorted(symbol_codes):
        out.append(f"    {{0x{u:04X}, 0x{symbol_codes[u]:02X}}},")
    out.append("};")
    out.append("const std::span<const TgtSymbolCode> SymbolCodes(SymbolCodeEntries);")
    out.append("")

    for font in BUILT_IN_FONTS:
        ident = font.replace("-", "")
        out.append(f"const TgtGlyphWidth {ident}Widths[] = {{")
        for n in sorted(afm[font]["widths"], key=glyph_key):
            out.append(f'    {{"{n}", {afm[font]["widths"][n]}}},')
        out.append("};")
    out.append("")
    out.append("const TgtBuiltInFontMetrics BuiltInFontMetrics[14] = {")
    for font in BUILT_IN_FONTS:
        a = afm[font]
        box = a["FontBBox"]
        ascent = a.get("Ascender", box[3])
        descent = a.get("Descender", box[1])
        flags = 0
        if a["IsFixedPitch"] == "true":
            flags |= 1
        if a["FamilyName"] == "Times":
            flags |= 2
        flags |= 4 if a["CharacterSet"] == "Special" else 32
        if a.get("ItalicAngle", 0) != 0:
            flags |= 64
        encoding = {"Symbol": "etSymbol", "ZapfDingbats": "etZapfDingbats"}.get(font, "etStandard")
        ident = font.replace("-", "")
        out.append(f'    {{"{font}", {ascent:g}, {descent:g}, {{{box[0]}, {box[1]}, {box[2]}, {box[3]}}}, '
                   f'{flags}, {ident}Widths, TgtEncodingType::{encoding}}},')
    out.append("};")
    out.append("")
    out.append("}  // namespace rotulix::pdf")
    print("\n".join(out))


if __name__ == "__main__":
    main()
